/*
 * Runs the loader on the system's C and maths libraries, and on a library and a function that do
 * not exist. One function list is expanded twice, into the pointers of Table and into the lookups
 * of listed(), so the two cannot drift apart. listedWithAMissingOne() adds a lookup that fails
 * after those succeed, and LoadedFunctions is tried with both outcomes.
 */
#include "foundation/shared_libraries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

// Declared only, as a header would declare a function the installed library lacks.
extern "C" double orvane_no_such_function(double);

namespace orvane {
namespace {

// A back-end's table as the back-ends write it: a pointer per function of a list.
#define ORVANE_TEST_FUNCTIONS(X) \
  X(cos)                         \
  X(strlen)
struct Table {
#define ORVANE_TEST_POINTER(name) decltype(&::name) name = nullptr;
  ORVANE_TEST_FUNCTIONS(ORVANE_TEST_POINTER)
#undef ORVANE_TEST_POINTER
  decltype(&::orvane_no_such_function) orvane_no_such_function = nullptr;
};

std::expected<Table, SharedLibraryError> listed(const SharedLibraries& libraries) {
  Table table;
// The expansion hides a return on failure, so it only fits a function whose result can hold a
// SharedLibraryError.
#define ORVANE_TEST_FIND(name) ORVANE_FIND_FUNCTION(libraries, table, name)
  ORVANE_TEST_FUNCTIONS(ORVANE_TEST_FIND)
#undef ORVANE_TEST_FIND
  return table;
}

// The list with one function no library has, after those it has.
std::expected<Table, SharedLibraryError> listedWithAMissingOne(const SharedLibraries& libraries) {
  auto table = listed(libraries);
  if (!table) return table;
  // The function appears only inside decltype and as a string, so the program links without a
  // definition of it.
  ORVANE_FIND_FUNCTION(libraries, *table, orvane_no_such_function)
  return table;
}

TEST(SharedLibraries, FindsAFunctionInAnyOfTheLibrariesAndCallsIt) {
  const auto libraries = SharedLibraries::open({"libc.so.6", "libm.so.6"});
  ASSERT_TRUE(libraries.has_value()) << libraries.error().message().toStdString();
  // Only libm has it, and it is the second one.
  const auto cosine = libraries->find<double (*)(double)>("cos");
  ASSERT_TRUE(cosine.has_value()) << cosine.error().message().toStdString();
  EXPECT_DOUBLE_EQ((*cosine)(0.0), 1.0);
  // find() merely casts the address to the type given, so a type written by hand must match the
  // real signature.
  const auto length = libraries->find<size_t (*)(const char*)>("strlen");
  ASSERT_TRUE(length.has_value());
  EXPECT_EQ((*length)("four"), 4u);
}

TEST(SharedLibraries, AMissingLibraryOrSymbolIsNamedWithTheLoadersWords) {
  // libm opens first, so the error has to name the second entry rather than the first.
  const auto missing = SharedLibraries::open({"libm.so.6", "liborvane-missing.so.0"});
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().name, QStringLiteral("liborvane-missing.so.0"));
  EXPECT_TRUE(missing.error().systemMessage.contains(QStringLiteral("liborvane-missing.so.0")))
      << missing.error().systemMessage.toStdString();
  // The loader's text already holds the name, so message() returns it without a prefix.
  EXPECT_EQ(missing.error().message(), missing.error().systemMessage);

  const auto libraries = SharedLibraries::open({"libm.so.6"});
  ASSERT_TRUE(libraries.has_value());
  const auto symbol = libraries->find("orvane_no_such_function");
  ASSERT_FALSE(symbol.has_value());
  EXPECT_EQ(symbol.error().name, QStringLiteral("orvane_no_such_function"));
  EXPECT_TRUE(symbol.error().systemMessage.contains(QStringLiteral("orvane_no_such_function")))
      << symbol.error().systemMessage.toStdString();
  // A failure leaves the libraries usable.
  EXPECT_TRUE(libraries->find("sqrt").has_value());
}

TEST(LoadedFunctions, AListIsFoundWholeOrItsFirstMissingFunctionIsTheAnswerForTheRun) {
  const auto libraries = SharedLibraries::open({"libc.so.6", "libm.so.6"});
  ASSERT_TRUE(libraries.has_value());
  const LoadedFunctions<Table, SharedLibraryError> found(listed(*libraries));
  const auto table = found.load();
  ASSERT_TRUE(table.has_value()) << table.error().message().toStdString();
  EXPECT_DOUBLE_EQ((*table)->cos(0.0), 1.0);
  EXPECT_EQ(found.api().strlen("three"), 5u);

  // The lookups ran before the constructor; load() only hands back the stored answer, so both
  // rounds below see the same error.
  const LoadedFunctions<Table, SharedLibraryError> missing(listedWithAMissingOne(*libraries));
  for (int call = 0; call < 2; ++call) {
    const auto again = missing.load();
    ASSERT_FALSE(again.has_value());
    EXPECT_EQ(again.error().name, QStringLiteral("orvane_no_such_function"));
  }
}

TEST(SharedLibraryError, MessageNamesWhatTheLoaderDidNot) {
  const struct {
    SharedLibraryError error;
    const char* message;
  } cases[] = {
      {{QStringLiteral("f"), QStringLiteral("libx.so.1: undefined symbol: f")},
       "libx.so.1: undefined symbol: f"},
      {{QStringLiteral("libx.so.1"), QStringLiteral("out of memory")}, "libx.so.1: out of memory"},
      {{QStringLiteral("f"), QString()}, "f"},
  };
  // In the second case "out of memory" lacks the name, so "libx.so.1: " goes in front; in the
  // third there is no text and the name stands alone.
  for (const auto& c : cases) {
    EXPECT_EQ(c.error.message(), QString::fromLatin1(c.message));
  }
}

}  // namespace
}  // namespace orvane
