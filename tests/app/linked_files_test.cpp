/*
 * Checks where a file reached by a link goes: the window, the desktop, an offer to use the
 * browser, a message or a refusal. Each row gives LinkedFileDestination an address with four
 * ready-made facts about it and compares the destination.
 */
#include <gtest/gtest.h>

#include "app/LinkedFiles.h"

namespace dochost::testing {
namespace {

using D = TLinkedFileDestination;

struct LinkedFileCase {
  const char* name;
  // Filled by position. Its four flags are neighbouring bools, so two swapped values still
  // compile; keep to the order noted above the table.
  TLinkedFile file;
  D destination;
};

// {url, documentation, folder, engineShows, fromDocumentation}
const LinkedFileCase kLinkedFiles[] = {
    {"PageOfTheDocumentation", {u"file:///dvd/index.htm", true, false, true, true}, D::Window},
    {"PdfInTheEnginesViewer", {u"file:///dvd/files/a.pdf", true, false, true, true}, D::Window},
    {"ArchiveOfTheDocumentation",
     {u"file:///dvd/files/tools.zip", true, false, false, true},
     D::Desktop},
    {"PdfTheEngineCannotShow", {u"file:///dvd/files/a.pdf", true, false, false, true}, D::Desktop},
    {"FolderOfTheDocumentation", {u"file:///dvd/files/", true, true, true, true}, D::Desktop},
    {"UpperCaseScheme", {u"FILE:///dvd/setup.exe", true, false, false, true}, D::Desktop},
    // Services only for the documentation's own pages and files.
    {"ArchiveLinkedByAPageThatIsNotDocumentation",
     {u"file:///dvd/files/tools.zip", true, false, false, false},
     D::Refuse},
    {"FolderLinkedByAPageThatIsNotDocumentation",
     {u"file:///dvd/files/", true, true, true, false},
     D::Refuse},
    {"FileOutsideTheFolder", {u"file:///home/user/x.zip", false, false, false, true}, D::Refuse},
    {"FolderOutsideTheFolder", {u"file:///etc/", false, true, true, true}, D::Refuse},
    // From the web: the reader decides.
    {"WebDownloadFromAWebPage",
     {u"https://example.com/tool.zip", false, false, false, false},
     D::OfferBrowser},
    {"WebDownloadFromADocumentationPage",
     {u"http://example.com/tool.zip", false, false, false, true},
     D::OfferBrowser},
    {"WebPage", {u"https://example.com/", false, false, true, false}, D::Window},
    {"MadeByAPageScript", {u"blob:https://example.com/1234", false, false, false, false}, D::Tell},
    {"DataAddress", {u"data:application/zip;base64,UEsFBg==", false, false, false, true}, D::Tell},
    {"OtherScheme", {u"ftp://example.com/tool.zip", false, false, false, true}, D::Tell},
};

class LinkedFileTest : public ::testing::TestWithParam<LinkedFileCase> {};

TEST_P(LinkedFileTest, LinkedFileGoesWhereItBelongs) {
  EXPECT_EQ(LinkedFileDestination(GetParam().file), GetParam().destination);
}

INSTANTIATE_TEST_SUITE_P(LinkedFiles, LinkedFileTest, ::testing::ValuesIn(kLinkedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dochost::testing
