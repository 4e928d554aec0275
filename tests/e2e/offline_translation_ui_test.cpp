// Translation in the real application with no cloud service reachable: a first launch translates
// on the device from the first caption, and a stored cloud tier falls back to the device, says
// so once and never shows a failure where the translation belongs.

#include <gtest/gtest.h>

#include <QAbstractButton>

#include "app/application.h"
#include "e2e/app_ui_fixture.h"
#include "e2e/heard_lines.h"
#include "e2e/returning_user_settings.h"
#include "model/text/ui_text_capture.h"
#include "session/translation_session_store.h"
#include "support/qt_printing.h"
#include "ui/notch/turn_transcript_text.h"

namespace orvane::test {
namespace {

class OfflineTranslationUiTest : public ApplicationUiTest {
 protected:
  void SetUp() override {
    ApplicationUiTest::SetUp();
    if (IsSkipped()) return;
    // Nothing listens on this loopback port: every cloud call fails to connect.
    qputenv("ORVANE_API_URL", QByteArrayLiteral("http://127.0.0.1:9/"));
  }

  // The translation columns the caption board shows, with their text.
  QStringList shownTranslations() const {
    QStringList texts;
    QWidget* feed = find(QStringLiteral("orvane.captionFeed.scrollArea"));
    if (feed == nullptr) return texts;
    // The column widget has no meta-object of its own: found by its C++ type.
    for (QWidget* child : feed->findChildren<QWidget*>()) {
      auto* column = dynamic_cast<TurnTranscriptText*>(child);
      if (column != nullptr && column->isVisible() &&
          column->model().column() == TurnTranscriptModel::Column::translation) {
        texts.append(column->model().shownText());
      }
    }
    return texts;
  }

  // Speaks into the sound server until a final caption holds the on-device Spanish of what the
  // session heard; that caption.
  ::testing::AssertionResult speakAndWaitForSpanish(TranslationSessionStore& session,
                                                    std::optional<CaptionLine>* translated) {
    const qsizetype before = heardLines(session).size();
    if (!speak(QStringLiteral("my name is john"))) {
      return ::testing::AssertionFailure() << "could not play the speech";
    }
    const auto newLine = [&]() -> std::optional<CaptionLine> {
      const QList<CaptionLine> heard = heardLines(session);
      for (qsizetype i = before; i < heard.size(); ++i) {
        if (isTranslatedOnTheDevice(heard[i])) return heard[i];
      }
      return std::nullopt;
    };
    if (waitUntil([&] { return newLine().has_value(); }, kCaptionTimeout)) {
      *translated = newLine();
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "no Spanish caption; last line: "
           << (session.lines().isEmpty()
                   ? std::string()
                   : (session.lines().last().sourceText + QStringLiteral(" => ") +
                      session.lines().last().translatedText)
                         .toStdString())
           << " / status: " << session.statusMessage().toStdString();
  }

  // Opens the captions page unless it shows already.
  QWidget* captionsPage() {
    if (QWidget* feed = find(QStringLiteral("orvane.captionFeed.scrollArea"))) return feed;
    return openCaptionsPage();
  }

  // The board shows the translation of `translated`, and nothing but translations.
  void expectOnlyTranslationsOnTheBoard(TranslationSessionStore& session,
                                        const CaptionLine& translated) {
    ASSERT_NE(captionsPage(), nullptr);
    ASSERT_TRUE(waitUntil(
        [&] { return shownTranslations().join(u' ').contains(translated.translation().trimmed()); },
        kWindowTimeout))
        << translated.translation().toStdString() << " not in "
        << shownTranslations().join(QStringLiteral(" | ")).toStdString();
    for (const QString& text : shownTranslations()) {
      EXPECT_FALSE(text.contains(QLatin1String("server"))) << text.toStdString();
      EXPECT_FALSE(text.contains(QLatin1String("keyring"))) << text.toStdString();
    }
    for (const CaptionLine& line : session.lines()) {
      EXPECT_NE(line.translationState, CaptionLine::TranslationState::notice)
          << line.translatedText.toStdString();
    }
  }
};

// The new user: a fresh home, the guide left with its defaults (English to Spanish, the
// Apertium pair installed), no cloud. The first launch stores the on-device tier, so the first
// caption is Spanish and the badge names that tier.
TEST_F(OfflineTranslationUiTest, AFreshHomeTranslatesTheFirstCaptionOnTheDevice) {
  Application& application = launch();
  TranslationSessionStore& session = application.session();
  ASSERT_EQ(session.targetLanguage().id, "es-ES");
  EXPECT_EQ(session.translationTier(), TranslationTier::ultra);
  EXPECT_EQ(session.modeSummaryText(), "On-Device Mode · Ultra");

  auto* skip = waitForWidget<QAbstractButton>(QStringLiteral("orvane.onboarding.skip"));
  ASSERT_NE(skip, nullptr);
  QWidget* panel = skip->window();
  click(skip);
  ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("orvane.onboarding")) == nullptr; },
                        kWindowTimeout));
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  click(start);
  ASSERT_TRUE(waitUntil([&] { return session.isRunning() && isRecording(); }, kSessionTimeout))
      << session.statusMessage().toStdString();
  ASSERT_TRUE(waitUntilListening()) << app().session().statusMessage().toStdString();

  std::optional<CaptionLine> translated;
  ASSERT_TRUE(speakAndWaitForSpanish(session, &translated));
  expectOnlyTranslationsOnTheBoard(session, *translated);
  EXPECT_EQ(session.cloudTranslationSetAside(), std::nullopt) << "the cloud was never asked";
  auto* badge = find<QAbstractButton>(QStringLiteral("orvane.stageHeader.mode"));
  ASSERT_NE(badge, nullptr) << "the caption board names the tier";
  EXPECT_EQ(badge->accessibleDescription(), "On-Device Mode · Ultra");
  settle(std::chrono::milliseconds(1000));
  grab(panel, QStringLiteral("app-offline-first-launch-captions"));
}

// A user whose stored tier is a cloud tier, with no cloud reachable: the first line goes to the
// device after the cloud fails for good, the status says why and where the account is, once,
// and the badge names the on-device tier.
TEST_F(OfflineTranslationUiTest, AStoredCloudTierFallsBackToTheDeviceAndSaysSo) {
  QJsonObject settings = returningUserSettings();
  settings.insert(QStringLiteral("translationTier"), QStringLiteral("high"));
  writeSettings(settings);
  Application& application = launch();
  TranslationSessionStore& session = application.session();
  ASSERT_EQ(session.translationTier(), TranslationTier::high);
  QStringList toasts;
  // Disconnected with the test's locals, before the teardown's stop shows its own toast.
  QObject listener;
  QObject::connect(&session, &TranslationSessionStore::toastMessageChanged, &listener, [&] {
    if (session.toastMessage()) toasts.append(*session.toastMessage());
  });

  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  QWidget* panel = start->window();
  click(start);
  ASSERT_TRUE(waitUntil([&] { return session.isRunning() && isRecording(); }, kSessionTimeout))
      << session.statusMessage().toStdString();
  ASSERT_TRUE(waitUntilListening()) << app().session().statusMessage().toStdString();

  std::optional<CaptionLine> translated;
  ASSERT_TRUE(speakAndWaitForSpanish(session, &translated));
  ASSERT_TRUE(session.cloudTranslationSetAside().has_value());
  const QString notice = UIText::cloudTranslationSetAside(*session.cloudTranslationSetAside());
  EXPECT_EQ(toasts.count(notice), 1) << toasts.join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(notice.contains(QStringLiteral("Settings → Account")));
  EXPECT_EQ(session.modeSummaryText(), "On-Device Mode · Ultra");
  ASSERT_NE(captionsPage(), nullptr);
  settle(std::chrono::milliseconds(800));
  grab(panel, QStringLiteral("app-offline-cloud-set-aside-notice"));

  // A second sentence goes straight to the device, with nothing more to tell.
  ASSERT_TRUE(speakAndWaitForSpanish(session, &translated));
  EXPECT_EQ(toasts.count(notice), 1);

  expectOnlyTranslationsOnTheBoard(session, *translated);
  settle(std::chrono::milliseconds(1000));
  grab(panel, QStringLiteral("app-offline-cloud-fallback-captions"));
}

}  // namespace
}  // namespace orvane::test
