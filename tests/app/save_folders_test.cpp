// Where a file the reader keeps is offered, and under which name.

#include "app/SaveFolders.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/Text.h"

namespace dochost::testing {
namespace {

TEST(SaveFolders, DocumentsElseDownloadsElseHome) {
  const struct {
    const char* name;
    TUserFolders folders;
    std::optional<std::u16string> folder;
  } cases[] = {
      {"Documents", {u"/home/r/Documents", u"/home/r/Downloads", u"/home/r"}, u"/home/r/Documents"},
      {"NoDocuments", {std::nullopt, u"/home/r/Downloads", u"/home/r"}, u"/home/r/Downloads"},
      {"HomeOnly", {std::nullopt, std::nullopt, u"/home/r"}, u"/home/r"},
      {"Nothing", {}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(SaveFolder(c.folders), c.folder) << c.name;
}

TEST(SaveFolders, UserFoldersAsTheDesktopsConfigurationNamesThem) {
  const std::u16string config =
      u"# written by xdg-user-dirs-update\n"
      u"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
      u"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
      u"XDG_DOWNLOAD_DIR=\"/srv/downloads/\"\n"
      u"XDG_MUSIC_DIR=\"$HOME/\"\n"
      u"  XDG_VIDEOS_DIR=\"$HOME/Videos\"  \r\n"
      u"XDG_PICTURES_DIR=Pictures\n"
      u"XDG_TEMPLATES_DIR=\"relative/templates\"\n"
      u"XDG_PUBLICSHARE_DIR=\"$HOME/Old\"\n"
      u"XDG_PUBLICSHARE_DIR=\"$HOME/Public\"\n";
  const struct {
    std::u16string_view key;
    std::optional<std::u16string> folder;
  } cases[] = {
      {u"XDG_DOCUMENTS_DIR", u"/home/r/Dokumente"},
      {u"XDG_DOWNLOAD_DIR", u"/srv/downloads"},
      {u"XDG_MUSIC_DIR", std::nullopt},  // the home itself: no such folder
      {u"XDG_VIDEOS_DIR", u"/home/r/Videos"},
      {u"XDG_PICTURES_DIR", std::nullopt},   // not quoted
      {u"XDG_TEMPLATES_DIR", std::nullopt},  // neither $HOME nor absolute
      {u"XDG_PUBLICSHARE_DIR", u"/home/r/Public"},  // the last line counts
      {u"XDG_DOCUMENTS", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UserFolderFromConfig(config, c.key, u"/home/r"), c.folder) << ToUtf8(c.key);
}

TEST(SaveFolders, PdfIsNamedAfterThePagesTitle) {
  const struct {
    std::u16string_view title;
    std::u16string_view name;
  } cases[] = {
      {u"Installing the driver", u"Installing the driver.pdf"},
      {u"  9.3. Backup / Restore  ", u"9.3. Backup Restore.pdf"},
      {u"C:\\Windows\\setup?*", u"C Windows setup.pdf"},
      {u"Line\nbreak\ttab", u"Line break tab.pdf"},
      {u"\u202Efdp.exe", u"fdp.exe.pdf"},
      {u"", u"document.pdf"},
      {u"..", u"document.pdf"},
      {u"Überblick — Übersicht", u"Überblick — Übersicht.pdf"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToUtf8(PdfFileName(c.title)), ToUtf8(c.name));
  const std::u16string longTitle(300, u'x');
  EXPECT_EQ(PdfFileName(longTitle).size(), 124u);
}

}  // namespace
}  // namespace dochost::testing
