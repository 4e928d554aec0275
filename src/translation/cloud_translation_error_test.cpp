/*
 * Checks how a CloudTranslationFailure keeps its three origins apart: a cancellation, an error of
 * the translation itself, and a failure passed on from the cloud client. The first tests build one
 * failure of each origin and compare the text for the user, the text for the log and the typed
 * queries. The last test runs a table of failures through isLasting(), which separates those that
 * stay until something changes from those that pass. Tests that compare user text set the
 * interface language first, because the text depends on it.
 */
#include "translation/cloud_translation_error.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/ui_language.h"

// GoogleTest finds PrintTo by the namespace of the argument's type, and QString lives in the
// global one, so this overload must stay outside orvane to be picked up. It makes a failed
// comparison show readable text.
static void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace orvane {
namespace {

// A skip is silent towards the user just as a cancellation is, yet it must not count as one.
TEST(CloudTranslationFailureTest, OnlyTheCancellationIsOne) {
  EXPECT_TRUE(CloudTranslationFailure::cancelled().isCancelled());
  EXPECT_FALSE(CloudTranslationFailure(CloudTranslationError::skipped).isCancelled());
  EXPECT_FALSE(CloudTranslationFailure(CloudError::http(503)).isCancelled());
}

// An empty string is the sign that there is nothing to show. Offline is the own error that does
// have a sentence.
TEST(CloudTranslationFailureTest, NothingToSayForACancellationOrASkip) {
  const test::UiLanguage english("en-US");
  EXPECT_TRUE(CloudTranslationFailure::cancelled().localizedDescription().isEmpty());
  EXPECT_TRUE(
      CloudTranslationFailure(CloudTranslationError::skipped).localizedDescription().isEmpty());
  EXPECT_EQ(CloudTranslationFailure(CloudTranslationError::offline).localizedDescription(),
            "Offline. Retrying when connected.");
}

// Both texts are compared with those of the wrapped failure, not with literals, so the cloud
// client can change its wording without breaking this test.
TEST(CloudTranslationFailureTest, ACloudFailureSpeaksForItself) {
  const test::UiLanguage english("en-US");
  const CloudFailure failure(CloudError::http(503, "down"));
  EXPECT_EQ(CloudTranslationFailure(failure).localizedDescription(),
            failure.localizedDescription());
  EXPECT_EQ(CloudTranslationFailure(failure).logDescription(), failure.logDescription());
  // The constructor taking a CloudError wraps it in a CloudFailure first, so both ways of building
  // must give equal values. Otherwise cloudFailure() would miss errors passed in directly.
  EXPECT_EQ(CloudTranslationFailure(CloudError::http(503, "down")),
            CloudTranslationFailure(failure));
}

TEST(CloudTranslationFailureTest, LogDescriptions) {
  EXPECT_EQ(CloudTranslationFailure::cancelled().logDescription(), "cancelled");
  EXPECT_EQ(CloudTranslationFailure(CloudTranslationError::skipped).logDescription(), "skipped");
  EXPECT_EQ(CloudTranslationFailure(CloudTranslationError::offline).logDescription(), "offline");
  // The dash closes the line when the http error is made without a second argument.
  EXPECT_EQ(CloudTranslationFailure(CloudError::http(401)).logDescription(), "http 401 -");
}

// The type of the argument picks the overload of is(): one looks at the translation's own error,
// the other at the wrapped cloud failure. A query for the origin that is not held answers false,
// null or nullopt.
TEST(CloudTranslationFailureTest, Queries) {
  const CloudTranslationFailure unauthorized(CloudError::http(401));
  EXPECT_TRUE(unauthorized.is(CloudError::Kind::http));
  EXPECT_FALSE(unauthorized.is(CloudTranslationError::offline));
  // A fatal assertion, because the next line dereferences the pointer.
  ASSERT_NE(unauthorized.cloudError(), nullptr);
  EXPECT_EQ(*unauthorized.cloudError(), CloudError::http(401));
  EXPECT_EQ(unauthorized.translationError(), std::nullopt);

  const CloudTranslationFailure offline(CloudTranslationError::offline);
  EXPECT_TRUE(offline.is(CloudTranslationError::offline));
  EXPECT_FALSE(offline.is(CloudTranslationError::skipped));
  EXPECT_FALSE(offline.is(CloudError::Kind::http));
  EXPECT_EQ(offline.translationError(), CloudTranslationError::offline);
  EXPECT_EQ(offline.cloudFailure(), nullptr);
  // cloudError() goes through cloudFailure(), so it is null whenever that one is.
  EXPECT_EQ(offline.cloudError(), nullptr);

  // A cancellation is a third state, with neither an own error nor a cloud failure in it.
  EXPECT_EQ(CloudTranslationFailure::cancelled().translationError(), std::nullopt);
  EXPECT_EQ(CloudTranslationFailure::cancelled().cloudFailure(), nullptr);
}

// What the session waits out and what makes it translate on the device instead.
TEST(CloudTranslationFailureTest, LastingFailuresAreThoseThatWillNotPassByThemselves) {
  using Transport = platform::TransportError::Kind;
  // Sets the kind alone, so the verdict for these rows comes from the kind and not from other
  // details of the transport error.
  const auto transport = [](Transport kind) {
    platform::TransportError error;
    error.kind = kind;
    return CloudTranslationFailure(CloudFailure(error));
  };
  json::JsonError undecodable;
  undecodable.kind = json::JsonError::Kind::parseFailed;
  files::FileError unwritable;
  unwritable.kind = files::FileError::Kind::writeFailed;
  struct Row {
    const char* name;
    CloudTranslationFailure failure;
    bool lasting;
  };
  // The kind does not settle everything: http 401 lasts, while 503 and 429 pass. The translation's
  // own offline error passes too, although the transport error for a missing network lasts. Rows
  // that give a bare CloudError rely on the converting constructor.
  const Row rows[] = {
      {"cancelled", CloudTranslationFailure::cancelled(), false},
      {"skipped", CloudTranslationFailure(CloudTranslationError::skipped), false},
      {"offline", CloudTranslationFailure(CloudTranslationError::offline), false},
      {"keyring unreadable", CloudError::credentialsUnavailable(false), true},
      {"keyring waiting", CloudError::credentialsUnavailable(true), true},
      {"no account", CloudError::signInRequired(), true},
      {"signed out", CloudError::signedOut(), true},
      {"bad address", CloudError::invalidEndpoint(), true},
      {"not served", CloudError::cloudUnsupported(), true},
      {"refused sign-in", CloudError::http(401), true},
      {"server error", CloudError::http(503), false},
      {"busy", CloudError::http(429), false},
      {"stream error", CloudError::stream(QStringLiteral("overloaded")), false},
      {"bad reply", CloudError::invalidResponse(), false},
      {"cut stream", CloudError::incompleteStream(), false},
      {"unreachable", transport(Transport::cannotConnectToHost), true},
      {"no network", transport(Transport::notConnectedToInternet), true},
      {"no name", transport(Transport::dnsLookupFailed), true},
      {"no TLS", transport(Transport::secureConnectionFailed), true},
      {"unsendable", transport(Transport::badRequest), true},
      {"timed out", transport(Transport::timedOut), false},
      {"connection lost", transport(Transport::networkConnectionLost), false},
      {"other transport", transport(Transport::other), false},
      {"undecodable", CloudTranslationFailure(CloudFailure(undecodable)), false},
      {"session file", CloudTranslationFailure(CloudFailure(unwritable)), true},
  };
  for (const Row& row : rows) {
    // The name goes into the message because one loop checks the whole table and goes on after a
    // mismatch.
    EXPECT_EQ(row.failure.isLasting(), row.lasting) << row.name;
  }
}

}  // namespace
}  // namespace orvane
