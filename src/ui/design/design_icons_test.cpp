#include "ui/design/design_icons.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSvgRenderer>

namespace orvane {
namespace {

TEST(DesignIconsTest, EveryNameHasItsOwnValidSvg) {
  const QStringList required{
      QStringLiteral("captions.bubble"), QStringLiteral("power"),
      QStringLiteral("globe"),           QStringLiteral("gearshape"),
      QStringLiteral("chevron.up"),      QStringLiteral("xmark"),
      QStringLiteral("person.fill"),     QStringLiteral("person.wave.2.fill"),
      QStringLiteral("doc.on.doc"),      QStringLiteral("lock.shield.fill")};
  for (const QString& name : required)
    EXPECT_TRUE(DesignIcons::names().contains(name)) << name.toStdString();
  QStringList files;
  for (const QString& name : DesignIcons::names()) {
    const std::optional<QString> resource = DesignIcons::resourcePath(name);
    ASSERT_TRUE(resource) << name.toStdString();
    EXPECT_TRUE(QFile::exists(*resource)) << resource->toStdString();
    EXPECT_TRUE(QSvgRenderer(*resource).isValid()) << resource->toStdString();
    EXPECT_FALSE(files.contains(*resource));
    files << *resource;
  }
}

TEST(DesignIconsTest, TheRecordSymbolIsADotInsideARing) {
  const QColor tint(0x4C, 0xC4, 0x9A);
  const QImage image = DesignIcons::render(QStringLiteral("record.circle"), QSize(24, 24), tint);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.pixelColor(12, 12), tint) << "the filled dot";
  EXPECT_EQ(image.pixelColor(18, 12).alpha(), 0) << "the gap between dot and ring";
  EXPECT_GT(image.pixelColor(21, 12).alpha(), 128) << "the ring";
  EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
}

TEST(DesignIconsTest, RendersInTheTintAndRefusesUnknownNames) {
  const QColor tint(0x2F, 0x6F, 0xAD);
  const QImage image = DesignIcons::render(QStringLiteral("stop.fill"), QSize(24, 24), tint);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.pixelColor(12, 12), tint);
  EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0);

  EXPECT_FALSE(DesignIcons::resourcePath(QStringLiteral("no.such.symbol")));
  EXPECT_TRUE(DesignIcons::render(QStringLiteral("no.such.symbol"), QSize(24, 24), tint).isNull());
  EXPECT_TRUE(DesignIcons::render(QStringLiteral("power"), QSize(0, 0), tint).isNull());
  QImage canvas(24, 24, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  QPainter painter(&canvas);
  EXPECT_FALSE(DesignIcons::paint(painter, QRectF(0, 0, 24, 24), QStringLiteral("nope"), tint));
  EXPECT_TRUE(DesignIcons::paint(painter, QRectF(0, 0, 24, 24), QStringLiteral("xmark"), tint));
  painter.end();
  EXPECT_EQ(canvas.pixelColor(12, 12), tint);
}

}  // namespace
}  // namespace orvane
