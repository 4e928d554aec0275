#include "ui/workbench/workbench_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include "session/translation_session_store_test_fixture.h"
#include "ui/windows/workbench_model.h"

namespace orvane {
namespace {

class WorkbenchViewTest : public test::TranslationSessionStoreTest {
 protected:
  std::unique_ptr<UserDefaults> workbenchDefaults = UserDefaults::inMemory();
  WorkbenchModel workbench{*workbenchDefaults, scheduler};
  CaptionFeedViewportState viewport;
};

TEST_F(WorkbenchViewTest, HostsTheBoardOverTheViewportBindingAndEndsInTheAccessory) {
  TranslationSessionStore& s = makeStore();
  CaptionFeedViewportState* boardViewport = nullptr;
  auto* accessory = new QPushButton(QStringLiteral("Collapse"));
  int libraryRequests = 0;
  WorkbenchView view({.session = s,
                      .workbench = workbench,
                      .isCaptionVisible = true,
                      .captionViewport = viewport,
                      .windowActions = {.showLibrary = [&] { ++libraryRequests; }},
                      .isEmbedded = true,
                      .trailingAccessory = accessory,
                      .makeCaptionBoard = [&](CaptionFeedViewportState& bound, QWidget* parent) {
                        boardViewport = &bound;
                        return new QLabel(QStringLiteral("board"), parent);
                      }});
  view.resize(600, 400);
  view.show();
  EXPECT_EQ(boardViewport, &viewport);
  ASSERT_TRUE(view.captionBoard());
  EXPECT_EQ(view.captionBoard()->parentWidget(), &view);
  EXPECT_EQ(accessory->parentWidget(), &view);
  // The accessory ends the row above the board.
  EXPECT_GT(accessory->geometry().left(), view.width() / 2);
  EXPECT_LE(accessory->geometry().bottom(), view.captionBoard()->geometry().top());
  EXPECT_TRUE(view.isEmbedded());

  // A change the board makes through the binding is the host's.
  boardViewport->followState.isFollowingLatest = false;
  EXPECT_FALSE(viewport.followState.isFollowingLatest);

  view.windowActions().showLibrary();
  EXPECT_EQ(libraryRequests, 1);

  QSignalSpy spy(&view, &WorkbenchView::isCaptionVisibleChanged);
  view.setCaptionVisible(true);
  view.setCaptionVisible(false);
  EXPECT_EQ(spy.count(), 1);
  EXPECT_FALSE(view.isCaptionVisible());
}

TEST_F(WorkbenchViewTest, WithoutAccessoryTheBoardTakesTheWholeView) {
  TranslationSessionStore& s = makeStore();
  WorkbenchView view({.session = s,
                      .workbench = workbench,
                      .captionViewport = viewport,
                      .makeCaptionBoard = [](CaptionFeedViewportState&, QWidget* parent) {
                        return new QLabel(parent);
                      }});
  view.resize(600, 400);
  view.show();
  EXPECT_EQ(view.trailingAccessory(), nullptr);
  EXPECT_EQ(view.captionBoard()->geometry(), QRect(20, 20, 560, 360));
}

}  // namespace
}  // namespace orvane
