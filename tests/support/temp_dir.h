#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace orvane::test {

// A fresh real folder per test, removed afterwards.
class TempDirTest : public ::testing::Test {
 protected:
  // The folder itself, or `relative` inside it.
  QString path(const QString& relative = {}) const;
  // Writes `bytes` to `relative`, creating the folders on the way; a failure fails the test.
  void writeFile(const QString& relative, const QByteArray& bytes) const;
  // The bytes of `relative`; a failure fails the test and gives an empty array.
  QByteArray readFile(const QString& relative) const;

 private:
  QTemporaryDir dir_;
};

}  // namespace orvane::test
