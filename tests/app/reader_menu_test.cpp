// What the context menu over the page offers, for where the reader opened it.

#include "app/ReaderMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace dochost::testing {
namespace {

struct CommandName {
  TReaderMenuCommand command;
  const char* name;
  THostText text;  // what the entry says
};

const CommandName kCommandNames[] = {
    {TReaderMenuCommand::CopyLinkAddress, "CopyLink", THostText::CopyLinkAddress},
    {TReaderMenuCommand::Cut, "Cut", THostText::Cut},
    {TReaderMenuCommand::Copy, "Copy", THostText::Copy},
    {TReaderMenuCommand::Paste, "Paste", THostText::Paste},
    {TReaderMenuCommand::SelectAll, "SelectAll", THostText::SelectAll},
    {TReaderMenuCommand::SearchDocumentation, "Search", THostText::SearchDocumentation},
    {TReaderMenuCommand::Back, "Back", THostText::Back},
    {TReaderMenuCommand::Forward, "Forward", THostText::Forward},
    {TReaderMenuCommand::Print, "Print", THostText::Print},
};

const CommandName* NameOf(TReaderMenuCommand command) {
  for (const CommandName& name : kCommandNames)
    if (name.command == command) return &name;
  return nullptr;
}

// The menu as one line: each entry's command, "-" after one shown disabled, "|" for a separator.
std::string Written(const std::vector<TReaderMenuEntry>& menu) {
  std::string line;
  for (const TReaderMenuEntry& entry : menu) {
    if (!line.empty()) line += ' ';
    if (entry.Command == TReaderMenuCommand::Separator) {
      line += '|';
      continue;
    }
    const CommandName* name = NameOf(entry.Command);
    line += name ? name->name : "?";
    if (!entry.Enabled) line += '-';
  }
  return line;
}

struct MenuCase {
  const char* name;
  std::u16string_view link;
  // What is true where the menu opened: any of "editable cut copy paste all search back forward
  // printing".
  std::string_view where;
  const char* menu;
};

TReaderMenuSpot Spot(std::u16string_view link, std::string_view where) {
  const auto has = [where](std::string_view word) {
    return (" " + std::string(where) + " ").find(" " + std::string(word) + " ") !=
           std::string::npos;
  };
  TReaderMenuSpot spot;
  spot.Link = link;
  spot.Editable = has("editable");
  spot.CanCut = has("cut");
  spot.CanCopy = has("copy");
  spot.CanPaste = has("paste");
  spot.CanSelectAll = has("all");
  spot.SearchOffered = has("search");
  spot.CanGoBack = has("back");
  spot.CanGoForward = has("forward");
  spot.Printing = has("printing");
  return spot;
}

const MenuCase kCases[] = {
    {"PageWithNothingSelectedOffersOnlyWhatItCan", u"", "",
     "Copy- SelectAll- | Back- Forward- | Print"},
    {"SelectedTextCanBeCopied", u"", "copy all", "Copy SelectAll | Back- Forward- | Print"},
    {"LinkAddressCanBeCopied", u"file:///d/ch1.htm#intro", "",
     "CopyLink | Copy- SelectAll- | Back- Forward- | Print"},
    {"WebLinkAddressCanBeCopied", u"https://example.com/", "",
     "CopyLink | Copy- SelectAll- | Back- Forward- | Print"},
    // A command means nothing to the reader outside the page.
    {"CommandLinkIsNotOffered", u"openbrowser://https://example.com/", "",
     "Copy- SelectAll- | Back- Forward- | Print"},
    {"CommandInsideALinkIsNotOffered", u"file:///d/index.htm?changetitle://Manual", "",
     "Copy- SelectAll- | Back- Forward- | Print"},
    // Cutting and pasting only where the reader can edit, and then shown even when unusable.
    {"ReadOnlyTextOffersNoCutOrPaste", u"", "cut copy paste",
     "Copy SelectAll- | Back- Forward- | Print"},
    {"TextFieldOffersCutAndPaste", u"", "editable cut copy paste all",
     "Cut Copy Paste SelectAll | Back- Forward- | Print"},
    {"EmptyTextFieldShowsCutAndPasteDisabled", u"", "editable all",
     "Cut- Copy- Paste- SelectAll | Back- Forward- | Print"},
    {"SearchIsOfferedWhereThereIsSearch", u"", "search",
     "Copy- SelectAll- | Search | Back- Forward- | Print"},
    {"HistoryStepsAreUsableWhereThereIsHistory", u"", "back forward",
     "Copy- SelectAll- | Back Forward | Print"},
    {"BackOnlyAfterGoingOn", u"", "back", "Copy- SelectAll- | Back Forward- | Print"},
    {"PrintIsUnusableWhilePrinting", u"", "printing", "Copy- SelectAll- | Back- Forward- | Print-"},
};

class ReaderMenuTest : public ::testing::TestWithParam<MenuCase> {};

TEST_P(ReaderMenuTest, ReaderIsOfferedOnlyWhatTheyCanUseHere) {
  const MenuCase& c = GetParam();
  EXPECT_EQ(Written(ReaderMenu(Spot(c.link, c.where))), c.menu);
}

INSTANTIATE_TEST_SUITE_P(ReaderMenu, ReaderMenuTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReaderMenu, EachEntrySaysItsOwnCommand) {
  const TReaderMenuSpot everything = Spot(u"file:///d/a.htm", "editable search");
  for (const TReaderMenuEntry& entry : ReaderMenu(everything)) {
    if (entry.Command == TReaderMenuCommand::Separator) {
      EXPECT_EQ(entry.Text, THostText::Count);
    } else if (const CommandName* name = NameOf(entry.Command)) {
      EXPECT_EQ(entry.Text, name->text) << name->name;
    } else {
      ADD_FAILURE() << "an entry of no known command";
    }
  }
}

}  // namespace
}  // namespace dochost::testing
