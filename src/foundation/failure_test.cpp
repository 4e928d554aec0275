/*
 * Tests the failure wrapper through three small types: one that leaves all wording to its errors,
 * one that words some cases itself, and one that holds the other two as its errors. Together they
 * cover both ways an error can supply its text, a member or a free function, and the path through
 * nested failures. Cancellation is checked at both levels, because a wrapped one must still count
 * as a cancellation.
 */
#include "foundation/failure.h"

#include <gtest/gtest.h>

#include <ostream>
#include <variant>

// Stands in the global namespace beside QString, where GoogleTest finds it by argument-dependent
// lookup, so a failed comparison prints readable text.
static void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace orvane {
namespace {

// Worded by a free function beside the type.
enum class DiskError { full, readOnly };

// An enum has no members, so describeError() takes its second branch and finds this function
// through the argument's namespace.
QString localizedDescription(DiskError error) {
  return error == DiskError::full ? QStringLiteral("The disk is full.")
                                  : QStringLiteral("The disk is read-only.");
}

// Worded by its own member.
struct NetworkError {
  int status = 0;
  QString localizedDescription() const { return QStringLiteral("HTTP %1").arg(status); }
  bool operator==(const NetworkError&) const = default;
};

// Without words of its own: a failure that holds it words it.
struct EngineError {
  QString detail;
  bool operator==(const EngineError&) const = default;
};

// Every error in its own words; a cancellation says nothing.
class PlainFailure : public Failure<PlainFailure, DiskError, NetworkError> {
 public:
  using Failure::Failure;
};

// Words its cancellation and the engine's error, leaves the rest to their own words.
class WordedFailure : public Failure<WordedFailure, DiskError, EngineError> {
 public:
  using Failure::Failure;
  // Hides the base version, which would give an empty text for a cancellation. The two lambdas
  // become one overload set; a DiskError fits neither, so describe() falls back to the error's own
  // words.
  QString localizedDescription() const {
    return describe([](const Cancellation&) { return QStringLiteral("Stopped."); },
                    [](const EngineError& error) { return "Engine failed: " + error.detail; });
  }
};

// Passes the failures of its two parts on as they gave them.
class CompoundFailure : public Failure<CompoundFailure, PlainFailure, WordedFailure> {
 public:
  using Failure::Failure;
};

TEST(FailureTest, CancelledIsACancellation) {
  EXPECT_TRUE(PlainFailure::cancelled().isCancelled());
  EXPECT_TRUE(PlainFailure(PlainFailure::Cancellation{}).isCancelled());
  EXPECT_TRUE(
      std::holds_alternative<PlainFailure::Cancellation>(PlainFailure::cancelled().value()));
  EXPECT_FALSE(PlainFailure(DiskError::full).isCancelled());
  EXPECT_FALSE(PlainFailure(NetworkError{404}).isCancelled());
}

TEST(FailureTest, HoldsTheErrorItWasGiven) {
  const NetworkError error{503};
  // The error arrives as a const lvalue. The constructor compares types without const and
  // reference, so it is accepted and copied.
  const PlainFailure failure(error);
  ASSERT_NE(failure.as<NetworkError>(), nullptr);
  EXPECT_EQ(*failure.as<NetworkError>(), error);
  EXPECT_EQ(failure.as<DiskError>(), nullptr);
  EXPECT_EQ(failure.as<PlainFailure::Cancellation>(), nullptr);
  EXPECT_EQ(std::get<NetworkError>(failure.value()), error);
}

TEST(FailureTest, EqualInTheKindAndTheError) {
  EXPECT_EQ(PlainFailure::cancelled(), PlainFailure::cancelled());
  EXPECT_EQ(PlainFailure(DiskError::full), PlainFailure(DiskError::full));
  EXPECT_NE(PlainFailure(DiskError::full), PlainFailure(DiskError::readOnly));
  EXPECT_NE(PlainFailure(NetworkError{500}), PlainFailure(NetworkError{502}));
  // Different alternatives are unequal whatever they hold; the content is compared only when the
  // alternative is the same.
  EXPECT_NE(PlainFailure(DiskError::full), PlainFailure::cancelled());
  EXPECT_NE(PlainFailure(NetworkError{500}), PlainFailure(DiskError::full));
}

TEST(FailureTest, ErrorsDescribeThemselves) {
  EXPECT_EQ(PlainFailure(DiskError::full).localizedDescription(), "The disk is full.");
  EXPECT_EQ(PlainFailure(DiskError::readOnly).localizedDescription(), "The disk is read-only.");
  EXPECT_EQ(PlainFailure(NetworkError{401}).localizedDescription(), "HTTP 401");
}

TEST(FailureTest, ACancellationSaysNothingUnlessTheTypeWordsIt) {
  EXPECT_TRUE(PlainFailure::cancelled().localizedDescription().isEmpty());
  EXPECT_EQ(WordedFailure::cancelled().localizedDescription(), "Stopped.");
}

TEST(FailureTest, TheTypesWordsComeBeforeTheErrorsOwn) {
  // EngineError has no localizedDescription() of either kind, so its text can only come from the
  // lambda in WordedFailure.
  EXPECT_EQ(WordedFailure(EngineError{"no model"}).localizedDescription(),
            "Engine failed: no model");
  EXPECT_EQ(WordedFailure(DiskError::full).localizedDescription(), "The disk is full.");
}

TEST(FailureTest, AWrappedCancellationStaysACancellation) {
  // The outer value here is a PlainFailure, not the outer Cancellation, so isCancelled() has to
  // ask the held failure.
  EXPECT_TRUE(CompoundFailure(PlainFailure::cancelled()).isCancelled());
  EXPECT_TRUE(CompoundFailure(WordedFailure::cancelled()).isCancelled());
  EXPECT_TRUE(CompoundFailure::cancelled().isCancelled());
  EXPECT_FALSE(CompoundFailure(PlainFailure(DiskError::full)).isCancelled());
  EXPECT_FALSE(CompoundFailure(WordedFailure(EngineError{"x"})).isCancelled());
}

TEST(FailureTest, AWrappedFailureKeepsItsWords) {
  // CompoundFailure adds no words, so the text comes from the member of the held WordedFailure,
  // including its wording for a cancellation.
  EXPECT_EQ(CompoundFailure(WordedFailure::cancelled()).localizedDescription(), "Stopped.");
  EXPECT_EQ(CompoundFailure(WordedFailure(EngineError{"broke"})).localizedDescription(),
            "Engine failed: broke");
  EXPECT_EQ(CompoundFailure(PlainFailure(NetworkError{500})).localizedDescription(), "HTTP 500");
  const CompoundFailure wrapped(WordedFailure(DiskError::readOnly));
  // as() looks one level deep: it yields the wrapped WordedFailure, and the DiskError has to be
  // asked for from that one.
  ASSERT_NE(wrapped.as<WordedFailure>(), nullptr);
  EXPECT_EQ(*wrapped.as<WordedFailure>(), WordedFailure(DiskError::readOnly));
  EXPECT_EQ(wrapped.as<PlainFailure>(), nullptr);
}

}  // namespace
}  // namespace orvane
