// Which document the reader's print takes from a page laid out in frames, what the page that
// prints it loads, and how it reaches the printer or PDF file.

#include "app/FramePrinting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Text.h"

namespace dochost::testing {
namespace {

struct PrintCase {
  const char* name;
  double pageArea;
  std::vector<TFrameOnScreen> frames;
  std::u16string_view printed;  // empty: the window's page itself
};

const PrintCase kCases[] = {
    {"PageWithoutFramesPrintsItself", 1000, {}, u""},
    {"LastUsedFramePrintsEvenWhenSmaller",
     1000,
     {{u"file:///d/toc.htm", 200, 5, true}, {u"file:///d/ch1.htm", 800, 2, true}},
     u"file:///d/toc.htm"},
    {"UnusedFramesPrintTheLargest",
     1000,
     {{u"file:///d/toc.htm", 200, 0, true}, {u"file:///d/ch1.htm", 800, 0, true}},
     u"file:///d/ch1.htm"},
    // A page that embeds a small frame is what the reader reads, even after a click there.
    {"SmallEmbeddedFrameLeavesThePage", 1000, {{u"file:///d/video.htm", 300, 9, true}}, u""},
    {"HiddenFrameNeverPrints",
     1000,
     {{u"file:///d/hidden.htm", 0, 9, true}, {u"file:///d/ch1.htm", 900, 0, true}},
     u"file:///d/ch1.htm"},
    // A web page shown in a frame is not the manual: it neither prints nor counts.
    {"WebFrameNeitherPrintsNorCounts",
     1000,
     {{u"https://example.com/", 700, 9, false}, {u"file:///d/toc.htm", 300, 0, true}},
     u""},
    {"EqualFramesPrintTheFirst",
     1000,
     {{u"file:///d/a.htm", 500, 0, true}, {u"file:///d/b.htm", 500, 0, true}},
     u"file:///d/a.htm"},
};

class FramePrintingTest : public ::testing::TestWithParam<PrintCase> {};

TEST_P(FramePrintingTest, ReaderGetsTheDocumentTheyRead) {
  const PrintCase& c = GetParam();
  EXPECT_EQ(ToUtf8(FrameToPrint(c.pageArea, c.frames)), ToUtf8(c.printed));
}

INSTANTIATE_TEST_SUITE_P(FramePrinting, FramePrintingTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct LoadCase {
  const char* name;
  TPrintPageLoad load;
  bool loads;
};

const LoadCase kLoadCases[] = {
    {"DocumentToPrintLoads", {true, true, true, false}, true},
    // A script of the document moving on, or the document loading itself again, prints nothing
    // the reader chose.
    {"DocumentMovingOnIsStopped", {true, false, false, true}, false},
    {"DocumentLoadingAgainIsStopped", {true, false, true, true}, false},
    {"OtherDocumentFirstIsStopped", {true, true, false, true}, false},
    {"DocumentationFrameLoads", {false, false, false, true}, true},
    {"WebPageInAFrameIsStopped", {false, false, false, false}, false},
    // Being the document to print says nothing about a frame: only documentation loads there.
    {"WebFrameAtTheDocumentsAddressIsStopped", {false, true, true, false}, false},
};

class PrintPageLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(PrintPageLoadTest, PrintedPageLoadsOnlyTheDocumentAndItsDocumentationFrames) {
  EXPECT_EQ(PrintPageLoads(GetParam().load), GetParam().loads);
}

INSTANTIATE_TEST_SUITE_P(FramePrinting, PrintPageLoadTest, ::testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct OutputCase {
  const char* name;
  bool pdfFormat;
  bool hasFileName;
  int printerResolution;
  bool enginePdf;
  int resolution;  // when not enginePdf
};

const OutputCase kOutputCases[] = {
    {"PdfFileComesFromTheEngineAsText", true, true, 1200, true, 0},
    // A PDF printer without a file is a printer like any other.
    {"PdfFormatWithoutFileIsPrinted", true, false, 1200, false, kMaxPrintResolution},
    {"FinePrinterIsRasterisedAtTheLimit", false, true, 1200, false, kMaxPrintResolution},
    {"PrinterAtTheLimitKeepsIt", false, false, kMaxPrintResolution, false, kMaxPrintResolution},
    {"CoarsePrinterKeepsItsResolution", false, false, 150, false, 150},
};

class PrintOutputTest : public ::testing::TestWithParam<OutputCase> {};

TEST_P(PrintOutputTest, PrintGoesWhereTheReaderChoseWithinTheMemoryLimit) {
  const OutputCase& c = GetParam();
  const TPrintOutput output = PrintOutput(c.pdfFormat, c.hasFileName, c.printerResolution);
  EXPECT_EQ(output.EnginePdf, c.enginePdf);
  if (!c.enginePdf) {
    EXPECT_EQ(output.Resolution, c.resolution);
  }
}

INSTANTIATE_TEST_SUITE_P(FramePrinting, PrintOutputTest, ::testing::ValuesIn(kOutputCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A document's window.print(): the top document prints as the reader's print does, a frame its
// own document, whatever lies between it and the top.
TEST(FramePrinting, AScriptsPrintPrintsTheDocumentThatAsked) {
  const struct {
    const char* name;
    std::vector<std::u16string> sources;
    std::u16string printed;
  } cases[] = {
      {"TopDocument", {u"file:///dvd/index.htm"}, u""},
      {"Frame", {u"file:///dvd/toc.htm", u"file:///dvd/index.htm"}, u"file:///dvd/toc.htm"},
      {"NestedFrame",
       {u"file:///dvd/part/a.htm", u"file:///dvd/part.htm", u"file:///dvd/index.htm"},
       u"file:///dvd/part/a.htm"},
      // Nothing vouched for: nothing but what the reader's print gives.
      {"NoDocuments", {}, u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ToUtf8(ScriptPrintFrame(c.sources)), ToUtf8(c.printed)) << c.name;
}

// A PDF of the documentation prints its own pages; anything else prints as the engine shows it.
TEST(FramePrinting, APdfOfTheDocumentationPrintsItsOwnPages) {
  const struct {
    std::u16string_view url;
    bool documentation;
    bool pdf;
  } cases[] = {
      {u"file:///dvd/files/datasheet.pdf", true, true},
      {u"file:///dvd/files/Manual.PDF#page=3", true, true},
      {u"file:///dvd/files/datasheet.pdf?x=1", true, true},
      {u"file:///dvd/index.htm", true, false},
      {u"file:///elsewhere/datasheet.pdf", false, false},
      {u"https://example.com/datasheet.pdf", false, false},
      {u"file:///dvd/files/pdf", true, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PrintsPdfPages(c.url, c.documentation), c.pdf)
        << ToUtf8(c.url);
}

}  // namespace
}  // namespace dochost::testing

