#pragma once

// The real briefing store and workflow on a temporary folder with a recording AI call, for the
// tests of the pages and their host. Test-only.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTimeZone>
#include <deque>
#include <vector>

#include "briefing/briefing_store.h"
#include "briefing/briefing_ui.h"
#include "briefing/briefing_workflow.h"
#include "foundation/background.h"
#include "foundation/scheduler.h"
#include "foundation/user_defaults.h"
#include "support/fake_desktop_appearance.h"
#include "support/temp_dir.h"

#ifndef ORVANE_SCREENSHOT_DIR
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane::test {

inline QString u8(const char* text) { return QString::fromUtf8(text); }

class BriefingPageTest : public TempDirTest {
 protected:
  BriefingPageTest()
      : appearance_(true, true),
        defaults_(UserDefaults::inMemory()),
        pool_(scheduler_),
        store_(path(u"Briefings"_qs), scheduler_),
        workflow_(store_,
                  BriefingService(call(), *defaults_, [this] { return scheduler_.wallNow(); }),
                  scheduler_, providers()) {}

  ~BriefingPageTest() override {
    // Jobs still working end before the workflow goes.
    scheduler_.runPending();
  }

  // Each request is answered when the test runs the scheduler; the reply never parses, so a job
  // ends failed and leaves the record as it was.
  BriefingService::Call call() {
    return [this](AIRequest request, double,
                  CancellationToken) -> QCoro::Task<std::expected<QString, AssistFailure>> {
      sent_.push_back(std::move(request));
      auto work = []() -> std::expected<QString, AssistFailure> { return QString(); };
      co_return co_await runInBackground(pool_, work);
    };
  }

  static BriefingWorkflow::Providers providers() {
    return {.persona = [](const QString&) { return BriefingPersona{}; },
            .background = [] { return QString(); },
            .memory = [] { return QString(); },
            .bank = [](const QString&) { return BriefingWorkflow::BankMaterial{}; }};
  }

  QUuid addRecord(const QString& company, const QString& text,
                  const QDateTime& start = QDateTime(QDate(2025, 3, 5), QTime(14, 7)),
                  const QString& url = u"https://acme.example"_qs) {
    BriefingSegment segment{QUuid::createUuid(), start, start.addSecs(600), text, u"live"_qs};
    return *store_.appendSegment(segment, company, u"Engineer"_qs, url, {});
  }

  // What `widget` draws, saved as <ORVANE_SCREENSHOT_DIR>/<file>.
  static void grab(QWidget& widget, const QString& file) {
    widget.show();
    QApplication::processEvents();
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image);
    const QString folder = QString::fromUtf8(ORVANE_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(image.save(folder + u'/' + file)) << file.toStdString();
  }

  ManualScheduler scheduler_;
  FakeDesktopAppearance appearance_;  // dark, no motion
  std::unique_ptr<UserDefaults> defaults_;
  BackgroundPool pool_;
  BriefingStore store_;
  std::vector<AIRequest> sent_;
  BriefingWorkflow workflow_;
  BriefingUI ui_;
};

}  // namespace orvane::test
