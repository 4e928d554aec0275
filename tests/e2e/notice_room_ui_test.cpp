// The notices said at start float over the work window's prepare page: the page makes room for
// them, so that no line of it shows cut off under a notice, and takes the room back when the
// notice goes. In English and Japanese, whose lines wrap differently; the grabs are looked at.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <ostream>

#include "app/application.h"
#include "e2e/app_ui_fixture.h"
#include "e2e/returning_user_settings.h"
#include "session/translation_session_store.h"
#include "support/ui_language.h"
#include "ui/design/design_surface.h"
#include "ui/notch/content_view.h"
#include "ui/notch/toast_message_view.h"

namespace orvane::test {
namespace {

// What the start has to say.
enum class Notice {
  // A transcript that an earlier run kept in the cache folder when it was ended.
  heldWorkKept,
  // Two stored files that were pipes, set aside.
  storedFilesSetAside,
};

struct Case {
  Notice notice;
  const char* language;  // the interface language
  const char* name;      // of the case and its screenshot
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class NoticeRoomUiTest : public ApplicationUiTest, public ::testing::WithParamInterface<Case> {
 protected:
  QString supportFolder() const { return dataHome() + QStringLiteral("/Orvane"); }

  // Sets up what the start finds; the text the notice must hold.
  QString plant() const {
    if (GetParam().notice == Notice::heldWorkKept) {
      const QString kept = home() + QStringLiteral("/.cache/Orvane/Unsaved Transcripts");
      EXPECT_TRUE(QDir().mkpath(kept));
      QFile mark(kept + QStringLiteral("/.untold"));
      EXPECT_TRUE(mark.open(QIODevice::WriteOnly));
      return kept;
    }
    EXPECT_TRUE(QDir().mkpath(supportFolder()));
    for (const char* name : {"assist-profiles.json", "interview-missed.json"}) {
      const QString pipe = supportFolder() + u'/' + QLatin1String(name);
      EXPECT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0) << pipe.toStdString();
    }
    return supportFolder() + QStringLiteral("/interview-missed.json.unreadable-");
  }

  // `widget`'s frame in `window`'s coordinates.
  static QRect frameIn(const QWidget* widget, const QWidget* window) {
    return {widget->mapTo(window, QPoint(0, 0)), widget->size()};
  }
};

TEST_P(NoticeRoomUiTest, ThePageMakesRoomForTheNoticeAndTakesItBack) {
  const UiLanguage language(GetParam().language);
  const QString said = plant();
  writeSettings(returningUserSettings());
  Application& application = launch();
  TranslationSessionStore& session = application.session();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  QWidget* panel = start->window();
  ASSERT_TRUE(waitUntil([&] { return session.toastMessage().value_or(QString()).contains(said); },
                        kWindowTimeout))
      << session.toastMessage().value_or(QString()).toStdString();

  auto* content = panel->findChild<ContentView*>();
  ASSERT_NE(content, nullptr);
  ToastMessageView* toast = content->toast();
  auto* page = find(QStringLiteral("orvane.workbench.content"));
  ASSERT_NE(toast, nullptr);
  ASSERT_NE(page, nullptr);
  // Once it has come in all the way, the page has moved below it.
  ASSERT_TRUE(
      waitUntil([&] { return toast->isVisible() && toast->opacity() == 1.0; }, kWindowTimeout));
  const auto noticeFrame = [&] {
    return frameIn(toast, panel).marginsRemoved(DesignSurface::kConsoleShadowRoom);
  };
  EXPECT_TRUE(waitUntil([&] { return frameIn(page, panel).top() > noticeFrame().bottom(); },
                        std::chrono::seconds(5)))
      << "notice " << noticeFrame().top() << ".." << noticeFrame().bottom() << ", page from "
      << frameIn(page, panel).top();
  const QRect notice = noticeFrame();
  EXPECT_FALSE(notice.intersects(frameIn(page, panel)));
  EXPECT_GE(frameIn(page, panel).height(), 100) << "the page keeps room to be read";
  grab(panel, QStringLiteral("notice-room-") + QLatin1String(GetParam().name));

  // The notice goes by itself; the page moves back up.
  ASSERT_TRUE(waitUntil([&] { return !session.toastMessage() && toast->isHidden(); },
                        std::chrono::seconds(60)));
  ASSERT_TRUE(waitUntil([&] { return frameIn(page, panel).top() < notice.top(); }, kWindowTimeout))
      << "page from " << frameIn(page, panel).top();
  settle();
  grab(panel,
       QStringLiteral("notice-room-") + QLatin1String(GetParam().name) + QStringLiteral("-gone"));
}

INSTANTIATE_TEST_SUITE_P(
    Notices, NoticeRoomUiTest,
    ::testing::Values(Case{Notice::heldWorkKept, "en-US", "held-work-en"},
                      Case{Notice::heldWorkKept, "ja-JP", "held-work-ja"},
                      Case{Notice::storedFilesSetAside, "en-US", "set-aside-en"},
                      Case{Notice::storedFilesSetAside, "zh-CN", "set-aside-zhHans"}),
    [](const ::testing::TestParamInfo<Case>& shown) {
      QString name = QString::fromLatin1(shown.param.name);
      name.remove(u'-');
      return name.toStdString();
    });

}  // namespace
}  // namespace orvane::test
