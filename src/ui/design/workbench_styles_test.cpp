/*
 * Exercises the small workbench widgets: their sizes, opacities, texts and tool tips, and what a
 * press or click on them sets off. A fake appearance takes the place of the desktop's, and
 * counting callbacks take the place of the system move and of opening the library, so the tests
 * can tell how often each was asked for. Widgets whose result depends on their geometry or native
 * window are shown before they are resized or pressed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QMenu>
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
  // The last two rows hold both buttons to the same order of tests: disabled is asked first, so a
  // press does not fade a disabled button further.
  for (const Case& c : QList<Case>{{true, false, 1.0, 1.0},
                                   {true, true, 0.6, 0.78},
                                   {false, false, 0.4, 0.4},
                                   {false, true, 0.4, 0.4}}) {
    EXPECT_EQ(QuietCapsuleButton::opacity(c.enabled, c.pressed), c.quiet);
    EXPECT_EQ(WorkbenchCapsuleButton::opacity(c.enabled, c.pressed), c.prominent);
  }
  // 40 plus 14 on each side is 68; a height of 16 is raised to the minimum of 28, while 30 is
  // above it and stays.
  EXPECT_EQ(QuietCapsuleButton::size(QSizeF(40, 16)), QSizeF(68, 28));
  EXPECT_EQ(QuietCapsuleButton::size(QSizeF(40, 30)), QSizeF(68, 30));
}

TEST(MenuValueLabelTest, AnEmptyValueShowsTheChevronAndALongOneStaysOnOneLine) {
  test::FakeDesktopAppearance appearance;
  EXPECT_EQ(MenuValueLabel::shownText(QString()), QStringLiteral("  "));
  EXPECT_EQ(MenuValueLabel::chevronSize(15), 10);
  MenuValueLabel empty(QString(), 15, appearance);
  // With nothing to cut, the preferred and the smallest size agree.
  EXPECT_EQ(empty.sizeHint(), empty.minimumSizeHint());
  EXPECT_GT(empty.sizeHint().width(), 10) << "two spaces and the chevron";

  // 200 wide letters make the preferred width far larger than the smallest one, so a label that
  // refused to shrink would fail below.
  MenuValueLabel longer(QString(200, QLatin1Char('W')), 15, appearance);
  EXPECT_EQ(longer.sizeHint().height(), empty.sizeHint().height()) << "one line";
  EXPECT_LT(longer.minimumSizeHint().width(), longer.sizeHint().width()) << "it can be cut";
  EXPECT_EQ(longer.font().weight(), QFont::Medium);
}

TEST(MenuValueLabelTest, ACutValueIsWholeOnHoverAndAnOwnersTipStays) {
  test::FakeDesktopAppearance appearance;
  const QString name = QStringLiteral("Acme Robotics International Holdings and Partners");
  MenuValueButton button(name, 14, appearance);
  // Shown first, because Qt holds back the resize event of a hidden widget until it is shown; the
  // resizes below reach the button at once.
  button.show();
  button.resize(80, 24);
  EXPECT_NE(button.label().drawnValue(), name);
  EXPECT_EQ(button.toolTip(), name);
  button.resize(2000, 24);
  EXPECT_TRUE(button.toolTip().isEmpty()) << "whole again: no tip";
  button.setValueText(QStringLiteral("Acme"));
  EXPECT_TRUE(button.toolTip().isEmpty());

  // Set while the value fits and the button has no tip of its own; cutting the value afterwards
  // must not replace it.
  button.setToolTip(QStringLiteral("Choose the company"));
  button.setValueText(name);
  button.resize(80, 24);
  EXPECT_EQ(button.toolTip(), QStringLiteral("Choose the company")) << "the owner's own tip";
}

TEST(MenuValueLabelTest, ALongNameInAMenuIsCutWithItsWholeNameAsTheEntrysTip) {
  QMenu menu;
  QAction* shortName = addNameEntry(menu, QStringLiteral("Acme"));
  EXPECT_EQ(shortName->text(), QStringLiteral("Acme"));
  // An action without a tip of its own may report its text as the tip, so both answers count as
  // none.
  EXPECT_TRUE(shortName->toolTip().isEmpty() || shortName->toolTip() == shortName->text());
  EXPECT_FALSE(menu.toolTipsVisible());
  const QString name = QString(300, QLatin1Char('W'));
  QAction* longName = addNameEntry(menu, name);
  // U+2026 is the ellipsis that marks a cut name.
  EXPECT_TRUE(longName->text().endsWith(QChar(0x2026)));
  EXPECT_LE(QFontMetrics(menu.font()).horizontalAdvance(longName->text()), kMenuNameWidth);
  EXPECT_EQ(longName->toolTip(), name);
  // A QMenu shows its entries' tips only when told to, so the cut entry has to switch them on; the
  // short one above left them off.
  EXPECT_TRUE(menu.toolTipsVisible());
}

TEST(WindowDragModifierTest, OnlyAnEnabledAreaMovesTheWindowAndTogglingKeepsIt) {
  int moves = 0;
  QWidget window;
  // Takes the place of the system move; returning true says that the window system took it, so the
  // press is accepted.
  auto* area = new WindowDragModifier(false, &window, [&](QWindow&) {
    ++moves;
    return true;
  });
  area->setGeometry(0, 0, 100, 40);
  window.resize(100, 40);
  // Showing creates the native window. Without its handle an enabled area would not call the
  // starter either, and the count could not reach 1.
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
  // Set before the button is built, as its constructor reads the label and the help text once.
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
