#include "translation/translation_segments.h"

#include <gtest/gtest.h>

#include "foundation/text.h"

namespace orvane {
namespace {

// `count` scalars of one letter; each line is one segment below 240 UTF-16 units.
QString run(QChar letter, int count) { return QString(count, letter); }

TEST(ChunkTextForTranslation, PacksSegmentsUpTo600Scalars) {
  // 200-unit lines stay whole; the chunk counts the joining newlines.
  const QString three = run(u'a', 200) + u'\n' + run(u'b', 200) + u'\n' + run(u'c', 200);
  EXPECT_EQ(chunkTextForTranslation(three),
            (QStringList{run(u'a', 200) + u'\n' + run(u'b', 200), run(u'c', 200)}));

  const QString exact = run(u'a', 199) + u'\n' + run(u'b', 200) + u'\n' + run(u'c', 199);
  const QStringList one = chunkTextForTranslation(exact);
  ASSERT_EQ(one.size(), 1);
  EXPECT_EQ(text::scalarCount(one[0]), 600);
}

TEST(ChunkTextForTranslation, BlankTextGivesNoChunk) {
  EXPECT_TRUE(chunkTextForTranslation(QString()).isEmpty());
  EXPECT_TRUE(chunkTextForTranslation(QStringLiteral(" \n\t\n  ")).isEmpty());
}

TEST(ChunkTextForTranslation, ParagraphsRunTogether) {
  EXPECT_EQ(chunkTextForTranslation(QStringLiteral("One.\n\n\nTwo.\r\nThree.")),
            (QStringList{QStringLiteral("One.\nTwo.\nThree.")}));
}

TEST(ChunkTextForTranslation, ScalarsNotUtf16UnitsAreCounted) {
  // An emoji is two UTF-16 units but one scalar: lines of 120 of them (240 units, still whole)
  // count 120 each, so four lines and their newlines fit in one chunk (483 scalars).
  const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
  QString line;
  for (int i = 0; i < 120; ++i) line += face;
  const QStringList lines{line, line, line, line, line};
  const QStringList chunks = chunkTextForTranslation(lines.join(u'\n'));
  EXPECT_EQ(chunks, (QStringList{lines.mid(0, 4).join(u'\n'), line}));
}

TEST(SplitLineForTranslation, CutsLongLinesAtSentenceEndsAndSpaces) {
  EXPECT_EQ(splitLineForTranslation(run(u'a', 240), {}), QStringList{run(u'a', 240)});
  // Past 240 units: after a sentence end once 80 units are buffered.
  const QString sentence = run(u'a', 79) + u'.';
  const QString line = sentence + u' ' + sentence + u' ' + run(u'b', 100);
  EXPECT_EQ(splitLineForTranslation(line, {}), (QStringList{sentence, sentence, run(u'b', 100)}));
  // A line without sentence ends or spaces stays whole, whatever its length.
  EXPECT_EQ(splitLineForTranslation(run(u'x', 1000), {}), QStringList{run(u'x', 1000)});
}

TEST(SplitLineForTranslation, NeverCutsInsideAProtectedTerm) {
  // The sentence end inside "Acme.Corp" would be due, but the term keeps it together.
  const QString head = run(u'a', 84) + u' ';
  const QString line = head + QStringLiteral("Acme.Corp rest ") + run(u'z', 200);
  const QStringList free = splitLineForTranslation(line, {});
  const QStringList kept = splitLineForTranslation(line, {QStringLiteral("Acme.Corp")});
  EXPECT_EQ(free.first(), head + QStringLiteral("Acme."));
  EXPECT_TRUE(kept.first().startsWith(head + QStringLiteral("Acme.Corp")));
}

}  // namespace
}  // namespace orvane
