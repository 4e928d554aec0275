#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QTest>
#include <QVBoxLayout>

#include "support/fake_desktop_appearance.h"
#include "support/ui_language.h"
#include "ui/design/menu_value_label.h"
#include "ui/design/window_drag_modifier.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/design/workbench_window_actions.h"

namespace orvane {
namespace {

TEST(QuietCapsuleButtonTest, OpacityAndSize) {
  struct Case {
    bool enabled;
    bool pressed;
    double quiet;
    double prominent;
  };
  for (const Case& c : QList<Case>{{true, false, 1.0, 1.0},
                                   {true, true, 0.6, 0.78},
                                   {false, false, 0.4, 0.4},
                                   {false, true, 0.4, 0.4}}) {
    EXPECT_EQ(QuietCapsuleButton::opacity(c.enabled, c.pressed), c.quiet);
    EXPECT_EQ(WorkbenchCapsuleButton::opacity(c.enabled, c.pressed), c.prominent);
  }
  EXPECT_EQ(QuietCapsuleButton::size(QSizeF(40, 16)), QSizeF(68, 28));
  EXPECT_EQ(QuietCapsuleButton::size(QSizeF(40, 30)), QSizeF(68, 30));
}

TEST(MenuValueLabelTest, AnEmptyValueShowsTheChevronAndALongOneStaysOnOneLine) {
  test::FakeDesktopAppearance appearance;
  EXPECT_EQ(MenuValueLabel::shownText(QString()), QStringLiteral("  "));
  EXPECT_EQ(MenuValueLabel::chevronSize(15), 10);
  MenuValueLabel empty(QString(), 15, appearance);
  EXPECT_EQ(empty.sizeHint(), empty.minimumSizeHint());
  EXPECT_GT(empty.sizeHint().width(), 10) << "two spaces and the chevron";

  MenuValueLabel longer(QString(200, QLatin1Char('W')), 15, appearance);
  EXPECT_EQ(longer.sizeHint().height(), empty.sizeHint().height()) << "one line";
  EXPECT_LT(longer.minimumSizeHint().width(), longer.sizeHint().width()) << "it can be cut";
  EXPECT_EQ(longer.font().weight(), QFont::Medium);
}

TEST(WindowDragModifierTest, OnlyAnEnabledAreaMovesTheWindowAndTogglingKeepsIt) {
  int moves = 0;
  QWidget window;
  auto* area = new WindowDragModifier(false, &window, [&](QWindow&) {
    ++moves;
    return true;
  });
  area->setGeometry(0, 0, 100, 40);
  window.resize(100, 40);
  window.show();
  QTest::mousePress(area, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(moves, 0);
  WindowDragModifier* same = area;
  area->setDragEnabled(true);
  EXPECT_EQ(window.findChild<WindowDragModifier*>(), same) << "not rebuilt";
  QTest::mousePress(area, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(moves, 1);
  QTest::mousePress(area, Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_EQ(moves, 1) << "only the primary button drags";
}

TEST(WorkbenchLibraryButtonTest, OpensTheLibraryWithItsLabelAndHelp) {
  test::UiLanguage japanese{"ja-JP"};
  test::FakeDesktopAppearance appearance;
  int opened = 0;
  WorkbenchLibraryButton button({.showLibrary = [&] { ++opened; }}, appearance);
  EXPECT_EQ(button.accessibleName(), QString::fromUtf8("ライブラリ"));
  EXPECT_FALSE(button.toolTip().isEmpty());
  button.click();
  EXPECT_EQ(opened, 1);
  WorkbenchLibraryButton without({}, appearance);
  without.click();  // nothing to open, nothing happens
}

}  // namespace
}  // namespace orvane
