#include "search/PageText.h"

#include <myhtml/api.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "base/Text.h"
#include "search/Excerpt.h"

namespace dochost::search {

namespace {

// Deeper than any page a person writes; a page nested deeper is not read. The parser's time
// grows with the square of the nesting, so the page is refused before it is parsed.
constexpr std::size_t kMaxDepth = 512;

// Windows-1252's characters for the bytes 0x80 to 0x9F; the rest equal their code points.
constexpr std::array<char16_t, 32> kWindows1252 = {
    0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

// One HTML parser per thread, kept from page to page: making one is costly, and a parser
// reuses its tree's memory for the next page. Single mode: the index parses one page per
// thread already.
class Parser {
 public:
  Parser() {
    if (!html_ || myhtml_init(html_, MyHTML_OPTIONS_PARSE_MODE_SINGLE, 1, 0) != MyHTML_STATUS_OK)
      return;
    tree_ = myhtml_tree_create();
    if (tree_ && myhtml_tree_init(tree_, html_) != MyHTML_STATUS_OK) {
      myhtml_tree_destroy(tree_);
      tree_ = nullptr;
    }
  }
  ~Parser() {
    if (tree_) myhtml_tree_destroy(tree_);
    if (html_) myhtml_destroy(html_);
  }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  // The page's document node, or null when it cannot be parsed; valid until the next page.
  myhtml_tree_node_t* Parse(std::string_view utf8) {
    if (!tree_ ||
        myhtml_parse(tree_, MyENCODING_UTF_8, utf8.data(), utf8.size()) != MyHTML_STATUS_OK)
      return nullptr;
    return myhtml_tree_get_document(tree_);
  }
  myhtml_tree_t* Tree() { return tree_; }

 private:
  myhtml_t* html_ = myhtml_create();
  myhtml_tree_t* tree_ = nullptr;
};

std::string FromWindows1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (const char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    AppendUtf8(out, c >= 0x80 && c < 0xA0 ? kWindows1252[c - 0x80] : c);
  }
  return out;
}

bool IsSpace(unsigned char c) {
  // Control characters too: they never show, and the excerpts' highlight marks are made of
  // them.
  return c <= 0x20 || c == 0x7F;
}

// Adds text with runs of white space made one space.
void AppendText(std::string& out, std::string_view text) {
  for (const char ch : text) {
    if (IsSpace(static_cast<unsigned char>(ch))) {
      if (!out.empty() && out.back() != ' ' && out.back() != '\n') out += ' ';
    } else {
      out += ch;
    }
  }
}

// Ends a word at the edge of a block, so that "<p>one</p><p>two</p>" is two words.
void Separate(std::string& out, char separator = ' ') {
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (!out.empty() && out.back() != '\n') out += separator;
}

// Elements inside a word's flow: their edges are not word breaks.
bool IsInline(myhtml_tag_id_t tag) {
  switch (tag) {
    case MyHTML_TAG_A:
    case MyHTML_TAG_ABBR:
    case MyHTML_TAG_B:
    case MyHTML_TAG_BDI:
    case MyHTML_TAG_BDO:
    case MyHTML_TAG_CITE:
    case MyHTML_TAG_CODE:
    case MyHTML_TAG_DFN:
    case MyHTML_TAG_EM:
    case MyHTML_TAG_FONT:
    case MyHTML_TAG_I:
    case MyHTML_TAG_KBD:
    case MyHTML_TAG_MARK:
    case MyHTML_TAG_Q:
    case MyHTML_TAG_S:
    case MyHTML_TAG_SAMP:
    case MyHTML_TAG_SMALL:
    case MyHTML_TAG_SPAN:
    case MyHTML_TAG_STRONG:
    case MyHTML_TAG_SUB:
    case MyHTML_TAG_SUP:
    case MyHTML_TAG_TIME:
    case MyHTML_TAG_U:
    case MyHTML_TAG_VAR:
    case MyHTML_TAG_WBR:
      return true;
    default:
      return false;
  }
}

// Elements whose content a reader never sees as text.
bool IsHidden(myhtml_tag_id_t tag) {
  switch (tag) {
    case MyHTML_TAG_SCRIPT:
    case MyHTML_TAG_STYLE:
    case MyHTML_TAG_NOSCRIPT:
    case MyHTML_TAG_TEMPLATE:
    case MyHTML_TAG_IFRAME:
    case MyHTML_TAG_OBJECT:
    case MyHTML_TAG_TEXTAREA:
    case MyHTML_TAG_SELECT:
    // Navigation is the same on every page: found on all of them, it would find nothing.
    case MyHTML_TAG_NAV:
      return true;
    default:
      return false;
  }
}

bool IsHeading(myhtml_tag_id_t tag) {
  return tag >= MyHTML_TAG_H1 && tag <= MyHTML_TAG_H6;
}

// "de-CH" -> "de"; anything that is not a language tag -> "".
std::string PrimaryLanguage(std::string_view tag) {
  std::string out;
  for (const char c : tag) {
    if (c == '-' || c == '_') break;
    const char lower = AsciiLower(c);
    if (lower < 'a' || lower > 'z' || out.size() == 8) return {};
    out += lower;
  }
  return out;
}

// Whether a robots directive list ("noindex, follow") keeps the page out.
bool KeepsOut(std::string_view content) {
  const std::string lower = AsciiLower(content);
  std::size_t start = 0;
  while (start <= lower.size()) {
    std::size_t end = lower.find(',', start);
    if (end == std::string::npos) end = lower.size();
    std::string_view word(lower.data() + start, end - start);
    while (!word.empty() && IsSpace(static_cast<unsigned char>(word.front())))
      word.remove_prefix(1);
    while (!word.empty() && IsSpace(static_cast<unsigned char>(word.back()))) word.remove_suffix(1);
    if (word == "noindex" || word == "none") return true;
    start = end + 1;
  }
  return false;
}

// An attribute's value; nothing when the element has no such attribute. `name` in lower case,
// as the parser keeps names.
std::optional<std::string_view> Attribute(myhtml_tree_node_t* node, std::string_view name) {
  myhtml_tree_attr_t* attribute = myhtml_attribute_by_key(node, name.data(), name.size());
  if (!attribute) return std::nullopt;
  std::size_t length = 0;
  const char* value = myhtml_attribute_value(attribute, &length);
  return value ? std::string_view(value, length) : std::string_view();
}

// Whether a space-separated class list holds `name`.
bool HasClass(std::string_view list, std::string_view name) {
  std::size_t start = 0;
  while (start < list.size()) {
    while (start < list.size() && IsSpace(static_cast<unsigned char>(list[start]))) ++start;
    std::size_t end = start;
    while (end < list.size() && !IsSpace(static_cast<unsigned char>(list[end]))) ++end;
    if (list.substr(start, end - start) == name) return true;
    start = end;
  }
  return false;
}

// Classes and ids documentation generators give their navigation and their page furniture,
// where they do not mark it with a role: DocBook's header and footer tables (Prev, Up, Home,
// Next), Sphinx's related-links bars and sidebar, Doxygen's title area, tab rows, menu, path
// bar and tree view. Only names no page's own content is likely to carry.
constexpr std::string_view kNavigationClasses[] = {"navheader", "navfooter", "related",
                                                   "sphinxsidebar", "navpath"};
constexpr std::string_view kNavigationIds[] = {"titlearea", "navrow1",  "navrow2",  "navrow3",
                                               "navrow4",   "main-nav", "nav-path", "side-nav"};

// Roles that say an element is not the page's own content.
bool IsNavigationRole(std::string_view role) {
  return role == "navigation" || role == "banner" || role == "contentinfo" || role == "search";
}

// Whether an element is navigation or hidden, by the general rules of HTML and ARIA and by
// the generators' classes above.
bool IsNavigation(myhtml_tree_node_t* element) {
  if (const auto role = Attribute(element, "role"); role && IsNavigationRole(AsciiLower(*role)))
    return true;
  if (const auto hidden = Attribute(element, "aria-hidden");
      hidden && AsciiLower(*hidden) == "true")
    return true;
  if (Attribute(element, "hidden")) return true;
  if (const auto classes = Attribute(element, "class")) {
    for (const std::string_view name : kNavigationClasses)
      if (HasClass(*classes, name)) return true;
  }
  if (const auto id = Attribute(element, "id")) {
    for (const std::string_view name : kNavigationIds)
      if (name == *id) return true;
  }
  return false;
}

bool IsSectioning(myhtml_tag_id_t tag) {
  return tag == MyHTML_TAG_MAIN || tag == MyHTML_TAG_ARTICLE || tag == MyHTML_TAG_SECTION ||
         tag == MyHTML_TAG_ASIDE;
}

// Classes generators give their index and table-of-contents pages: Sphinx's general index,
// DocBook's index.
constexpr std::string_view kGeneratedClasses[] = {"indextable", "genindex-jumpbox", "index"};
// Names kept of a page's ids, in bytes: a reference page defines a few hundred names.
constexpr std::size_t kMaxNamesBytes = 64 * 1024;
// A definition list's term longer than this is a sentence, not a name.
constexpr std::size_t kMaxTermBytes = 200;

// Whether an id looks like a name in code: punctuation between letters or digits, as in
// "os.path.join", "pg_dump", "std::vector" or "MDB_NOTFOUND"; no spaces.
bool IsCodeName(std::string_view id) {
  if (id.empty() || id.size() > 200) return false;
  bool joined = false;
  for (std::size_t i = 0; i < id.size(); ++i) {
    const char c = id[i];
    if (IsSpace(static_cast<unsigned char>(c))) return false;
    if ((c == '.' || c == '_' || c == ':' || c == '-') && i > 0 && i + 1 < id.size() &&
        IsAsciiLetterOrDigit(id[i - 1]))
      joined = true;
  }
  return joined;
}

// A page with at least this many links, and at least half its text in them, is a list of
// other pages: an index or a table of contents.
constexpr std::size_t kListLinks = 10;

struct Walker {
  TPageText page;
  int inTitle = 0;
  int inHeading = 0;
  int inSection = 0;
  int inLink = 0;
  std::size_t links = 0;
  // Visible characters of the text, and of those inside links.
  std::size_t textCharacters = 0;
  std::size_t linkCharacters = 0;
  // Where the text of each definition list term being walked starts in the body.
  std::vector<std::size_t> terms;

  void AddName(std::string_view name) {
    if (page.names.size() + name.size() >= kMaxNamesBytes) return;
    page.names.append(name);
    page.names += '\n';
  }

  // The site's banner and footer, outside the page's own content, are navigation too.
  bool Skips(myhtml_tree_node_t* element, myhtml_tag_id_t tag) const {
    return IsHidden(tag) ||
           (!inSection && (tag == MyHTML_TAG_HEADER || tag == MyHTML_TAG_FOOTER)) ||
           (tag == MyHTML_TAG_TITLE && !page.title.empty()) ||
           (tag != MyHTML_TAG_HTML && tag != MyHTML_TAG_BODY && IsNavigation(element));
  }

  std::string& Target() { return inHeading ? page.headings : page.body; }

  void Enter(myhtml_tree_node_t* element, myhtml_tag_id_t tag) {
    if (tag == MyHTML_TAG_HTML) {
      // XHTML pages, as DocBook writes them, may name it as xml:lang only.
      auto lang = Attribute(element, "lang");
      if (!lang || lang->empty()) lang = Attribute(element, "xml:lang");
      if (lang) page.language = PrimaryLanguage(*lang);
    } else if (tag == MyHTML_TAG_META) {
      const auto name = Attribute(element, "name");
      const auto content = Attribute(element, "content");
      if (name && content && AsciiLower(*name) == "robots" && KeepsOut(*content))
        page.noindex = true;
    } else if (tag == MyHTML_TAG_TITLE) {
      ++inTitle;
    } else if (IsHeading(tag)) {
      Separate(page.body);
      ++inHeading;
    } else if (IsSectioning(tag)) {
      ++inSection;
    } else if (tag == MyHTML_TAG_A && Attribute(element, "href")) {
      ++inLink;
      ++links;
    }
    if (const auto id = Attribute(element, "id"); id && IsCodeName(*id)) AddName(*id);
    if (const auto classes = Attribute(element, "class")) {
      for (const std::string_view name : kGeneratedClasses)
        if (HasClass(*classes, name) && (name != "index" || tag == MyHTML_TAG_DIV))
          page.generated = true;
    }
    if (!IsInline(tag) && !inTitle) Separate(Target());
    // The term a definition list defines, as a reference page names what it documents.
    if (tag == MyHTML_TAG_DT && !inHeading && !inTitle) terms.push_back(page.body.size());
  }

  void Leave(myhtml_tree_node_t* element, myhtml_tag_id_t tag) {
    if (tag == MyHTML_TAG_DT && !terms.empty()) {
      std::string_view term =
          std::string_view(page.body).substr(std::min(terms.back(), page.body.size()));
      while (!term.empty() && term.front() == ' ') term.remove_prefix(1);
      if (!term.empty() && term.size() <= kMaxTermBytes) AddName(term);
      terms.pop_back();
    }
    if (tag == MyHTML_TAG_TITLE) {
      --inTitle;
    } else if (IsHeading(tag)) {
      Separate(page.headings, '\n');
      --inHeading;
    } else if (IsSectioning(tag)) {
      --inSection;
      Separate(Target());
    } else if (tag == MyHTML_TAG_A && Attribute(element, "href")) {
      --inLink;
    } else if (!IsInline(tag) && !inTitle) {
      Separate(Target());
    }
  }

  void Text(std::string_view text) {
    if (inTitle) {
      AppendText(page.title, text);
      return;
    }
    AppendText(Target(), text);
    if (inHeading) return;
    std::size_t visible = 0;
    for (const char c : text) visible += IsSpace(static_cast<unsigned char>(c)) ? 0 : 1;
    textCharacters += visible;
    if (inLink) linkCharacters += visible;
  }

  void Finish() {
    if (links >= kListLinks && linkCharacters * 2 >= textCharacters) page.generated = true;
  }
};

bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view lower) {
  if (text.size() - at < lower.size()) return false;
  for (std::size_t k = 0; k < lower.size(); ++k) {
    if (AsciiLower(text[at + k]) != lower[k]) return false;
  }
  return true;
}

// Elements without content, or whose end the parser supplies when the next one starts: they
// add no depth.
bool AddsNoDepth(std::string_view name) {
  static constexpr std::string_view kNames[] = {
      "area",  "base",   "basefont", "bgsound", "br",    "col",   "embed",    "frame",
      "hr",    "img",    "input",    "keygen",  "link",  "meta",  "param",    "source",
      "track", "wbr",    "p",        "li",      "dt",    "dd",    "tr",       "td",
      "th",    "option", "optgroup", "thead",   "tbody", "tfoot", "colgroup", "caption",
      "rt",    "rp",     "html",     "head",    "body"};
  for (const std::string_view known : kNames)
    if (known == name) return true;
  return false;
}

// Whether the page's elements nest deeper than `limit`, judged from its tags before it is
// parsed: start tags less end tags, leaving out those that add no depth, and text elements'
// content.
bool NestsDeeperThan(std::string_view html, std::size_t limit) {
  std::size_t depth = 0;
  bool linkOpen = false;
  std::size_t at = 0;
  while ((at = html.find('<', at)) != std::string_view::npos) {
    ++at;
    if (StartsWithNoCase(html, at, "!--")) {
      at = html.find("-->", at + 3);
      if (at == std::string_view::npos) break;
      continue;
    }
    const bool closing = at < html.size() && html[at] == '/';
    if (closing) ++at;
    const std::size_t start = at;
    while (at < html.size() && IsAsciiLetterOrDigit(html[at]) && at - start < 16) ++at;
    if (at == start) continue;
    const std::string name = AsciiLower(html.substr(start, at - start));
    const std::size_t end = html.find('>', at);
    if (end == std::string_view::npos) break;
    const bool selfClosing = html[end - 1] == '/';
    at = end + 1;
    if (closing) {
      if (AddsNoDepth(name) || (name == "a" && !linkOpen)) continue;
      if (name == "a") linkOpen = false;
      if (depth > 0) --depth;
      continue;
    }
    if (name == "script" || name == "style" || name == "textarea" || name == "title" ||
        name == "xmp" || name == "noembed" || name == "noframes") {
      // Their content is text, not tags.
      const std::string endTag = "</" + name;
      while (at < html.size() && !StartsWithNoCase(html, at, endTag)) {
        at = html.find('<', at + 1);
        if (at == std::string_view::npos) return false;
      }
      at += endTag.size();
      continue;
    }
    if (AddsNoDepth(name) || selfClosing) continue;
    // A link inside a link ends the first.
    if (name == "a") {
      if (linkOpen) continue;
      linkOpen = true;
    }
    if (++depth > limit) return true;
  }
  return false;
}

// Walks the page's tree into `walker`, along the tree's links, not by recursion: a deeply
// nested page must not exhaust the thread's stack. False when the page nests too deep.
// `dataTag` is the parser's number for <data>, taken as the inline element it is.
bool Walk(myhtml_tree_node_t* document, myhtml_tag_id_t dataTag, Walker& walker) {
  const auto tagOf = [&](myhtml_tree_node_t* node) {
    const myhtml_tag_id_t tag = myhtml_node_tag_id(node);
    return tag == dataTag && tag != MyHTML_TAG__UNDEF ? myhtml_tag_id_t{MyHTML_TAG_SPAN} : tag;
  };
  std::size_t depth = 0;
  myhtml_tree_node_t* node = myhtml_node_child(document);
  while (node) {
    const myhtml_tag_id_t tag = tagOf(node);
    bool entered = false;
    if (tag == MyHTML_TAG__TEXT) {
      std::size_t length = 0;
      const char* text = myhtml_node_text(node, &length);
      if (text) walker.Text(std::string_view(text, length));
    } else if (tag != MyHTML_TAG__COMMENT && tag != MyHTML_TAG__DOCTYPE &&
               (tag == MyHTML_TAG_HTML || !walker.Skips(node, tag))) {
      // Only the first title names the page, as in the browser.
      if (++depth > kMaxDepth) return false;
      walker.Enter(node, tag);
      entered = true;
    }
    if (myhtml_tree_node_t* child = entered ? myhtml_node_child(node) : nullptr) {
      node = child;
      continue;
    }
    if (entered) {
      walker.Leave(node, tag);
      --depth;
    }
    // Up to the first element with a next sibling, leaving each on the way.
    while (node && !myhtml_node_next(node)) {
      node = myhtml_node_parent(node);
      if (!node || node == document) {
        node = nullptr;
        break;
      }
      walker.Leave(node, tagOf(node));
      --depth;
    }
    if (node) node = myhtml_node_next(node);
  }
  return true;
}

void Trim(std::string& text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  text.erase(0, start);
}

}  // namespace

std::optional<TPageText> ExtractPageText(std::string_view html) {
  // A byte order mark is not text.
  if (html.substr(0, 3) == "\xEF\xBB\xBF") html.remove_prefix(3);
  // No HTML page holds NUL bytes; a file that does is something else named .htm.
  if (html.find('\0') != std::string_view::npos) return std::nullopt;
  if (NestsDeeperThan(html, kMaxDepth)) return std::nullopt;
  std::string converted;
  if (!IsValidUtf8(html)) {
    converted = FromWindows1252(html);
    html = converted;
  }

  thread_local Parser parser;
  myhtml_tree_node_t* document = parser.Parse(html);
  if (!document) return std::nullopt;

  Walker walker;
  // <data> is inline; the parser knows it by name only, as an element of its own making.
  if (!Walk(document, myhtml_tag_id_by_name(parser.Tree(), "data", 4), walker)) return std::nullopt;
  walker.Finish();
  Trim(walker.page.title);
  CutUtf8(walker.page.title, kMaxTitleBytes);
  Trim(walker.page.headings);
  Trim(walker.page.body);
  return std::move(walker.page);
}

}  // namespace dochost::search
