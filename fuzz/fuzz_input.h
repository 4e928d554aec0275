#pragma once

// Helpers shared by the fuzz targets: the fuzzer's bytes as the types the readers take, the
// slices a stream reader is fed in, and a private file for readers that take a path.

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace orvane::fuzz {

inline QByteArray bytesOf(const std::uint8_t* data, std::size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

inline QString textOf(const std::uint8_t* data, std::size_t size) {
  return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The input cut into pieces of varying length, the lengths drawn from the bytes themselves, so
// that every split of a line or a UTF-8 sequence across two reads is reached.
inline QList<QByteArrayView> slicesOf(QByteArrayView bytes) {
  QList<QByteArrayView> slices;
  qsizetype at = 0;
  while (at < bytes.size()) {
    const auto length =
        qMin<qsizetype>(1 + static_cast<unsigned char>(bytes[at]) % 61, bytes.size() - at);
    slices.append(bytes.sliced(at, length));
    at += length;
  }
  return slices;
}

// A path in a folder of this process, rewritten with each input; in memory where the system
// offers it, so that a busy disk does not pass for a slow reader.
inline QString fileWith(const QByteArray& bytes, const QString& name) {
  static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                  ? QStringLiteral("/dev/shm/orvane-fuzz-XXXXXX")
                                  : QDir::tempPath() + QStringLiteral("/orvane-fuzz-XXXXXX"));
  const QString path = QDir(folder.path()).filePath(name);
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
  return path;
}

}  // namespace orvane::fuzz
