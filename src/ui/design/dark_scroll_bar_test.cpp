#include "ui/design/dark_scroll_bar.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <memory>

#include "support/fake_desktop_appearance.h"

namespace orvane {
namespace {

// Brightest pixel of `area` in `image`, as HSL lightness 0…255.
int brightest(const QImage& image, const QRect& area) {
  int most = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      most = std::max(most, image.pixelColor(x, y).lightness());
    }
  }
  return most;
}

// An overflowing area on the black panel, as the caption board and the answers have.
TEST(DarkScrollBarTest, AnOverflowingAreaOnTheDarkPanelShowsAThinDarkBar) {
  QWidget panel;
  QPalette black = panel.palette();
  black.setColor(QPalette::Window, Qt::black);
  panel.setPalette(black);
  panel.setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(&panel);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* area = new QScrollArea(&panel);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget;
  content->setFixedSize(200, 2000);
  area->setWidget(content);
  area->setAutoFillBackground(false);
  area->viewport()->setAutoFillBackground(false);
  layout->addWidget(area);
  DarkScrollBar::apply(*area);
  panel.resize(320, 240);
  panel.show();
  QApplication::processEvents();

  const QScrollBar* bar = area->verticalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->width(), DarkScrollBar::kThickness);
  QImage image(panel.size(), QImage::Format_ARGB32);
  image.fill(Qt::black);
  panel.render(&image);
  const QRect barArea(bar->mapTo(&panel, QPoint(0, 0)), bar->size());
  const int lightness = brightest(image, barArea);
  EXPECT_GT(lightness, 20) << "the handle shows";
  EXPECT_LT(lightness, 110) << "no light bar on the dark panel";
}

// The views that follow the desktop get the same thin bar in the scheme's own colours, restyled
// when the scheme changes, and an area gone before the appearance leaves nothing behind.
TEST(DarkScrollBarTest, AFollowingAreaTakesTheSchemesThinBarAndKeepsFollowing) {
  test::FakeDesktopAppearance appearance(false);
  auto area = std::make_unique<QScrollArea>();
  DarkScrollBar::follow(*area, appearance);
  EXPECT_EQ(area->verticalScrollBar()->styleSheet(), DarkScrollBar::styleSheet(ColorScheme::light));
  EXPECT_EQ(area->horizontalScrollBar()->styleSheet(),
            DarkScrollBar::styleSheet(ColorScheme::light));
  appearance.setPrefersDark(true);
  EXPECT_EQ(area->verticalScrollBar()->styleSheet(), DarkScrollBar::styleSheet(ColorScheme::dark));
  EXPECT_NE(DarkScrollBar::styleSheet(ColorScheme::dark),
            DarkScrollBar::styleSheet(ColorScheme::light));
  EXPECT_TRUE(DarkScrollBar::styleSheet(ColorScheme::light).contains(QStringLiteral("add-line")))
      << "no arrow buttons in either scheme";
  area.reset();
  appearance.setPrefersDark(false);
}

}  // namespace
}  // namespace orvane
