// Offscreen grabs of the prompter's controls over a panel's dark background: the window form's
// control bar with a live session running, the caption strip while paused with its bar, the bank
// pager with its menu, the two tab contents and a rescue card, written under screenshots/ in the
// build folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QMenu>
#include <QPainter>

#include "foundation/notification_center.h"
#include "foundation/user_defaults.h"
#include "interview/reply/reply_assist_store_test_fixture.h"
#include "platform/desktop/clipboard.h"
#include "session/translation_session_store_test_fixture.h"
#include "ui/prompter/capture_button.h"
#include "ui/prompter/prompter_bank_pager.h"
#include "ui/prompter/prompter_caption_strip.h"
#include "ui/prompter/prompter_control_bar.h"
#include "ui/prompter/prompter_rescue.h"
#include "ui/prompter/prompter_tabs.h"
#include "ui/windows/prompter_model.h"

#ifndef ORVANE_SCREENSHOT_DIR
// Used when the build defines no folder. It is relative, so it resolves against the working
// directory of the test run.
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

// Image pixels per widget unit: a strip of 560 by 28 sits in a panel of 592 by 52 and is saved as
// 1184 by 104.
constexpr qreal kScale = 2;

// Puts the content into a temporary panel with a margin of 16 at the sides and 12 above and below,
// renders the panel into an image and writes it as `name`. The content comes back without a
// parent, hidden, and can be passed in again.
void save(QWidget& content, QSize size, const char* name) {
  QWidget panel;
  panel.setAutoFillBackground(true);
  QPalette palette = panel.palette();
  // What a see-through panel shows over a desktop: a dark grey behind the capsules.
  palette.setColor(QPalette::Window, QColor(0x26, 0x2F, 0x3A));
  panel.setPalette(palette);
  panel.resize(size + QSize(32, 24));
  // setParent() also resets the window flags, so a QMenu becomes an ordinary child drawn inside
  // the panel instead of a popup of its own.
  content.setParent(&panel);
  content.setGeometry(16, 12, size.width(), size.height());
  panel.show();
  // Delivers queued layout requests now, so the render sees the final geometry.
  QCoreApplication::sendPostedEvents();
  QImage image(panel.size() * kScale, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(kScale);
  image.fill(Qt::black);
  panel.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  const QString folder = QString::fromUtf8(ORVANE_SCREENSHOT_DIR);
  ASSERT_TRUE(QDir().mkpath(folder));
  EXPECT_TRUE(image.save(folder + QLatin1Char('/') + QString::fromLatin1(name)));
  // The callers hold the content as a local. Still parented, it would be deleted together with the
  // panel when this function returns.
  content.setParent(nullptr);
}

class PrompterControlsScreenshotsTest : public test::TranslationSessionStoreTest {
 protected:
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  NotificationCenter center;
  PrompterModel model{*defaults, center};
};

TEST_F(PrompterControlsScreenshotsTest, TheControlBar) {
  auto& session = makeStore();
  session.setIsRunning(true);
  PrompterControlBar bar(AnswerDisplayMode::window, PrompterSource::makeLive(&session, nullptr),
                         {});
  bar.adjustSize();
  // The bar itself is not shown yet, so isVisible() would be false; isVisibleTo() asks whether the
  // button would show along with the bar.
  ASSERT_TRUE(bar.endButton()->isVisibleTo(&bar));
  save(bar, bar.sizeHint(), "prompter-control-bar.png");
}

TEST_F(PrompterControlsScreenshotsTest, TheCaptionStripPaused) {
  auto& session = makeStore();
  session.setIsRunning(true);
  model.updateCaptureClock(true, false, scheduler.now());
  // 754 seconds are 12 minutes and 34 seconds, the time the grabbed clock shows.
  advance(754);
  session.setIsPaused(true);
  PrompterCaptionStrip strip(PrompterSource::makeLive(&session, nullptr), {}, &model, scheduler);
  strip.setControlsVisible(true);
  save(strip, QSize(560, 28), "prompter-caption-strip-paused.png");
  EXPECT_EQ(strip.tail(), prompter_controls::StripTail::bar);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

class PrompterModulesScreenshotsTest : public test::ReplyAssistStoreTest {
 protected:
  // Runs before the test body, so the bank file is in place when a test calls openFollowing().
  PrompterModulesScreenshotsTest() {
    writeFile(test::u8("InterviewBank/题库/A社.md"),
              QByteArray("# A社 题库\n\n## 公司速查卡\n\n## 公司亮点\n- 地域の物流を支える\n"
                         "## 核心业务\n- 倉庫の自動化\n## 需确认\n- 転勤の有無\n\n"
                         "## 面试常见问题 + 参考回答\n\n"
                         "**Q1. 志望動機を教えてください**\n> 地域のお店を支えたいからです。\n\n"
                         "**Q2. あなたの強みは何ですか**\n> 粘り強さです。\n\n"));
  }
  // A live source with the reply store alone. Its other two pointers are null, so it suits only
  // modules that can do without them. The fixture keeps ownership of the store.
  PrompterSource live() {
    PrompterSource source;
    source.live = PrompterSource::Live{nullptr, nullptr, store.get()};
    return source;
  }

  NotificationCenter center;
  PrompterModel model{*defaults, center};
  RecordingClipboard clipboard;
};

TEST_F(PrompterModulesScreenshotsTest, ThePagerAndItsMenu) {
  openFollowing();
  // The spoken line is the bank's first question with a closing full stop added.
  say(line(test::u8("志望動機を教えてください。")));
  PrompterBankPager pager(live(), 22, nullptr);
  save(pager, QSize(560, 24), "prompter-bank-pager.png");
  QMenu menu;
  pager.fillMenu(menu);
  menu.adjustSize();
  save(menu, menu.sizeHint(), "prompter-bank-pager-menu.png");
}

TEST_F(PrompterModulesScreenshotsTest, TheTabs) {
  openFollowing();
  PrompterTabs tabs(live(), 21, AnswerDisplayMode::window, model, nullptr, {}, scheduler, true);
  // One set of tabs serves both grabs; the selection in the shared model decides which content
  // shows.
  model.setSelection({NotchAnswerTab::reverseQuestions, std::nullopt});
  save(tabs, QSize(560, 300), "prompter-tabs-reverse.png");
  model.setSelection({NotchAnswerTab::cheatSheet, std::nullopt});
  save(tabs, QSize(560, 240), "prompter-tabs-cheat-sheet.png");
}

TEST_F(PrompterModulesScreenshotsTest, TheRescueCard) {
  PrompterRescue rescue(21, model, path(test::u8("none.json")), &clipboard);
  // Takes the first phrase, so the rescue module must offer at least one for the path given above.
  model.setSelection({NotchAnswerTab::answer, rescue.phrases()[0]});
  save(rescue, QSize(560, 220), "prompter-rescue-card.png");
}

}  // namespace
}  // namespace orvane
