/*
 * Folds letters and punctuation that accent removal leaves alone, and wraps SQLite's unicode61
 * tokenizer so that the full-text index and its queries see the folded text. Text enters through
 * Tokenize, which hands it to unicode61 unchanged or folded; each token then comes back through a
 * chain of callbacks that restores its place in the original text and limits its length before the
 * caller gets it. The tokenizer must be registered on a connection before a table names it or
 * IndexWords looks it up there. Registration throws when it fails, while IndexWords returns no
 * words.
 */
#include "search/Folding.h"

#include <stdexcept>

#include "search/SearchIndex.h"

namespace dochost::search {

namespace {

struct TFold {
  std::string_view from;
  std::string_view to;
};

// No replacement is longer in bytes than what it replaces, so folded text never outgrows its
// source: FoldLetters reserves its space by this, and Tokenize can pass the folded size as an int.
constexpr TFold kFolds[] = {
    {"\xC3\x9F", "ss"},      // ß
    {"\xE1\xBA\x9E", "SS"},  // ẞ
    {"\xC3\xA6", "ae"},      // æ
    {"\xC3\x86", "AE"},      // Æ
    {"\xC3\xB8", "o"},       // ø
    {"\xC3\x98", "O"},       // Ø
    {"\xC5\x93", "oe"},      // œ
    {"\xC5\x92", "OE"},      // Œ
    {"\xC4\xB3", "ij"},      // ĳ
    {"\xC4\xB2", "IJ"},      // Ĳ
    {"\xC5\x82", "l"},       // ł
    {"\xC5\x81", "L"},       // Ł
    {"\xC4\x91", "d"},       // đ
    {"\xC4\x90", "D"},       // Đ
    {"\xE2\x80\x98", "'"},   // ‘
    {"\xE2\x80\x99", "'"},   // ’
    {"\xCA\xBC", "'"},       // ʼ
    {"\xE2\x80\x90", "-"},   // hyphen
    {"\xE2\x80\x91", "-"},   // non-breaking hyphen
    {"\xE2\x80\x92", "-"},   // figure dash
    {"\xE2\x80\x93", "-"},   // en dash
    {"\xE2\x80\x94", "-"},   // em dash
    {"\xE2\x88\x92", "-"},   // minus sign
};

// Whether a byte can start one of the folded characters.
bool MayFold(unsigned char c) {
  // These lead bytes also start other characters ("é" is C3 A9), so true only means that the table
  // is worth searching. A new entry in kFolds needs its first byte here, or it is never looked up.
  return c == 0xC3 || c == 0xC4 || c == 0xC5 || c == 0xCA || c == 0xE1 || c == 0xE2;
}

// The unicode61 tokenizer SQLite provides, and an instance of it per table.
struct TBase {
  fts5_tokenizer methods{};
  void* userData = nullptr;
};

// What FTS5 holds as an opaque Fts5Tokenizer. `inner` belongs to the instance; `base` is shared by
// all instances and belongs to the registration.
struct TInstance {
  const TBase* base;
  Fts5Tokenizer* inner;
};

int Create(void* userData, const char** arguments, int count, Fts5Tokenizer** out) {
  const auto* base = static_cast<const TBase*>(userData);
  auto* instance = new TInstance{base, nullptr};
  const int result = base->methods.xCreate(base->userData, arguments, count, &instance->inner);
  if (result != SQLITE_OK) {
    delete instance;
    return result;
  }
  *out = reinterpret_cast<Fts5Tokenizer*>(instance);
  return SQLITE_OK;
}

void Delete(Fts5Tokenizer* tokenizer) {
  auto* instance = reinterpret_cast<TInstance*>(tokenizer);
  // The inner tokenizer goes first, since its delete function is reached through the instance.
  instance->base->methods.xDelete(instance->inner);
  delete instance;
}

using TokenCallback = int (*)(void*, int, const char*, int, int, int);

struct TMapped {
  void* context;
  TokenCallback token;
  const std::vector<int>* origins;
};

// Turns offsets in the folded text into offsets in the original. "søk" is four bytes and folds to
// "sok" with origins 0, 1, 3, 4, so a token at 0 to 3 is reported at 0 to 4. `end` may equal the
// folded size, which is why origins has one entry more than the text has bytes.
int MappedToken(void* data, int flags, const char* token, int length, int start, int end) {
  const auto* mapped = static_cast<const TMapped*>(data);
  const auto& origins = *mapped->origins;
  return mapped->token(mapped->context, flags, token, length,
                       origins[static_cast<std::size_t>(start)],
                       origins[static_cast<std::size_t>(end)]);
}

// Passes a token on, a word longer than kMaxWordBytes as its start only, cut between
// characters; its place in the text stays the whole word's.
struct TCapped {
  void* context;
  TokenCallback token;
};

int CappedToken(void* data, int flags, const char* token, int length, int start, int end) {
  const auto* capped = static_cast<const TCapped*>(data);
  if (length > static_cast<int>(kMaxWordBytes)) {
    // token[length] is now the first byte cut off. While it is a continuation byte the cut lies
    // inside a character, so the cut moves back to that character's lead byte and drops it whole.
    length = static_cast<int>(kMaxWordBytes);
    while (length > 0 && (static_cast<unsigned char>(token[length]) & 0xC0) == 0x80) --length;
  }
  return capped->token(capped->context, flags, token, length, start, end);
}

int Tokenize(Fts5Tokenizer* tokenizer, void* outer, int flags, const char* text, int length,
             TokenCallback outerToken) {
  TCapped capped{outer, outerToken};
  void* context = &capped;
  const TokenCallback token = CappedToken;
  auto* instance = reinterpret_cast<TInstance*>(tokenizer);
  const std::string_view view(text, length > 0 ? static_cast<std::size_t>(length) : 0);
  bool folds = false;
  for (const char c : view) {
    if (MayFold(static_cast<unsigned char>(c))) {
      folds = true;
      break;
    }
  }
  // Most text holds none of the letters: it goes to unicode61 as it is.
  if (!folds)
    return instance->base->methods.xTokenize(instance->inner, context, flags, text, length, token);
  std::vector<int> origins;
  const std::string folded = FoldLetters(view, &origins);
  // With folding, a token passes MappedToken first, then CappedToken, then the caller's callback.
  // Both contexts live on this stack frame, which is enough because xTokenize makes its callbacks
  // before it returns.
  TMapped mapped{context, token, &origins};
  return instance->base->methods.xTokenize(instance->inner, &mapped, flags, folded.data(),
                                           static_cast<int>(folded.size()), MappedToken);
}

}  // namespace

std::string FoldLetters(std::string_view text, std::vector<int>* origins) {
  std::string out;
  out.reserve(text.size());
  if (origins) {
    origins->clear();
    origins->reserve(text.size() + 1);
  }
  std::size_t i = 0;
  while (i < text.size()) {
    const TFold* fold = nullptr;
    if (MayFold(static_cast<unsigned char>(text[i]))) {
      for (const TFold& candidate : kFolds) {
        // substr stops at the end of the text, so a character cut short there compares unequal and
        // is copied as it is.
        if (text.substr(i, candidate.from.size()) == candidate.from) {
          fold = &candidate;
          break;
        }
      }
    }
    if (fold) {
      out += fold->to;
      // Every byte of a replacement points to the start of the character it replaces: "æ" at
      // offset 4 adds 4 twice.
      if (origins) origins->insert(origins->end(), fold->to.size(), static_cast<int>(i));
      i += fold->from.size();
    } else {
      out += text[i];
      if (origins) origins->push_back(static_cast<int>(i));
      ++i;
    }
  }
  if (origins) origins->push_back(static_cast<int>(text.size()));
  return out;
}

void RegisterFoldingTokenizer(sqlite3* db) {
  fts5_api* api = nullptr;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &statement, nullptr) != SQLITE_OK)
    throw std::runtime_error("full-text search is not available");
  // FTS5 hands out its API by writing to a pointer bound under this type name when the statement
  // runs; `api` stays null if that does not happen.
  sqlite3_bind_pointer(statement, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
  sqlite3_step(statement);
  sqlite3_finalize(statement);
  if (!api) throw std::runtime_error("full-text search is not available");
  auto* base = new TBase;
  if (api->xFindTokenizer(api, "unicode61", &base->userData, &base->methods) != SQLITE_OK) {
    delete base;
    throw std::runtime_error("the unicode61 tokenizer is not available");
  }
  fts5_tokenizer methods{Create, Delete, Tokenize};
  // Once registered, `base` is freed by this callback when FTS5 drops the tokenizer, so it
  // outlives the instances that point to it.
  if (api->xCreateTokenizer(api, "dochost", base, &methods,
                            [](void* data) { delete static_cast<TBase*>(data); }) != SQLITE_OK) {
    delete base;
    throw std::runtime_error("cannot register the folding tokenizer");
  }
}

std::vector<std::string> IndexWords(sqlite3* db, std::string_view text) {
  std::vector<std::string> words;
  fts5_api* api = nullptr;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &statement, nullptr) != SQLITE_OK) return words;
  sqlite3_bind_pointer(statement, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
  sqlite3_step(statement);
  sqlite3_finalize(statement);
  void* userData = nullptr;
  fts5_tokenizer methods{};
  if (!api || api->xFindTokenizer(api, "dochost", &userData, &methods) != SQLITE_OK) return words;
  // The same option as the pages table's tokenizer has in the schema; with another value these
  // words could differ from the indexed ones.
  const char* options[] = {"remove_diacritics", "2"};
  Fts5Tokenizer* tokenizer = nullptr;
  if (methods.xCreate(userData, options, 2, &tokenizer) != SQLITE_OK) return words;
  methods.xTokenize(tokenizer, &words, FTS5_TOKENIZE_QUERY, text.data(),
                    static_cast<int>(text.size()),
                    [](void* out, int, const char* token, int length, int, int) {
                      // The token is copied by its length, as it need not end in a null byte.
                      // Words keep the order of the text, repeats included.
                      static_cast<std::vector<std::string>*>(out)->emplace_back(
                          token, static_cast<std::size_t>(length));
                      return SQLITE_OK;
                    });
  methods.xDelete(tokenizer);
  return words;
}

}  // namespace dochost::search
