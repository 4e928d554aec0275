// The phrase table against OpenCC: every Simplified piece of the source code must come out of
// convertToTraditionalChinese as OpenCC's Taiwan conversion writes it, with the reviewed words in
// their reviewed form, except where a person has reviewed the whole row. A text added without its
// table row fails here; run the zh_hant_table tool.

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>
#include <utility>

#include "foundation/text.h"
#include "han_literals.h"
#include "model/text/traditional_chinese.h"
#include "model/text/zh_hant_table.h"
#include "simplified_pieces.h"

namespace orvane::zh_hant_tool {
namespace {

class ZhHantOracleTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto s2twp = OpenccConverter::open("s2twp.json");
    auto s2t = OpenccConverter::open("s2t.json");
    auto t2s = OpenccConverter::open("t2s.json");
    ASSERT_TRUE(s2twp) << qPrintable(s2twp.error());
    ASSERT_TRUE(s2t && t2s);
    s2twp_ = new OpenccConverter(*s2twp);
    const auto literals = hanLiteralsInTree(QStringLiteral(ORVANE_SOURCE_DIR "/src"));
    ASSERT_TRUE(literals) << qPrintable(literals.error());
    pieces_ = new std::vector<SourceLiteral>(SimplifiedPieceFilter(*s2t, *t2s).pieces(*literals));
  }
  static void TearDownTestSuite() {
    delete s2twp_;
    delete pieces_;
    s2twp_ = nullptr;
    pieces_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(s2twp_ && pieces_); }

  static const ZhHantTable& table() { return builtInZhHantTable(); }
  static QString expected(const QString& simplified) {
    static const ZhHantReviewedWords words(table().rows);
    return convertKeepingReviewedWords(simplified, words, *s2twp_);
  }

  static inline OpenccConverter* s2twp_ = nullptr;
  static inline std::vector<SourceLiteral>* pieces_ = nullptr;
};

TEST_F(ZhHantOracleTest, TableParsesCleanly) {
  EXPECT_TRUE(table().errors.isEmpty()) << qPrintable(table().errors.join(u'\n'));
  EXPECT_FALSE(table().rows.empty());
}

TEST_F(ZhHantOracleTest, NoRowMapsAKeyToItselfOrContradictsAnother) {
  QHash<QString, QString> seen;
  for (const ZhHantRow& row : table().rows) {
    EXPECT_NE(row.simplified, row.traditional) << qPrintable(row.simplified);
    const QString key = text::nfc(row.simplified);
    if (seen.contains(key)) {
      EXPECT_EQ(seen.value(key), row.traditional) << "key given twice: " << qPrintable(key);
    }
    seen.insert(key, row.traditional);
  }
}

TEST_F(ZhHantOracleTest, UnreviewedRowsAreOpenccConversions) {
  for (const ZhHantRow& row : table().rows) {
    if (row.reviewed) continue;
    EXPECT_EQ(row.traditional, expected(row.simplified))
        << "row " << qPrintable(row.simplified)
        << " differs from OpenCC with the reviewed words; mark it \"reviewed\" if that is meant";
  }
}

TEST_F(ZhHantOracleTest, ReviewedRowsConvertToTheirReviewedForm) {
  for (const ZhHantRow& row : table().rows) {
    if (!row.reviewed) continue;
    EXPECT_EQ(convertToTraditionalChinese(row.simplified), row.traditional);
  }
}

// A reviewed row may give a reviewed word another sense (退出 as 登出), but never the converter's
// own form of it (轉寫 where 转写 reads 轉錄): that is the form the word was reviewed to replace.
TEST_F(ZhHantOracleTest, ReviewedRowsNeverGiveAReviewedWordInTheConvertersForm) {
  static const ZhHantReviewedWords words(table().rows);
  for (const ZhHantRow& row : table().rows) {
    if (!row.reviewed) continue;
    QHash<QString, std::pair<QString, qsizetype>> uses;  // word -> reviewed form, uses
    for (const ZhHantReviewedWords::Piece& piece : words.split(row.simplified, row.simplified)) {
      if (piece.reviewed) {
        auto& use = uses[piece.simplified];
        use.first = *piece.reviewed;
        ++use.second;
      }
    }
    for (auto use = uses.cbegin(); use != uses.cend(); ++use) {
      const auto& [reviewed, count] = use.value();
      const QString converters = s2twp_->convert(use.key());
      if (converters == reviewed || row.traditional.count(reviewed) >= count) continue;
      EXPECT_FALSE(row.traditional.contains(converters))
          << "row " << qPrintable(row.simplified) << " gives " << qPrintable(converters)
          << " where the reviewed word " << qPrintable(use.key()) << " reads "
          << qPrintable(reviewed);
    }
  }
}

TEST_F(ZhHantOracleTest, TheSourceTreeIsScanned) {
  // A known piece must be found, or an extractor fault would pass everything below.
  const bool found = std::any_of(pieces_->begin(), pieces_->end(), [](const SourceLiteral& p) {
    return p.text == QStringLiteral("没考过 / 不确定");
  });
  EXPECT_TRUE(found);
  EXPECT_GT(pieces_->size(), 10u);
}

TEST_F(ZhHantOracleTest, EverySimplifiedPieceConvertsAsOpenccDoes) {
  QSet<QString> reviewed;
  for (const ZhHantRow& row : table().rows) {
    if (row.reviewed) reviewed.insert(text::nfc(row.simplified));
  }
  int missing = 0;
  for (const SourceLiteral& piece : *pieces_) {
    if (reviewed.contains(text::nfc(piece.text))) continue;
    const QString wanted = expected(piece.text);
    const QString actual = convertToTraditionalChinese(piece.text);
    if (actual != wanted) {
      ++missing;
      ADD_FAILURE() << qPrintable(piece.file) << ":" << piece.line << ": " << qPrintable(piece.text)
                    << "\n  table gives:  " << qPrintable(actual)
                    << "\n  OpenCC gives: " << qPrintable(wanted);
    }
  }
  EXPECT_EQ(missing, 0) << "run the zh_hant_table tool to propose the missing rows";
}

}  // namespace
}  // namespace orvane::zh_hant_tool
