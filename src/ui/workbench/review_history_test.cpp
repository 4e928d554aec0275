/*
 * Checks the stamp rule and the folder scan against real files in a temporary directory. Each scan
 * test lays out its files with write(), runs scanReports() on the directory and compares the items
 * with the expected order. The fixture is built anew for each test, so no files carry over from
 * one to the next.
 */
#include "ui/workbench/review_history.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace orvane {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

class ReviewHistoryTest : public ::testing::Test {
 protected:
  // Creates the parent folders first, since opening a file for writing doesn't make them. A failed
  // ASSERT here leaves only this helper; the calling test runs on.
  void write(const QString& relative) {
    const QString file = dir.path() + QLatin1Char('/') + relative;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("# report\n");
  }

  QTemporaryDir dir;
};

TEST_F(ReviewHistoryTest, TheStampTakesAColonOnlyInASixteenCharacterStem) {
  EXPECT_EQ(reviewStamp(u8("2024-05-01 14-30")), u8("2024-05-01 14:30"));
  EXPECT_EQ(reviewStamp(u8("test")), u8("test"));
  EXPECT_EQ(reviewStamp(QString()), QString());
  EXPECT_EQ(reviewStamp(u8("abcdefghijklmnop")), u8("abcdefghijklm:op")) << "never parsed";
}

TEST_F(ReviewHistoryTest, OneLevelOfCompanyFoldersAndOnlyTheExactSuffix) {
  write(u8("A/2024-05-01 14-30 面试复盘.md"));
  write(u8("A/test 面试复盘.md"));
  write(u8("A/ 面试复盘.md"));
  write(u8("A/2024-05-01 14-30 面试复盘.MD"));
  write(u8("A/2024-05-01 14-30面试复盘.md"));
  write(u8("A/2024-05-01 14-30 面试复盘.txt"));
  write(u8("A/.2024-05-03 10-00 面试复盘.md"));
  write(u8("A/older/2024-05-04 10-00 面试复盘.md"));
  write(u8("2024-05-05 10-00 面试复盘.md"));
  write(u8(".hidden/2024-05-06 10-00 面试复盘.md"));

  const QList<ReviewHistoryItem> items = scanReports(dir.path());
  // Of the ten paths only the first three qualify. Descending text order puts "test" first because
  // "t" sorts above "2", and the bare suffix last because it starts with a space.
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0].stamp, u8("test"));
  EXPECT_EQ(items[1].stamp, u8("2024-05-01 14:30"));
  EXPECT_EQ(items[1].company, u8("A"));
  EXPECT_EQ(items[1].path, dir.path() + u8("/A/2024-05-01 14-30 面试复盘.md"));
  EXPECT_EQ(items[2].stamp, QString()) << "the bare suffix";
}

TEST_F(ReviewHistoryTest, NewestFileNameFirstAcrossCompanies) {
  // Zeta is written before Mid, so the expected Mid, Zeta order must come from the folder listing
  // by name, not from creation order.
  write(u8("Zeta/2024-05-01 18-00 面试复盘.md"));
  write(u8("Alpha/2024-05-02 09-00 面试复盘.md"));
  write(u8("Mid/2024-05-01 18-00 面试复盘.md"));
  const QList<ReviewHistoryItem> items = scanReports(dir.path());
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0].company, u8("Alpha"));
  EXPECT_EQ(items[0].stamp, u8("2024-05-02 09:00"));
  EXPECT_EQ(items[1].company, u8("Mid")) << "same names keep the order found";
  EXPECT_EQ(items[2].company, u8("Zeta"));
}

TEST_F(ReviewHistoryTest, AMissingOrEmptyRootListsNothing) {
  EXPECT_TRUE(scanReports(dir.path()).isEmpty());
  EXPECT_TRUE(scanReports(dir.path() + u8("/none")).isEmpty());
  EXPECT_TRUE(scanReports(QString()).isEmpty());
}

}  // namespace
}  // namespace orvane
