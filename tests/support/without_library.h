#pragma once

#include <QString>
#include <expected>
#include <optional>

namespace orvane::test {

// A back-end that opens its library at first use is checked without it by running the current
// test again in a copy of this executable that finds an empty file under the library's soname.

// The folder holding the empty file, in that copy; none in the test run itself.
std::optional<QString> withoutLibraryFolder();

// Runs the current test again without `soname`; its output when it passed, else why not.
std::expected<QString, QString> runCurrentTestWithout(const QString& soname);

}  // namespace orvane::test
