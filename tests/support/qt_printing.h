#pragma once

// Readable gtest messages for Qt strings: gtest would otherwise print their UTF-16 units as bytes.
// gtest finds PrintTo beside the printed type, so it lives in the global namespace with QString.

#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}
