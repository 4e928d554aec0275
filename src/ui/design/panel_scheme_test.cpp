/*
 * Checks that the dark palette carries the design colours and that it reaches the windows opened
 * from a marked panel. The second test takes one panel through a drop-down, a menu and a message
 * box, then opens a menu from an unmarked widget as the counter-example. Events are processed
 * after a window opens and before its colours are read.
 */
#include "ui/design/panel_scheme.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMessageBox>
#include <QVBoxLayout>

namespace orvane {
namespace {

QColor dark(const ColorToken& token) { return token.resolve(ColorScheme::dark); }

TEST(PanelSchemeTest, ThePaletteIsTheDesignColoursOfTheScheme) {
  const QPalette palette = schemePalette(ColorScheme::dark);
  EXPECT_EQ(palette.color(QPalette::Base), dark(DesignColor::surface));
  EXPECT_EQ(palette.color(QPalette::Button), dark(DesignColor::surface));
  EXPECT_EQ(palette.color(QPalette::Text), dark(DesignColor::textPrimary));
  EXPECT_EQ(palette.color(QPalette::Window), dark(DesignColor::canvas));
  EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Text), dark(DesignColor::textTertiary));
  EXPECT_EQ(schemePalette(ColorScheme::light).color(QPalette::Base),
            DesignColor::surface.resolve(ColorScheme::light));
}

// A drop-down, its popup, a menu and a dialog opened from a dark panel draw dark; those of an
// ordinary window keep the desktop's palette.
TEST(PanelSchemeTest, WindowsOpenedFromADarkPanelTakeItsPalette) {
  PanelSchemeFollower::install();
  const QColor desktopBase = QApplication::palette().color(QPalette::Base);
  // If the two colours were equal, the last check could not tell an untouched menu from a darkened
  // one.
  ASSERT_NE(desktopBase, dark(DesignColor::surface));

  QWidget panel;
  panel.setProperty(PanelSchemeFollower::kPanelProperty, true);
  // The transparent Window role is set before the panel is shown, so the check below shows that
  // the scheme's colours reach the other roles without replacing this one.
  QPalette own = panel.palette();
  own.setColor(QPalette::Window, Qt::transparent);
  panel.setPalette(own);
  auto* column = new QVBoxLayout(&panel);
  auto* combo = new QComboBox;
  combo->addItems({QStringLiteral("English"), QStringLiteral("日本語")});
  column->addWidget(combo);
  panel.show();
  QApplication::processEvents();
  EXPECT_EQ(combo->palette().color(QPalette::Base), dark(DesignColor::surface));
  EXPECT_EQ(combo->palette().color(QPalette::ButtonText), dark(DesignColor::textPrimary));
  EXPECT_EQ(panel.palette().color(QPalette::Window), QColor(Qt::transparent))
      << "a see-through panel stays see-through";

  combo->showPopup();
  QApplication::processEvents();
  QWidget* popup = combo->view()->window();
  // The list must sit in a window of its own, or the checks below would only look at the panel
  // again.
  ASSERT_NE(popup, &panel);
  EXPECT_EQ(popup->palette().color(QPalette::Base), dark(DesignColor::surface));
  EXPECT_EQ(combo->view()->palette().color(QPalette::Base), dark(DesignColor::surface))
      << "the list draws dark too";
  // Closing and reopening covers a palette that would hold for the first opening only.
  combo->hidePopup();
  combo->showPopup();
  QApplication::processEvents();
  EXPECT_EQ(combo->view()->palette().color(QPalette::Base), dark(DesignColor::surface))
      << "and again when it opens a second time";
  combo->hidePopup();

  // The parent is the combo, so the marked panel is the menu's grandparent and not its direct
  // parent.
  QMenu menu(combo);
  menu.addAction(QStringLiteral("Rename"));
  QMenu* sub = menu.addMenu(QStringLiteral("More"));
  sub->addAction(QStringLiteral("Delete"));
  menu.popup(QPoint(10, 10));
  QApplication::processEvents();
  EXPECT_EQ(menu.palette().color(QPalette::Window), dark(DesignColor::canvas));
  menu.close();

  QMessageBox box(QMessageBox::Warning, QString(), QStringLiteral("Delete?"), QMessageBox::Ok,
                  &panel);
  box.show();
  QApplication::processEvents();
  EXPECT_EQ(box.palette().color(QPalette::WindowText), dark(DesignColor::textPrimary));
  box.close();

  // This widget lacks the panel property, so its menu has no marked panel above it.
  QWidget ordinary;
  QMenu light(&ordinary);
  light.addAction(QStringLiteral("Open"));
  light.popup(QPoint(10, 10));
  QApplication::processEvents();
  EXPECT_EQ(light.palette().color(QPalette::Base), desktopBase) << "outside the panels: as is";
  light.close();
}

}  // namespace
}  // namespace orvane
