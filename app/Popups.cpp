/*
 * Takes a pop-up from a page's request to its place on the screen, with no state of its own: the
 * caller keeps what was asked and how many windows wait. ParseWindowFeatures reads the request's
 * text, AskedAfterRequest folds later moves into that result, and PlanPopup turns it into a client
 * area. The remaining functions decide whether and when a new window is judged, as which
 * navigation, and when it closes.
 */
#include "app/Popups.h"

#include <algorithm>
#include <string>

#include "app/NavigationPolicy.h"
#include "base/Text.h"

namespace dochost {

namespace {

bool IsSeparator(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u',' ||
         c == u'=';
}

// The integer a value starts with (after spaces, with an optional sign), as browsers read it.
std::optional<int> LeadingInteger(std::u16string_view value) {
  std::size_t at = 0;
  while (at < value.size() && (value[at] == u' ' || value[at] == u'\t')) ++at;
  bool negative = false;
  if (at < value.size() && (value[at] == u'-' || value[at] == u'+')) negative = value[at++] == u'-';
  // No digit gives nothing rather than 0, so "width=abc" falls back to the opener's width in
  // PlanPopup.
  if (at >= value.size() || value[at] < u'0' || value[at] > u'9') return std::nullopt;
  long long number = 0;
  // The cap after every digit keeps the product far from overflow however long the run is:
  // "9999999" ends as 1000000.
  for (; at < value.size() && value[at] >= u'0' && value[at] <= u'9'; ++at)
    number = std::min<long long>(number * 10 + (value[at] - u'0'), 1'000'000);
  return static_cast<int>(negative ? -number : number);
}

}  // namespace

TWindowFeatures ParseWindowFeatures(std::u16string_view features) {
  TWindowFeatures result;
  std::size_t at = 0;
  while (at < features.size()) {
    while (at < features.size() && IsSeparator(features[at])) ++at;
    const std::size_t nameStart = at;
    while (at < features.size() && !IsSeparator(features[at])) ++at;
    const std::u16string name = AsciiLower(features.substr(nameStart, at - nameStart));
    while (at < features.size() && (features[at] == u' ' || features[at] == u'\t')) ++at;
    std::u16string_view value;
    // Spaces before and after '=' are skipped, so "width = 400" is one pair, while "width 400"
    // gives two names without values.
    if (at < features.size() && features[at] == u'=') {
      ++at;
      while (at < features.size() && (features[at] == u' ' || features[at] == u'\t')) ++at;
      const std::size_t valueStart = at;
      while (at < features.size() && !IsSeparator(features[at])) ++at;
      value = features.substr(valueStart, at - valueStart);
    }
    const auto number = LeadingInteger(value);
    // A later entry for the same side replaces an earlier one: "left=20,screenx=5" gives 5.
    if (name == u"left" || name == u"screenx") result.Left = number;
    if (name == u"top" || name == u"screeny") result.Top = number;
    if (name == u"width" || name == u"innerwidth") result.Width = number;
    if (name == u"height" || name == u"innerheight") result.Height = number;
  }
  return result;
}

TRect PlanPopup(const TWindowFeatures& asked, const TRect& opener, const TRect& available) {
  TRect client;
  // The minimum applies to the opener's size too. Asked for 50 by 300 and no place, with the
  // opener at (200, 100), the area is 100 by 300 at (230, 130) before it is fitted.
  client.Width = std::max(asked.Width.value_or(opener.Width), kPopupMinimum);
  client.Height = std::max(asked.Height.value_or(opener.Height), kPopupMinimum);
  client.Left = asked.Left.value_or(opener.Left + kPopupOffset);
  client.Top = asked.Top.value_or(opener.Top + kPopupOffset);
  return FitToArea(client, available);
}

TWindowFeatures AskedAfterRequest(const TWindowFeatures& asked, const TRect& request,
                                  bool showsDocumentation) {
  if (!showsDocumentation) return asked;
  TWindowFeatures result = asked;
  if (request.Width > 0) result.Width = request.Width;
  if (request.Height > 0) result.Height = request.Height;
  // The place counts as a pair once either coordinate is non-zero: (0, 40) moves the window to the
  // left edge, whereas width and height are followed separately.
  if (request.Left != 0 || request.Top != 0) {
    result.Left = request.Left;
    result.Top = request.Top;
  }
  return result;
}

bool PopupClosesAfterLinkedFile(std::u16string_view shownUrl, TLinkedFileDestination destination) {
  const bool showsNothing = shownUrl.empty() || IsEmptyDocument(shownUrl);
  return showsNothing && (destination == TLinkedFileDestination::Desktop ||
                          destination == TLinkedFileDestination::Refuse);
}

bool ScriptMayOpenWindows(int waiting, bool oneDidNotOpen) {
  // With 19 waiting one more may be made, with 20 none.
  return !oneDidNotOpen && waiting < kPopupsWaitingAtMost;
}

bool NewWindowReadyToJudge(bool chainKnown, bool askedForAddress, bool waitOver) {
  // An unknown chain holds the window back even after the wait, because the request it is judged
  // by names its openers.
  return chainKnown && (askedForAddress || waitOver);
}

TPageRequest NewWindowNavigation(std::u16string_view firstUrl,
                                 const std::vector<std::u16string>& openerChain) {
  TPageRequest request;
  request.Report = TPageReport::NewWindow;
  request.URL = firstUrl.empty() ? std::u16string(u"about:blank") : std::u16string(firstUrl);
  request.SourceChain = openerChain;
  // The check comes first because back() on an empty vector is undefined.
  request.TopURL = openerChain.empty() ? std::u16string() : openerChain.back();
  return request;
}

bool NewWindowLoadsFirstUrl(std::u16string_view firstUrl) {
  return !firstUrl.empty() && firstUrl != u"about:blank";
}

}  // namespace dochost
