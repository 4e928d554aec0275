/*
 * Gives tests file access below one temporary folder, with path() turning relative names into full
 * ones for the other two. Failures are recorded as test failures and not thrown, so the calling
 * test carries on.
 */
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orvane::test {

QString TempDirTest::path(const QString& relative) const {
  EXPECT_TRUE(dir_.isValid()) << qPrintable(dir_.errorString());
  return relative.isEmpty() ? dir_.path() : dir_.filePath(relative);
}

void TempDirTest::writeFile(const QString& relative, const QByteArray& bytes) const {
  const QString target = path(relative);
  // mkpath also succeeds when the folder is already there.
  if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
    ADD_FAILURE() << "cannot create the folder of " << qPrintable(target);
    return;
  }
  QFile file(target);
  // A short write counts as a failure too.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    ADD_FAILURE() << "cannot write " << qPrintable(target) << ": "
                  << qPrintable(file.errorString());
  }
}

QByteArray TempDirTest::readFile(const QString& relative) const {
  const QString target = path(relative);
  QFile file(target);
  if (!file.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "cannot read " << qPrintable(target) << ": " << qPrintable(file.errorString());
    return {};
  }
  return file.readAll();
}

}  // namespace orvane::test
