/*
 * Checks the icon table against the SVG resources, then checks what the drawn symbols look like.
 * The first test covers names and files, and the rest render symbols at small fixed sizes and read
 * single pixels or count covered ones. Alpha alone tells whether a pixel belongs to a symbol,
 * since render() replaces the drawn colours with the tint. The pixel positions are tied to the
 * present artwork, so redrawing an SVG may call for new ones.
 */
#include "ui/design/design_icons.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSvgRenderer>

namespace orvane {
namespace {

TEST(DesignIconsTest, EveryNameHasItsOwnValidSvg) {
  const QStringList required{QStringLiteral("captions.bubble"),
                             QStringLiteral("power"),
                             QStringLiteral("globe"),
                             QStringLiteral("gearshape"),
                             QStringLiteral("chevron.up"),
                             QStringLiteral("xmark"),
                             QStringLiteral("person.fill"),
                             QStringLiteral("person.wave.2.fill"),
                             QStringLiteral("doc.on.doc"),
                             QStringLiteral("lock.shield.fill"),
                             QStringLiteral("building.2"),
                             QStringLiteral("exclamationmark.triangle.fill"),
                             QStringLiteral("doc.on.clipboard"),
                             QStringLiteral("checkmark.shield.fill"),
                             QStringLiteral("square.and.arrow.down"),
                             QStringLiteral("exclamationmark.shield"),
                             QStringLiteral("plus"),
                             QStringLiteral("lock"),
                             QStringLiteral("xmark.octagon.fill"),
                             QStringLiteral("wand.and.stars"),
                             QStringLiteral("questionmark.bubble.fill")};
  // The required names are only part of the table, and dropping one of them must fail even though
  // the loop below would still pass.
  for (const QString& name : required)
    EXPECT_TRUE(DesignIcons::names().contains(name)) << name.toStdString();
  QStringList files;
  for (const QString& name : DesignIcons::names()) {
    const std::optional<QString> resource = DesignIcons::resourcePath(name);
    // Stops the test here, because the next lines dereference the optional.
    ASSERT_TRUE(resource) << name.toStdString();
    EXPECT_TRUE(QFile::exists(*resource)) << resource->toStdString();
    EXPECT_TRUE(QSvgRenderer(*resource).isValid()) << resource->toStdString();
    // Catches a name listed twice, and also two names that differ only in a dot and a hyphen,
    // which would map to the same file.
    EXPECT_FALSE(files.contains(*resource));
    files << *resource;
  }
}

TEST(DesignIconsTest, TheRecordSymbolIsADotInsideARing) {
  const QColor tint(0x4C, 0xC4, 0x9A);
  // The centre is at 12, so the samples at 18 and 21 lie 6 and 9 pixels to its right, on the same
  // row.
  const QImage image = DesignIcons::render(QStringLiteral("record.circle"), QSize(24, 24), tint);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.pixelColor(12, 12), tint) << "the filled dot";
  EXPECT_EQ(image.pixelColor(18, 12).alpha(), 0) << "the gap between dot and ring";
  // More than half covered is enough, as the edge of a thin ring may be smoothed.
  EXPECT_GT(image.pixelColor(21, 12).alpha(), 128) << "the ring";
  EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
}

TEST(DesignIconsTest, EveryNameDrawsInsideItsBoxWithoutFillingIt) {
  // An SVG the renderer draws as nothing, or as a solid block (a cut-out drawn in white
  // instead of left open), shows no symbol once tinted.
  const QColor tint(0x2F, 0x6F, 0xAD);
  for (const QString& name : DesignIcons::names()) {
    const QImage image = DesignIcons::render(name, QSize(48, 48), tint);
    ASSERT_FALSE(image.isNull()) << name.toStdString();
    int covered = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, y).alpha() > 128) ++covered;
      }
    }
    // For 48 x 48 the area is 2304, so a symbol must cover more than 46 pixels and fewer than
    // 1728.
    const int area = image.width() * image.height();
    EXPECT_GT(covered, area / 50) << name.toStdString();
    EXPECT_LT(covered, area * 3 / 4) << name.toStdString();
  }
}

TEST(DesignIconsTest, FilledSymbolsLeaveTheirMarkOpen) {
  // The mark inside a filled symbol is a hole, so it shows the surface behind in any tint.
  const QColor tint(0x2F, 0x6F, 0xAD);
  // For each symbol, one point inside the open mark and one on the filled shape around it, both in
  // pixels of the 48 x 48 image.
  const struct {
    const char* name;
    QPoint hole;
    QPoint body;
  } cases[] = {{"exclamationmark.triangle.fill", {24, 23}, {16, 38}},
               {"checkmark.shield.fill", {22, 28}, {24, 12}},
               {"xmark.octagon.fill", {24, 24}, {24, 8}},
               {"questionmark.bubble.fill", {24, 22}, {12, 12}}};
  for (const auto& c : cases) {
    const QImage image = DesignIcons::render(QString::fromLatin1(c.name), QSize(48, 48), tint);
    EXPECT_EQ(image.pixelColor(c.hole).alpha(), 0) << c.name;
    // Equality includes alpha, so the body point has to be fully covered and not on a smoothed
    // edge.
    EXPECT_EQ(image.pixelColor(c.body), tint) << c.name;
  }
}

TEST(DesignIconsTest, RendersInTheTintAndRefusesUnknownNames) {
  const QColor tint(0x2F, 0x6F, 0xAD);
  const QImage image = DesignIcons::render(QStringLiteral("stop.fill"), QSize(24, 24), tint);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.pixelColor(12, 12), tint);
  EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0);

  EXPECT_FALSE(DesignIcons::resourcePath(QStringLiteral("no.such.symbol")));
  EXPECT_TRUE(DesignIcons::render(QStringLiteral("no.such.symbol"), QSize(24, 24), tint).isNull());
  // The name is a known one, so the null image can only come from the empty size.
  EXPECT_TRUE(DesignIcons::render(QStringLiteral("power"), QSize(0, 0), tint).isNull());
  // With one device pixel per unit, the 24 x 24 rect is drawn pixel for pixel, which lets the last
  // check expect the exact tint.
  QImage canvas(24, 24, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  QPainter painter(&canvas);
  EXPECT_FALSE(DesignIcons::paint(painter, QRectF(0, 0, 24, 24), QStringLiteral("nope"), tint));
  EXPECT_TRUE(DesignIcons::paint(painter, QRectF(0, 0, 24, 24), QStringLiteral("xmark"), tint));
  // Ends painting before the canvas is read.
  painter.end();
  // The two strokes of the cross meet at the centre.
  EXPECT_EQ(canvas.pixelColor(12, 12), tint);
}

}  // namespace
}  // namespace orvane
