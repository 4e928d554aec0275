#pragma once

// Readable failure messages for Qt strings in this library's tests.

#include <QString>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
