// The scripts the host runs in pages, as the host fills in its values: a value reaches the
// script as the very text it is, and nothing a value holds is read as the host's own mark.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "platform/qt/NavigationHook.h"
#include "platform/qt/PageScripts.h"

namespace dochost {
namespace {

TEST(PageScripts, FillsEachMarkOnceAndLeavesTheRest) {
  struct Case {
    const char* name;
    QString script;
    QString filled;
  };
  const Case cases[] = {
      {"MarksAnywhere", QStringLiteral("@a@ = [@b@, @a@];@b@"),
       QStringLiteral("1 = [\"x\", 1];\"x\"")},
      {"AdjacentMarks", QStringLiteral("@a@@b@"), QStringLiteral("1\"x\"")},
      {"UnknownNameStays", QStringLiteral("@c@ @a@"), QStringLiteral("@c@ 1")},
      {"LoneAtSignStays", QStringLiteral("mail@host @a@"), QStringLiteral("mail@host 1")},
      {"AtSignBeforeAMark", QStringLiteral("x@ @a@"), QStringLiteral("x@ 1")},
      {"UnclosedMark", QStringLiteral("@a@ @a"), QStringLiteral("1 @a")},
      {"EmptyName", QStringLiteral("@@a@"), QStringLiteral("@1")},
      {"ValueHoldingAMark", QStringLiteral("@v@"), QStringLiteral("'@a@'")},
      {"NoMarks", QStringLiteral("(function () {})()"), QStringLiteral("(function () {})()")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FillScript(c.script, {{u"a", QStringLiteral("1")},
                                    {u"b", JsonString(QStringLiteral("x"))},
                                    {u"v", QStringLiteral("'@a@'")}}),
              c.filled)
        << c.name;
  }
}

TEST(PageScripts, ValuesReachTheScriptsAsJson) {
  const QString awkward = QStringLiteral("a\"b\\c\n@urlKinds@</script>\u00e9");
  EXPECT_EQ(JsonString(awkward), QStringLiteral("\"a\\\"b\\\\c\\n@urlKinds@</script>\u00e9\""));
  EXPECT_TRUE(NavigationHookScript(awkward, QStringLiteral("navigate"))
                  .contains(QStringLiteral("const [object, method] = [") + JsonString(awkward) +
                            QStringLiteral(",\"navigate\"];")));
  EXPECT_TRUE(WebLinksMarkScript(awkward).contains(QStringLiteral("{value: ") +
                                                   JsonString(awkward) + QStringLiteral(",")));
}

// A mark left in a script would be a syntax error there, and the hook would not run at all;
// the files' own descriptions are not part of what pages get.
TEST(PageScripts, EveryMarkIsFilledAndNoDescriptionIsInjected) {
  const QRegularExpression mark(QStringLiteral("@[A-Za-z]+@"));
  const QString scripts[] = {
      NavigationHookScript(QStringLiteral("dochost"), QStringLiteral("navigate")),
      PageWorldScript(),
      OpenerChainScript(),
      WebLinksMarkScript(QStringLiteral("file:///docs/")),
      WebLinksUnmarkScript(),
  };
  for (const QString& script : scripts) {
    EXPECT_FALSE(script.contains(mark)) << script.toStdString();
    EXPECT_TRUE(script.startsWith(QStringLiteral("(function () {")) ||
                script.startsWith(QStringLiteral("Object.defineProperty")) ||
                script.startsWith(QStringLiteral("delete ")))
        << script.left(80).toStdString();
    EXPECT_FALSE(script.endsWith(u'\n'));
  }
  // The helpers written once serve both worlds.
  for (const QString& script : {scripts[0], scripts[1]}) {
    EXPECT_EQ(script.count(QStringLiteral("function isCommand(url)")), 1);
    EXPECT_EQ(script.count(QStringLiteral("function isDesktopLink(url)")), 1);
  }
  EXPECT_TRUE(scripts[0].contains(QStringLiteral("\n  function chainFrom(w) {\n")));
  EXPECT_TRUE(scripts[2].contains(QStringLiteral("\n  function chainFrom(w) {\n")));
}

}  // namespace
}  // namespace dochost
