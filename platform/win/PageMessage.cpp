/*
 * Translates between the host and the script it injects into pages. Inbound, ReadPageMessage runs
 * a small strict JSON reader over a posted message and yields a result only for one flat object of
 * string members. Outbound, NavigationHookScript fills the placeholders of the hook's template
 * with JSON lists and further script texts. The two directions share no state.
 */
#include "platform/win/PageMessage.h"

#include "app/Commands.h"
#include "app/Platform.h"
#include "base/Text.h"
#include "platform/win/HookScripts.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace dochost {

namespace {

// Reads JSON text from `at` on; each reader moves `at` past what it read, or answers false.
class TJsonReader {
 public:
  // Keeps only a view, so the text must outlive the reader.
  explicit TJsonReader(std::u16string_view text) : text_(text) {}

  void SkipSpace() {
    while (at_ < text_.size() && (text_[at_] == u' ' || text_[at_] == u'\t' ||
                                  text_[at_] == u'\n' || text_[at_] == u'\r'))
      ++at_;
  }
  // Leading space is consumed even when the character does not match, so a caller can try one
  // character and then another, as ReadPageMessage does with the closing brace.
  bool Take(char16_t c) {
    SkipSpace();
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  bool AtEnd() {
    SkipSpace();
    return at_ == text_.size();
  }
  // After a false answer `out` may hold part of the string and the position is somewhere inside
  // it, so the caller has to give up the whole text.
  bool String(std::u16string& out) {
    if (!Take(u'"')) return false;
    out.clear();
    while (at_ < text_.size()) {
      const char16_t c = text_[at_++];
      if (c == u'"') return true;
      // JSON allows control characters in a string only in escaped form.
      if (c < 0x20) return false;
      if (c != u'\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) return false;
      const char16_t escaped = text_[at_++];
      switch (escaped) {
        case u'"': case u'\\': case u'/': out += escaped; break;
        case u'b': out += u'\b'; break;
        case u'f': out += u'\f'; break;
        case u'n': out += u'\n'; break;
        case u'r': out += u'\r'; break;
        case u't': out += u'\t'; break;
        case u'u': {
          if (text_.size() - at_ < 4) return false;
          char16_t unit = 0;
          for (int i = 0; i < 4; ++i) {
            // Each digit shifts the unit by four bits: for 00e9 it goes 0, 0, 14, then 14 * 16 + 9
            // = 233.
            const int digit = HexDigitValue(text_[at_++]);
            if (digit < 0) return false;
            unit = static_cast<char16_t>(unit * 16 + digit);
          }
          // UTF-16 units as they come: a lone surrogate stays one, as in the page's string.
          out += unit;
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }

 private:
  std::u16string_view text_;
  std::size_t at_ = 0;
};

// The script with each @name@ replaced by its value; an '@' that opens no given name is the
// script's own.
std::u16string FillScript(
    std::u16string_view script,
    std::initializer_list<std::pair<std::u16string_view, std::u16string>> values) {
  std::u16string filled;
  std::size_t at = 0;
  while (at < script.size()) {
    const std::size_t open = script.find(u'@', at);
    const std::size_t close = open == script.npos ? open : script.find(u'@', open + 1);
    // With no further pair of '@' the rest of the script is copied unchanged after the loop.
    if (close == script.npos) break;
    const std::u16string_view name = script.substr(open + 1, close - open - 1);
    const auto value = std::find_if(values.begin(), values.end(),
                                    [name](const auto& entry) { return entry.first == name; });
    // The closing '@' is not consumed, as it may open the next name. With a value X for "kind",
    // "a@b@kind@" first yields "a@b", then the second '@' opens "kind" and the result is "a@bX".
    if (value == values.end()) {
      filled += script.substr(at, close - at);
      at = close;
      continue;
    }
    filled += script.substr(at, open - at);
    // Inserted text is not scanned again, so an '@' inside a value stays as it is.
    filled += value->second;
    at = close + 1;
  }
  filled += script.substr(at);
  return filled;
}

std::u16string JsonList(const auto& list) {
  std::u16string json = u"[";
  for (const auto item : list) {
    // A size above 1 means an item already follows the bracket, so a comma is due.
    if (json.size() > 1) json += u',';
    json += u'"';
    for (const char16_t c : item) {
      // Only quotes and backslashes are escaped, so the items must be free of control characters.
      if (c == u'"' || c == u'\\') json += u'\\';
      json += c;
    }
    json += u'"';
  }
  return json + u"]";
}

}  // namespace

std::optional<TPageMessage> ReadPageMessage(std::u16string_view json) {
  TJsonReader reader(json);
  TPageMessage message;
  bool kind = false;
  bool url = false;
  if (!reader.Take(u'{')) return std::nullopt;
  // An empty object skips the member loop and is then turned down for lacking its kind and url. A
  // trailing comma fails too, since another name must follow it.
  if (!reader.Take(u'}')) {
    do {
      std::u16string name;
      std::u16string value;
      if (!reader.String(name) || !reader.Take(u':') || !reader.String(value))
        return std::nullopt;
      // A repeated name overwrites the earlier value, and an unknown name is passed over as long
      // as its value is a string.
      if (name == u"kind") {
        message.Kind = value;
        kind = true;
      } else if (name == u"url") {
        message.Url = value;
        url = true;
      } else if (name == u"features") {
        message.Features = value;
      }
    } while (reader.Take(u','));
    if (!reader.Take(u'}')) return std::nullopt;
  }
  // Presence is tracked by flags, so an empty url is accepted while an absent one is not.
  if (!reader.AtEnd() || !kind || !url) return std::nullopt;
  return message;
}

std::u16string NavigationHookScript() {
  return FillScript(kNavigationHookJs, {{u"commandPrefixes", JsonList(kCommandPrefixes)},
                                        {u"desktopSchemes", JsonList(kDesktopLinkSchemes)},
                                        {u"urlKinds", std::u16string(kUrlKindsJs)},
                                        {u"writtenFrames", std::u16string(kWrittenFramesJs)},
                                        {u"linkClicks", std::u16string(kLinkClicksJs)}});
}

}  // namespace dochost
