// Building the index: pages read and parsed on worker threads, added to the tables a batch at
// a time by the thread that builds.
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include "base/Text.h"
#include "search/Excerpt.h"
#include "search/IndexDatabase.h"
#include "search/Memory.h"
#include "search/PageText.h"
#include "search/SearchIndex.h"
#include "search/Sqlite.h"

namespace dochost::search {

namespace {

// Pages added to the tables at a time, between which queries are answered; fewer when their text
// comes to kBatchBytes, so that the tables, which a query needs, are never held for long.
constexpr std::size_t kBatch = 64;
constexpr std::size_t kBatchBytes = 4 * 1024 * 1024;
// Pages parsed ahead of the thread that adds them.
constexpr std::size_t kQueueLength = 64;

// A language named by the first folder of a page's path: "de/setup.htm", "pt-br/a.htm".
std::string FolderLanguage(std::string_view path) {
  const std::size_t slash = path.find('/');
  if (slash == std::string_view::npos) return {};
  std::string_view folder = path.substr(0, slash);
  if (const std::size_t dash = folder.find_first_of("-_"); dash != std::string_view::npos)
    folder = folder.substr(0, dash);
  if (folder.size() < 2 || folder.size() > 3) return {};
  std::string language;
  for (const char c : folder) {
    const char lower = AsciiLower(c);
    if (lower < 'a' || lower > 'z') return {};
    language += lower;
  }
  return language;
}

// The two-letter language codes (ISO 639-1) a file name may carry: a name part is taken for a
// language only when it is one of them, so that "os.path.html" names none.
constexpr std::string_view kLanguageCodes =
    "aa ab ae af ak am an ar as av ay az ba be bg bh bi bm bn bo br bs ca ce ch co cr cs cu cv "
    "cy da de dv dz ee el en eo es et eu fa ff fi fj fo fr fy ga gd gl gn gu gv ha he hi ho hr "
    "ht hu hy hz ia id ie ig ii ik io is it iu ja jv ka kg ki kj kk kl km kn ko kr ks ku kv kw "
    "ky la lb lg li ln lo lt lu lv mg mh mi mk ml mn mr ms mt my na nb nd ne ng nl nn no nr nv "
    "ny oc oj om or os pa pi pl ps pt qu rm rn ro ru rw sa sc sd se sg si sk sl sm sn so sq sr "
    "ss st su sv sw ta te tg th ti tk tl tn to tr ts tt tw ty ug uk ur uz ve vi vo wa wo xh yi "
    "yo za zh zu";

// A language named in a file name before its extension, as DocBook and Debian's web pages
// name their translations: "ch02.de.html", "index.pt-br.html", "index.zh_CN.html".
std::string FileNameLanguage(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t extension = name.rfind('.');
  if (extension == std::string_view::npos) return {};
  name = name.substr(0, extension);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  std::string_view part = name.substr(dot + 1);
  // "pt-br", "zh_CN": a region after the language.
  if (part.size() == 5 && (part[2] == '-' || part[2] == '_')) part = part.substr(0, 2);
  if (part.size() != 2) return {};
  const std::string language = AsciiLower(part);
  for (std::size_t at = 0; at + 2 <= kLanguageCodes.size(); at += 3)
    if (kLanguageCodes.substr(at, 2) == language) return language;
  return {};
}

bool HasCjk(std::string_view utf8) {
  // CJK characters are all three- or four-byte sequences; only those lead bytes are decoded.
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (static_cast<unsigned char>(utf8[i]) < 0xE0) continue;
    const Utf8Sequence sequence = ReadUtf8(utf8, i);
    if (sequence.valid) {
      // Outside the Basic Multilingual Plane: the ideograph extensions are planes 2 and 3.
      const char32_t plane = sequence.code >> 16;
      if (plane == 0 ? IsCjk(static_cast<char16_t>(sequence.code)) : plane == 2 || plane == 3)
        return true;
    }
    i += sequence.length - 1;
  }
  return false;
}

struct TParsedPage {
  std::u16string page;
  std::optional<TPageText> text;
  std::string packedBody;
  std::u16string failure;
};

TParsedPage ParsePage(TPageSource& source, const std::u16string& page) {
  TParsedPage parsed{page, std::nullopt, {}, {}};
  std::u16string problem;
  if (auto bytes = source.Read(page, problem)) {
    parsed.text = ExtractPageText(*bytes);
    if (!parsed.text) {
      parsed.failure = u"not an HTML page that can be parsed";
    } else if (!parsed.text->noindex) {
      parsed.packedBody = Pack(parsed.text->body);
    }
  } else {
    parsed.failure = problem.empty() ? u"cannot be read" : problem;
  }
  return parsed;
}

// Pages read, parsed and packed on worker threads, one per processor, while the building
// thread takes them in the order listed. The workers run ahead by a bounded number.
class ParseAhead {
 public:
  ParseAhead(TPageSource& source, const std::vector<std::u16string>& pages)
      : source_(source), pages_(pages), slots_(pages.size()) {
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { Work(); });
  }
  ~ParseAhead() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      changed_.notify_all();
    }
    for (auto& worker : workers_) worker.join();
  }
  ParseAhead(const ParseAhead&) = delete;
  ParseAhead& operator=(const ParseAhead&) = delete;

  // The `index`th page, once parsed; throws what parsing a page threw.
  TParsedPage Take(std::size_t index) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return failure_ || slots_[index].has_value(); });
    if (failure_) std::rethrow_exception(failure_);
    TParsedPage parsed = std::move(*slots_[index]);
    slots_[index].reset();
    ++taken_;
    changed_.notify_all();
    return parsed;
  }

 private:
  void Work() {
    for (;;) {
      std::size_t index = 0;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(
            lock, [&] { return stop_ || next_ < std::min(pages_.size(), taken_ + kQueueLength); });
        if (stop_ || next_ >= pages_.size()) return;
        index = next_++;
      }
      TParsedPage parsed;
      try {
        parsed = ParsePage(source_, pages_[index]);
      } catch (...) {
        std::lock_guard lock(mutex_);
        if (!failure_) failure_ = std::current_exception();
        changed_.notify_all();
        return;
      }
      std::lock_guard lock(mutex_);
      slots_[index] = std::move(parsed);
      changed_.notify_all();
    }
  }

  TPageSource& source_;
  const std::vector<std::u16string>& pages_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::optional<TParsedPage>> slots_;
  std::size_t next_ = 0;   // the next page a worker takes
  std::size_t taken_ = 0;  // pages the building thread has taken
  bool stop_ = false;
  std::exception_ptr failure_;
  std::vector<std::thread> workers_;
};

// Adds pages to the tables and to what the index keeps beside them.
class TableWriter {
 public:
  explicit TableWriter(TSearchIndex::Database& db)
      : db_(db),
        store_(db.db,
               "INSERT INTO store(id, title, headings, packed, lang, names) "
               "VALUES(?1, ?2, ?3, ?4, ?5, ?6)"),
        insert_(db.db,
                "INSERT INTO pages(rowid, title, headings, body, lang) VALUES(?1, ?2, ?3, ?4, ?5)"),
        insertCjk_(db.db, "INSERT INTO cjk(rowid, title, headings, body) VALUES(?1, ?2, ?3, ?4)") {}

  void Add(const TParsedPage& parsed) {
    const TPageText& text = *parsed.text;
    const std::string path = ToUtf8(parsed.page);
    // The page's own word first, then its file name's, then its folder's.
    std::string language = text.language;
    if (language.empty()) language = FileNameLanguage(path);
    if (language.empty()) language = FolderLanguage(path);
    const auto rowid = static_cast<sqlite3_int64>(db_.rowPaths.size() + 1);
    store_.Bind(1, rowid).Bind(2, text.title).Bind(3, text.headings).Bind(5, language);
    store_.Bind(6, text.names);
    sqlite3_bind_blob(store_.Handle(), 4, parsed.packedBody.data(),
                      static_cast<int>(parsed.packedBody.size()), SQLITE_STATIC);
    store_.Step();
    store_.Reset();
    insert_.Bind(1, rowid).Bind(2, text.title).Bind(3, text.headings).Bind(4, text.body);
    insert_.Bind(5, language);
    insert_.Step();
    insert_.Reset();
    if (HasCjk(text.title) || HasCjk(text.headings) || HasCjk(text.body)) {
      insertCjk_.Bind(1, rowid).Bind(2, text.title).Bind(3, text.headings).Bind(4, text.body);
      insertCjk_.Step();
      insertCjk_.Reset();
    }
    db_.languages[parsed.page] = FromUtf8(language);
    db_.rowLanguages.push_back(language);
    db_.rowPaths.push_back(path);
    db_.rowGenerated.push_back(text.generated);
    db_.rowTitles.push_back(text.title);
    // The first heading tells results of one title apart: a line, however long the heading.
    std::string heading = text.headings.substr(0, text.headings.find('\n'));
    CutUtf8(heading, kMaxTitleBytes);
    db_.rowHeadings.push_back(std::move(heading));
  }

 private:
  TSearchIndex::Database& db_;
  Statement store_;
  Statement insert_;
  Statement insertCjk_;
};

}  // namespace

void TSearchIndex::Build(TPageSource& source, const TBuildEvents& events) {
  const std::vector<std::u16string> pages = source.Pages();
  // A page the listing could not name is reported, and the others are indexed.
  if (events.skipped)
    for (const auto& [page, reason] : source.LeftOut()) events.skipped(page, reason);
  {
    ParseAhead parsing(source, pages);
    TableWriter writer(*db_);
    // Pages are added a batch at a time, each in a transaction of its own: between batches the
    // pages indexed so far answer queries.
    std::vector<TParsedPage> batch;
    std::size_t batchBytes = 0;
    const auto flush = [&] {
      if (batch.empty()) return;
      std::lock_guard lock(db_->mutex);
      Execute(db_->db, "BEGIN");
      for (const TParsedPage& parsed : batch) writer.Add(parsed);
      Execute(db_->db, "COMMIT");
      ranking_->valid = false;
      db_->vocabularyRead = false;
      batch.clear();
      batchBytes = 0;
    };
    for (std::size_t done = 0; done < pages.size(); ++done) {
      if (events.cancel && events.cancel->load()) break;
      TParsedPage parsed = parsing.Take(done);
      if (!parsed.text) {
        if (events.skipped) events.skipped(parsed.page, parsed.failure);
      } else if (!parsed.text->noindex) {
        batchBytes += parsed.text->title.size() + parsed.text->headings.size() +
                      parsed.text->body.size();
        batch.push_back(std::move(parsed));
      }
      if (batch.size() >= kBatch || batchBytes >= kBatchBytes || done + 1 == pages.size()) flush();
      if (events.progress) events.progress(done + 1, pages.size());
    }
    flush();
  }
  ReturnFreedMemory();
}

}  // namespace dochost::search
