/*
 * Drives the banner through a real update checker whose release answer and running version come
 * from the fixture. A test calls announce() to produce a notice and then makeBanner() to build the
 * banner in a shown host, since the banner takes the checker's pointer when it is constructed.
 * Clicks are checked by what they leave behind: opened addresses, visibility and the dismissed
 * version in the in-memory defaults. Some tests also save pictures of the banner.
 */
#include "ui/account/app_update_banner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>

#include "foundation/user_defaults.h"
#include "model/workbench_navigation.h"
#include "support/fake_desktop_appearance.h"
#include "support/manual_scheduler_fixture.h"
#include "support/ui_language.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/windows/app_update_checker.h"
#include "ui/windows/workbench_model.h"

#ifndef ORVANE_SCREENSHOT_DIR
// Used when the build sets no directory; being relative, it lands under the working directory of
// the test run.
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

// The checker with a release the test sets; the running version is 1.5.
class AppUpdateBannerTest : public test::ManualSchedulerTest {
 protected:
  // The notice is settled when this returns, because runPending() works off the check that start()
  // set going. Each call builds a new checker on the same defaults, so a dismissal stored by an
  // earlier one still counts, as after a restart.
  void announce(const char* latest, const char* min) {
    release = AppLatestRelease{QString::fromLatin1(latest), QString::fromLatin1(min),
                               QStringLiteral("https://example.com/orvane.deb")};
    checker = std::make_unique<AppUpdateChecker>(
        *defaults, scheduler, [] { return std::optional<QString>(QStringLiteral("1.5")); },
        [this]() -> QCoro::Task<std::expected<AppLatestRelease, UpdateCheckError>> {
          co_return release;
        });
    checker->start();
    scheduler.runPending();
  }

  // In a host, as the work view holds it.
  AppUpdateBanner* makeBanner(const WorkbenchModel* workbench = nullptr) {
    // Replacing the host deletes the earlier host and its banner, so pointers from a previous
    // makeBanner() call are dead afterwards.
    host = std::make_unique<QWidget>();
    auto* banner = new AppUpdateBanner(
        AppUpdateBanner::Dependencies{
            .checker = checker.get(),
            .workbench = workbench,
            .appearance = appearance,
            .openUrl = [this](const QUrl& url) { opened.push_back(url); }},
        host.get());
    banner->resize(520, banner->sizeHint().height());
    host->resize(520, 200);
    host->show();
    return banner;
  }

  void grab(QWidget& widget, const char* name) {
    QDir().mkpath(QStringLiteral(ORVANE_SCREENSHOT_DIR));
    // heightForWidth() gives -1 for a widget whose layout has no such dependency, and the size
    // hint then wins. With wrapped text the larger of the two keeps every line in the picture.
    widget.resize(widget.width(),
                  std::max(widget.heightForWidth(widget.width()), widget.sizeHint().height()));
    EXPECT_TRUE(
        widget.grab().save(QStringLiteral(ORVANE_SCREENSHOT_DIR "/") + QString::fromLatin1(name)));
  }

  test::UiLanguage english{"en-US"};
  test::FakeDesktopAppearance appearance;
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  AppLatestRelease release;
  std::unique_ptr<AppUpdateChecker> checker;
  std::vector<QUrl> opened;
  // Declared last and so destroyed first: the banner goes before the checker, the opened list and
  // the appearance it refers to.
  std::unique_ptr<QWidget> host;
};

TEST_F(AppUpdateBannerTest, NothingWithoutANoticeOrAChecker) {
  // The latest release equals the running 1.5, so the check ends without a notice.
  announce("1.5", "1.0");
  // In a host, as the work view holds it.
  QWidget owner;
  auto* banner = new AppUpdateBanner(
      AppUpdateBanner::Dependencies{
          .checker = checker.get(), .workbench = nullptr, .appearance = appearance, .openUrl = {}},
      &owner);
  // The second banner has no checker at all, which must look the same as a checker without a
  // notice.
  auto* benching = new AppUpdateBanner(
      AppUpdateBanner::Dependencies{
          .checker = nullptr, .workbench = nullptr, .appearance = appearance, .openUrl = {}},
      &owner);
  owner.show();
  EXPECT_FALSE(banner->isShown());
  EXPECT_FALSE(banner->isVisible()) << "no gap";
  EXPECT_FALSE(benching->isVisible());
}

TEST_F(AppUpdateBannerTest, AnAvailableUpdateDismissedUntilANewerOne) {
  // The running 1.5 is below 2.0.0 but not below the minimum 1.0, which gives the available form.
  announce("2.0.0", "1.0");
  AppUpdateBanner* banner = makeBanner();
  ASSERT_TRUE(banner->isVisible());
  EXPECT_EQ(banner->textLabel().text(), QStringLiteral("New version 2.0.0 is available"));
  const auto look = banner->look();
  ASSERT_TRUE(look);
  EXPECT_EQ(look->symbol, QStringLiteral("arrow.down.circle.fill"));
  EXPECT_FALSE(look->semibold);
  EXPECT_FALSE(look->border);
  EXPECT_FALSE(static_cast<WorkbenchCapsuleButton&>(banner->downloadButton()).isProminent());
  grab(*banner, "update-banner-available-unit.png");

  banner->downloadButton().click();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened.front(), QUrl(QStringLiteral("https://example.com/orvane.deb")));
  EXPECT_TRUE(banner->isVisible()) << "Download leaves the banner";

  banner->dismissButton().click();
  EXPECT_FALSE(banner->isVisible());
  // The dismissed version itself is stored, so the dismissal holds for 2.0.0 and not for later
  // releases.
  EXPECT_EQ(defaults->stringValue(QString::fromLatin1(AppUpdateChecker::kDismissedVersionKey)),
            QStringLiteral("2.0.0"));

  // The old banner goes before announce() replaces the checker it was built on. The stored 2.0.0
  // does not match 2.1.0, so the new notice shows.
  host.reset();
  announce("2.1.0", "1.0");
  banner = makeBanner();
  EXPECT_TRUE(banner->isVisible()) << "a newer version comes back";
}

TEST_F(AppUpdateBannerTest, ARequiredUpdateIsAmberAndDismissedForTheLaunch) {
  // The running 1.5 is below the minimum 1.8, which makes the same release 2.0.0 a required
  // update.
  announce("2.0.0", "1.8");
  AppUpdateBanner* banner = makeBanner();
  ASSERT_TRUE(banner->isVisible());
  const auto look = banner->look();
  ASSERT_TRUE(look);
  EXPECT_EQ(look->symbol, QStringLiteral("exclamationmark.circle.fill"));
  EXPECT_EQ(look->symbolColor, DesignColor::warning);
  EXPECT_TRUE(look->semibold);
  EXPECT_TRUE(look->border);
  EXPECT_TRUE(static_cast<WorkbenchCapsuleButton&>(banner->downloadButton()).isProminent());
  EXPECT_EQ(banner->textLabel().text(),
            QStringLiteral(
                "This version is out of date. Update to 2.0.0, or some features may stop working"));
  // At a width of 360 the long sentence has to wrap. The height of 10 is a placeholder that grab()
  // replaces with the height needed.
  banner->resize(360, 10);
  grab(*banner, "update-banner-required-narrow.png");
  appearance.setPrefersDark(true);
  grab(*banner, "update-banner-required-dark.png");

  banner->dismissButton().click();
  EXPECT_FALSE(banner->isVisible());
  // Nothing is stored for a required update, so a checker built later on these defaults is not
  // held back by this dismissal.
  EXPECT_FALSE(defaults->stringValue(QString::fromLatin1(AppUpdateChecker::kDismissedVersionKey)));
}

TEST_F(AppUpdateBannerTest, AbsentOnTheLiveStep) {
  announce("2.0.0", "1.0");
  auto defaultsForModel = UserDefaults::inMemory();
  WorkbenchModel workbench(*defaultsForModel, scheduler);
  AppUpdateBanner* banner = makeBanner(&workbench);
  EXPECT_TRUE(banner->isVisible());
  // The step only hides the banner. The notice stays at the checker, so leaving the live step
  // brings the banner back without a new check.
  workbench.setStep(WorkbenchStep::live);
  EXPECT_FALSE(banner->isVisible());
  workbench.setStep(WorkbenchStep::review);
  EXPECT_TRUE(banner->isVisible());
}

}  // namespace
}  // namespace orvane
