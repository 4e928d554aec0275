/*
 * Runs the engine from mode file to translated text, with real child processes where a test needs
 * them. Most tests write a small mode file into a temporary folder and point the engine at it, so
 * they need no language data. The last two use the installed English-Spanish pair and are skipped
 * without it. Tasks are driven by the fixture's wait, which keeps the Qt event loop turning until
 * an answer arrives.
 */
#include "platform/translation/apertium_translation_engine.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>

#include "support/manual_scheduler_fixture.h"
#include "support/temp_dir.h"

namespace orvane::platform {
namespace {

using namespace std::chrono_literals;
using Kind = TranslationEngineError::Kind;

// The real pipeline answers through the Qt event loop; its time-outs are virtual and never fire.
class ApertiumEngineTest : public test::TempDirTest {
 protected:
  // Gives nullopt when the time runs out, so a result has two layers: the optional says whether an
  // answer came, and the expected inside it says whether the engine succeeded. Tests check the
  // outer layer before they read the inner one.
  template <class T>
  std::optional<T> wait(QCoro::Task<T>&& task) {
    // Real time, unlike the scheduler's, so a pipeline that hangs fails the test and does not
    // block the run.
    QDeadlineTimer deadline(60s);
    while (!task.isReady() && !deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    EXPECT_TRUE(task.isReady()) << "no answer from apertium";
    // The EXPECT above records the failure but does not leave the function, and an ASSERT cannot
    // be used where a value is returned.
    if (!task.isReady()) return std::nullopt;
    return test::runUntilDone(task, scheduler);
  }

  // Uses the default options and so looks in the system's modes folder, not in the temporary one.
  bool hasEnglishSpanish() {
    return ApertiumTranslationEngine(scheduler).installedModeFile("en-US", "es-ES").has_value();
  }

  // A fixture member outlives the engines and sessions local to a test body, as it must, because
  // they hold a reference to it.
  ManualScheduler scheduler;
};

TEST_F(ApertiumEngineTest, PairsAreInstalledSupportedOrUnsupported) {
  // An empty modes folder: nothing installed, the Debian pairs supported.
  ApertiumTranslationEngine empty(scheduler, {.modeFolders = {path()}});
  EXPECT_EQ(empty.pairStatus("en-US", "es-ES"), LanguagePairStatus::supported);
  EXPECT_EQ(empty.pairStatus("fr-FR", "es-ES"), LanguagePairStatus::supported);
  EXPECT_EQ(empty.pairStatus("en-US", "de-DE"), LanguagePairStatus::unsupported);
  EXPECT_EQ(empty.pairStatus("ja-JP", "en-US"), LanguagePairStatus::unsupported);
  EXPECT_EQ(empty.pairStatus("en-US", "zh-CN"), LanguagePairStatus::unsupported);
  EXPECT_EQ(empty.pairStatus("ko-KR", "en-US"), LanguagePairStatus::unsupported);
  EXPECT_EQ(empty.installHint("es-ES", "en-US"), QStringLiteral("apertium-eng-spa"));

  // A mode file, under either name, makes the pair installed.
  writeFile("fr-es.mode", "cat\n");
  // "fr-es" is the second name tried for this pair, after "fra-spa". The same engine object sees
  // the new file, which shows that the earlier "supported" was not remembered.
  EXPECT_EQ(empty.pairStatus("fr-FR", "es-ES"), LanguagePairStatus::installed);
  auto availability = empty.makeAvailability(std::nullopt);
  const auto status = wait(availability->status("fr-FR", "es-ES"));
  ASSERT_TRUE(status && status->has_value());
  EXPECT_EQ(status->value(), LanguagePairStatus::installed);
}

TEST_F(ApertiumEngineTest, CapabilitiesFollowWhatIsInstalled) {
  ApertiumTranslationEngine missing(
      scheduler,
      {.modeFolders = {path()}, .replyTimeout = 10s, .probeProgram = "no-such-apertium-program"});
  EXPECT_FALSE(missing.capabilities().liveTranslation);
  ApertiumTranslationEngine engine(scheduler);
  // Compared with a search made here, so the test passes on machines with and without the program.
  EXPECT_EQ(engine.capabilities().liveTranslation,
            !QStandardPaths::findExecutable("lt-proc").isEmpty());
  EXPECT_FALSE(engine.capabilities().strategies);
  EXPECT_TRUE(engine.capabilities().keepsMarkedSpans);
}

TEST_F(ApertiumEngineTest, AMissingPackIsNamedWhenPreparing) {
  ApertiumTranslationEngine empty(scheduler, {.modeFolders = {path()}});
  // Making the session works without the pack; the error belongs to the preparation below.
  auto session = empty.makeSession("en-US", "es-ES", std::nullopt);
  const auto prepared = wait(session->prepareTranslation());
  ASSERT_TRUE(prepared);
  ASSERT_FALSE(prepared->has_value());
  EXPECT_EQ(prepared->error().kind, Kind::notInstalled);
  EXPECT_EQ(prepared->error().packageHint, QStringLiteral("apertium-eng-spa"));
  EXPECT_FALSE(session->isReady());
}

TEST_F(ApertiumEngineTest, AModeThatNeedsAShellIsNeverRun) {
  const QString marker = path("ran");
  // The semicolon makes the parser refuse the whole line before any stage is spawned. Had a shell
  // run it, "touch" would have left the marker file behind.
  writeFile("eng-spa.mode", ("touch " + marker + "; cat").toUtf8());
  ApertiumTranslationEngine engine(scheduler, {.modeFolders = {path()}});
  auto session = engine.makeSession("en-US", "es-ES", std::nullopt);
  const auto translated = wait(session->translate({"Hello", {}}));
  ASSERT_TRUE(translated);
  ASSERT_FALSE(translated->has_value());
  EXPECT_EQ(translated->error().kind, Kind::failed);
  EXPECT_FALSE(QFile::exists(marker));
}

// A stand-in pipeline (sed copies the request back) shows the request and reply framing
// without Apertium's language data.
TEST_F(ApertiumEngineTest, RequestsAndRepliesAreFramedByNulls) {
  // The substitution replaces nothing, so text passes unchanged. The engine adds "-z", which makes
  // sed take nulls as its line ends: each request is one record, answered with a null of its own.
  // "-u" has sed flush each answer at once.
  writeFile("eng-spa.mode", "sed -u s/^//");
  ApertiumTranslationEngine engine(scheduler, {.modeFolders = {path()}});
  auto session = engine.makeSession("en-US", "es-ES", std::nullopt);
  const MarkedText text{"a [b] $c\nline two", {{0, 1}}};
  // Several requests in flight on the one pipeline come back in order.
  auto first = session->translate(text);
  // Sent before the first reply has been waited for, so both requests share the pipeline at the
  // same time. A mix-up in the order would swap the two texts compared below.
  auto second = session->translate({"second", {}});
  EXPECT_EQ(wait(std::move(first)), (std::expected<QString, TranslationEngineError>(text.text)));
  EXPECT_EQ(wait(std::move(second)),
            (std::expected<QString, TranslationEngineError>(QStringLiteral("second"))));
  EXPECT_TRUE(session->isReady());
  session->cancel();
  // The pipeline is still running at this point; the session's own flag is what refuses the text.
  const auto cancelled = wait(session->translate({"x", {}}));
  EXPECT_EQ(cancelled->error().kind, Kind::alreadyCancelled);
}

TEST_F(ApertiumEngineTest, APipelineThatDiesFailsItsRequestAndStartsAgain) {
  // The request is longer than one byte, so the program is gone before a whole reply can come
  // back.
  writeFile("eng-spa.mode", "head -c 1");  // reads one byte, then exits
  ApertiumTranslationEngine engine(scheduler, {.modeFolders = {path()}});
  auto session = engine.makeSession("en-US", "es-ES", std::nullopt);
  const auto failed = wait(session->translate({"Hello", {}}));
  ASSERT_TRUE(failed);
  ASSERT_FALSE(failed->has_value());
  EXPECT_EQ(failed->error().kind, Kind::failed);
  // Uses the same session, whose translate prepares again and so restarts the dead pipeline.
  const auto again = wait(session->translate({"Hello", {}}));
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->has_value());  // the same stand-in dies again, but was started again
}

TEST_F(ApertiumEngineTest, EnglishToSpanishWithApertium) {
  if (!hasEnglishSpanish()) GTEST_SKIP() << "apertium-eng-spa is not installed";
  ApertiumTranslationEngine engine(scheduler);
  auto session = engine.makeSession("en-US", "es-ES", std::nullopt);
  // A time-out here makes value() throw, which also ends the test.
  ASSERT_TRUE(wait(session->prepareTranslation()).value().has_value());

  const auto greeting = wait(session->translate({"Good morning, how are you?", {}}));
  ASSERT_TRUE(greeting && greeting->has_value());
  EXPECT_TRUE(greeting->value().startsWith(QStringLiteral("Buenos días")))
      << greeting->value().toStdString();

  // Unprotected, the name is taken for a word; protected, it comes back as it was.
  const auto loose = wait(session->translate({"Meet Acme today.", {}}));
  ASSERT_TRUE(loose && loose->has_value());
  EXPECT_FALSE(loose->value().contains(QStringLiteral("Acme "))) << loose->value().toStdString();
  // Offsets 5 to 9 cover "Acme" alone; the spaces around it are ordinary text and must survive as
  // well.
  const auto kept = wait(session->translate({"Meet Acme today.", {{5, 9}}}));
  ASSERT_TRUE(kept && kept->has_value());
  EXPECT_TRUE(kept->value().contains(QStringLiteral(" Acme "))) << kept->value().toStdString();
  EXPECT_TRUE(kept->value().endsWith(QStringLiteral("hoy."))) << kept->value().toStdString();

  // Characters special to Apertium pass safely, and the pipeline keeps working afterwards.
  const auto special = wait(session->translate({"The price is $5 [approx] {a} <b> @c\\d", {}}));
  ASSERT_TRUE(special && special->has_value());
  // The pieces are looked for one by one because the words between them may be translated or
  // moved. The braces are separate for that reason: the "a" inside them is a word to the engine.
  for (const char* piece : {"$5", "[approx]", "{", "}", "<b>", "@c\\d"}) {
    EXPECT_TRUE(special->value().contains(QString::fromUtf8(piece)))
        << special->value().toStdString();
  }
  // A special character that broke the framing could leave this request with a wrong or late
  // reply, so a plain sentence is sent last.
  const auto after = wait(session->translate({"Thank you.", {}}));
  ASSERT_TRUE(after && after->has_value());
  EXPECT_EQ(after->value(), QStringLiteral("Gracias."));
}

// A user's locale that this system does not have must not stop translation.
TEST_F(ApertiumEngineTest, TranslatesUnderALocaleTheSystemLacks) {
  if (!hasEnglishSpanish()) GTEST_SKIP() << "apertium-eng-spa is not installed";
  // A null result means that the variable was not set, which differs from set but empty; the
  // restore below relies on this.
  const QByteArray saved = qgetenv("LC_ALL");
  // Has to come before the preparation, since child processes take over the environment as it is
  // when they start.
  qputenv("LC_ALL", "xx_XX.UTF-8");
  ApertiumTranslationEngine engine(scheduler);
  auto session = engine.makeSession("en-US", "es-ES", std::nullopt);
  const auto prepared = wait(session->prepareTranslation());
  const auto reply = wait(session->translate({"Thank you.", {}}));
  // Restored before the assertions, because a failed ASSERT leaves the function at once and would
  // pass the false locale on to later tests.
  if (saved.isNull()) {
    qunsetenv("LC_ALL");
  } else {
    qputenv("LC_ALL", saved);
  }
  ASSERT_TRUE(prepared && prepared->has_value());
  ASSERT_TRUE(reply && reply->has_value());
  EXPECT_EQ(reply->value(), QStringLiteral("Gracias."));
}

}  // namespace
}  // namespace orvane::platform
