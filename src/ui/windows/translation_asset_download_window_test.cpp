/*
 * Drives the language-pack window through a TranslationAssetDownloader whose presenter opens real
 * Qt widgets, with a fake engine and a scheduler that the tests move by hand. The engine is
 * configured before download() is called, because the window is looked up as soon as that call
 * returns. The test then changes the pair's status, acts on the window or cancels the token, and
 * runUntilDone moves the scheduler until the task has its result. The last test opens no window
 * and checks only the texts.
 */
#include "ui/windows/translation_asset_download_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "support/fake_translation_engine.h"
#include "support/manual_scheduler_fixture.h"
#include "translation/translation_texts.h"
#include "ui/windows/translation_asset_download_window_controller.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using platform::LanguagePairStatus;
using Result = TranslationAssetDownloader::Result;

// The close button, Escape and the caller's token must all end in this same result.
const Result kCancelled = std::unexpected(TranslationServiceError::cancelled());

class WindowTest : public test::ManualSchedulerTest {
 protected:
  // Set before a download starts, since the window's progress label is expected to name this
  // package.
  void SetUp() override { engine.installHintValue = QStringLiteral("apertium-eng-spa"); }
  void TearDown() override {
    // Windows and controllers go with deleteLater.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The token is taken by value, yet cancelling the caller's own copy afterwards must still end
  // the download.
  QCoro::Task<Result> download(TranslationQuality quality = TranslationQuality::realtime,
                               CancellationToken token = {}) {
    return downloader.download(LanguageOption::english(), es, quality, token);
  }
  // Looks only at visible windows: a closed one is deleted later, so it can still be among the
  // top-level widgets and would otherwise count as open.
  TranslationAssetDownloadWindow* openWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* window = qobject_cast<TranslationAssetDownloadWindow*>(widget);
          window && window->isVisible()) {
        return window;
      }
    }
    return nullptr;
  }

  // Chosen by position, so it depends on the order of LanguageOption::all(). Statuses and expected
  // names are built from its id and title instead of being spelled out.
  LanguageOption es = LanguageOption::all()[5];
  // Declared before the downloader, whose presenter is made from a reference to the engine:
  // members are built in this order and destroyed in reverse.
  test::FakeTranslationEngine engine{scheduler};
  TranslationAssetDownloader downloader{scheduler,
                                        makeTranslationAssetDownloadPresenter(engine, scheduler)};
};

TEST_F(WindowTest, WaitsForTheInstallAndClosesWhenInstalled) {
  // "Supported" means the pair can be had but is not installed yet, so the preparation keeps
  // asking.
  engine.setStatus("en-US", es.id, LanguagePairStatus::supported);
  auto task = download();
  TranslationAssetDownloadWindow* window = openWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), UIText::translationLanguagePackTitle());
  EXPECT_EQ(window->size(), QSize(420, 180));
  EXPECT_EQ(window->findChild<QLabel*>("progress")->text(),
            UIText::languagePackProgress("apertium-eng-spa"));
  EXPECT_EQ(window->findChild<QLabel*>("pair")->text(),
            LanguageOption::displayName("en-US", "English") + QString::fromUtf8(" → ") +
                LanguageOption::displayName(es.id, es.title));

  // Polled every half second while only supported.
  advance(2.0);
  EXPECT_FALSE(task.isReady());
  // Two seconds hold four intervals of 0.5 s, hence at least four calls; the lower bound leaves
  // room for checks made at the start.
  EXPECT_GE(engine.statusCalls.size(), 4u);
  // Counting from here makes the next check exact: one more interval, one more status call.
  const size_t before = engine.statusCalls.size();
  advance(0.5);
  EXPECT_EQ(engine.statusCalls.size(), before + 1);

  // Nothing tells the window about the install; the next poll has to find it.
  engine.setStatus("en-US", es.id, LanguagePairStatus::installed);
  const auto result = test::runUntilDone(task, scheduler);
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->has_value());
  // Unlike after a cancellation, no extra time is needed: the window is already gone when the
  // result is there.
  EXPECT_EQ(openWindow(), nullptr);
}

TEST_F(WindowTest, AnUnsupportedPairNamesBothLanguages) {
  engine.setStatus("en-US", es.id, LanguagePairStatus::unsupported);
  const auto result = test::runUntilDone(download(), scheduler);
  ASSERT_TRUE(result);
  // The error carries the display names a person reads, not the language ids.
  EXPECT_EQ(*result, std::unexpected(TranslationServiceError::unsupportedPair(
                         LanguageOption::displayName("en-US", "English"),
                         LanguageOption::displayName(es.id, es.title))));
  EXPECT_EQ(openWindow(), nullptr);
}

TEST_F(WindowTest, TheCloseButtonCancelsAndTheWindowClosesAfterThePreparation) {
  engine.setStatus("en-US", es.id, LanguagePairStatus::supported);
  auto task = download();
  TranslationAssetDownloadWindow* window = openWindow();
  ASSERT_NE(window, nullptr);
  window->close();  // the close button asks first; the download ends with a cancellation
  const auto result = test::runUntilDone(task, scheduler);
  EXPECT_EQ(*result, kCancelled);
  // The preparation was running: the window waits for it to end, then closes.
  scheduler.advance(1s);
  EXPECT_EQ(openWindow(), nullptr);
}

TEST_F(WindowTest, EscapeActsAsCancel) {
  engine.setStatus("en-US", es.id, LanguagePairStatus::supported);
  auto task = download();
  TranslationAssetDownloadWindow* window = openWindow();
  ASSERT_NE(window, nullptr);
  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_EQ(*test::runUntilDone(task, scheduler), kCancelled);
  // One second spans two polling intervals, which gives the cancelled preparation time to end
  // before the window is looked for.
  scheduler.advance(1s);
  EXPECT_EQ(openWindow(), nullptr);
}

TEST_F(WindowTest, CancellingTheCallerClosesTheWindow) {
  engine.setStatus("en-US", es.id, LanguagePairStatus::supported);
  CancellationToken token;
  // Uses a quality other than the helper's default, so the strategy check at the end would notice
  // if the request's quality were dropped.
  auto task = download(TranslationQuality::highQuality, token);
  ASSERT_NE(openWindow(), nullptr);
  token.cancel();
  EXPECT_EQ(*test::runUntilDone(task, scheduler), kCancelled);
  scheduler.advance(1s);
  EXPECT_EQ(openWindow(), nullptr);
  // The session was made with the requested quality's strategy.
  ASSERT_FALSE(engine.sessionsMade.empty());
  EXPECT_EQ(engine.sessionsMade[0].strategy, platform::TranslationStrategy::highFidelity);
}

TEST_F(WindowTest, WithoutAnOnDeviceTranslatorNoWindowOpens) {
  // The presenter checks this before anything else is made, so the download fails without a window
  // and, as the last check shows, without a session.
  engine.capabilitiesValue.liveTranslation = false;
  const auto result = test::runUntilDone(download(), scheduler);
  EXPECT_EQ(*result, std::unexpected(TranslationServiceError::engineUnavailable()));
  EXPECT_EQ(openWindow(), nullptr);
  EXPECT_TRUE(engine.sessionsMade.empty());
}

TEST(TranslationAssetDownloadTexts, NamesThePackageOnlyWhenOneIsNeeded) {
  const TranslationAssetDownloader::Request request{QUuid::createUuid(), LanguageOption::english(),
                                                    LanguageOption::korean(),
                                                    TranslationQuality::realtime};
  const auto withPackage = translationAssetDownloadTexts(request, QStringLiteral("apertium-x"));
  EXPECT_TRUE(withPackage.progress.contains(QStringLiteral("apertium-x")));
  const auto without = translationAssetDownloadTexts(request, std::nullopt);
  // Looks for the shorter "apertium", so that the text may not name another package with that
  // prefix either.
  EXPECT_FALSE(without.progress.contains(QStringLiteral("apertium")));
  EXPECT_EQ(without.cancel, UIText::languagePackCancel());
}

}  // namespace
}  // namespace orvane
