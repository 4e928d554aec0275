#include "ui/design/action_text.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace orvane {
namespace {

TEST(ActionTextTest, EveryAmpersandShowsAsWrittenAndMarksNoMnemonic) {
  const struct {
    const char* what;
    QString text;
    QString literal;
  } cases[] = {
      {"a table's title", u"Company briefing / Q&A session"_qs,
       u"Company briefing / Q&&A session"_qs},
      {"a name of two", u"Smith & Wesson & Co"_qs, u"Smith && Wesson && Co"_qs},
      {"already doubled", u"A&&B"_qs, u"A&&&&B"_qs},
      {"at the end", u"R&"_qs, u"R&&"_qs},
      {"none", u"Acme"_qs, u"Acme"_qs},
      {"empty", QString(), QString()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(literalActionText(c.text), c.literal) << c.what;
    // What Qt draws, with its mnemonic marks taken out, and the key it would bind.
    QAction action(literalActionText(c.text));
    EXPECT_EQ(action.iconText(), c.text) << c.what;
    EXPECT_TRUE(QKeySequence::mnemonic(literalActionText(c.text)).isEmpty()) << c.what;
  }
  // Unescaped, Qt hides the mark and binds Alt+A: the fault this guards against.
  EXPECT_EQ(QAction(u"Q&A"_qs).iconText(), u"QA"_qs);
}

TEST(ActionTextTest, AMenuEntryAddedLiterallyShowsTheTextAsWritten) {
  QMenu menu;
  QAction* entry = addLiteralAction(menu, u"Q&A"_qs);
  ASSERT_EQ(menu.actions().size(), 1);
  EXPECT_EQ(menu.actions().first(), entry);
  EXPECT_EQ(entry->iconText(), u"Q&A"_qs);
}

}  // namespace
}  // namespace orvane
