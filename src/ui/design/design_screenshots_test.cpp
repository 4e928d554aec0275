// Offscreen grabs of the design pieces for review, written under screenshots/ in the build
// folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "support/fake_desktop_appearance.h"
#include "support/manual_scheduler_fixture.h"
#include "ui/design/brand_mark.h"
#include "ui/design/chip.h"
#include "ui/design/design_buttons.h"
#include "ui/design/design_font.h"
#include "ui/design/design_icons.h"
#include "ui/design/design_surface.h"
#include "ui/design/listening_meter.h"
#include "ui/design/seal_scene.h"
#include "ui/design/surfaces.h"

#ifndef ORVANE_SCREENSHOT_DIR
// Fallback when the build defines no folder. Being relative, it resolves against the working
// directory of the test process.
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

// Device pixels per logical unit in the grabs, unless a caller of render() passes its own scale.
constexpr qreal kScale = 2;

// The image is allocated in device pixels, and its pixel ratio lets the widget paint in logical
// units: a 360 by 84 widget at scale 2 gives 720 by 168 pixels. The transparent fill is needed
// because a new QImage holds uninitialised memory, which would show wherever the widget paints
// nothing.
QImage render(QWidget& widget, qreal scale = kScale) {
  QImage image(widget.size() * scale, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::transparent);
  widget.render(&image);
  return image;
}

// ASSERT_TRUE returns from this helper only, so the calling test carries on after a failed folder.
// The image format follows from the suffix in the file name.
void save(const QImage& image, const char* name) {
  const QString folder = QString::fromUtf8(ORVANE_SCREENSHOT_DIR);
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString file = folder + QLatin1Char('/') + QString::fromLatin1(name);
  EXPECT_TRUE(image.save(file)) << file.toStdString();
}

// The sheet behind the real widgets: canvas, swatches and the painted surfaces.
class TokenSheet : public QWidget {
 public:
  explicit TokenSheet(platform::DesktopAppearance& appearance) : appearance_(appearance) {}

  static constexpr int kSwatchColumns = 6;
  static constexpr QSize kSwatch{150, 46};
  static constexpr int kMargin = 24;
  // The literals 24 and 15 must keep up with the lengths of the two token arrays, or the surfaces
  // would be painted over the swatches. Both divisions round up: 24 gives 4 rows and 15 gives 3,
  // so the result is 24 + 30 + 7 * 54 + 30 = 462.
  int swatchesBottom() const {
    const int adaptiveRows = (24 + kSwatchColumns - 1) / kSwatchColumns;
    const int notchRows = (15 + kSwatchColumns - 1) / kSwatchColumns;
    return kMargin + 30 + (adaptiveRows + notchRows) * (kSwatch.height() + 8) + 30;
  }
  int surfacesTop() const { return swatchesBottom() + 10; }
  QWidget* focused = nullptr;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const ColorScheme scheme = colorSchemeOf(appearance_);
    // Painted first, beneath everything else. The margin stays bare, which lets the test read the
    // canvas colour near the corner.
    painter.fillRect(rect(), DesignColor::canvas.resolve(scheme));
    painter.setPen(DesignColor::textPrimary.resolve(scheme));
    painter.setFont(DesignFont::title.font());
    painter.drawText(QPoint(kMargin, kMargin + 16), scheme == ColorScheme::dark
                                                        ? QStringLiteral("Design tokens — dark")
                                                        : QStringLiteral("Design tokens — light"));
    int y = kMargin + 30;
    // The returned y is the line below the last row of swatches and places the heading of the
    // second group.
    y = paintSwatches(painter, DesignColor::all, y, scheme);
    painter.setPen(DesignColor::textSecondary.resolve(scheme));
    painter.setFont(DesignFont::badge.font());
    painter.drawText(QPoint(kMargin, y + 12), QStringLiteral("NOTCH (FIXED)"));
    paintSwatches(painter, NotchColor::all, y + 20, scheme);

    // Taken from surfacesTop() rather than from the swatches' return value, because tokenSheet()
    // places the real widgets from the same number.
    const int top = surfacesTop();
    const QRectF raised(kMargin, top, 200, 90);
    const QRectF console(kMargin + 230, top, 200, 90);
    const QRectF liveBlock(kMargin + 460, top, 200, 90);
    const QRectF idleBlock(kMargin + 690, top, 200, 90);
    paintRaisedSurface(painter, raised, scheme);
    paintConsoleSurface(painter, console, scheme);
    paintStageBlock(painter, liveBlock, true, scheme);
    paintStageBlock(painter, idleBlock, false, scheme);
    const QRectF plain(kMargin, top + 110, 200, 40);
    const QRectF hovered(kMargin + 230, top + 110, 200, 40);
    const QRectF selected(kMargin + 460, top + 110, 200, 40);
    // The three calls differ only in the selected flag and the hover amount: neither, fully
    // hovered, then selected without hover.
    paintInteractiveSurface(painter, plain, false, 0, DesignColor::accent, scheme);
    paintInteractiveSurface(painter, hovered, false, 1, DesignColor::accent, scheme);
    paintInteractiveSurface(painter, selected, true, 0, DesignColor::accent, scheme);
    painter.setFont(DesignFont::body.font());
    painter.setPen(DesignColor::textPrimary.resolve(scheme));
    const std::pair<QRectF, const char*> captions[] = {
        {raised, "Raised"},         {console, "Console"},
        {liveBlock, "Stage, live"}, {idleBlock, "Stage, not live"},
        {plain, "Interactive"},     {hovered, "Hovered"},
        {selected, "Selected"},
    };
    for (const auto& [area, text] : captions) {
      // The captions hold copies of the rectangles, so comparing them finds the two stage blocks.
      // Their text starts at the block's padding, where real content would begin.
      const bool stage = area == liveBlock || area == idleBlock;
      painter.drawText(area.adjusted(stage ? kStageBlockPadding : 14, 0, 0, 0),
                       Qt::AlignVCenter | Qt::AlignLeft, QString::fromUtf8(text));
    }
  }

 private:
  // Templated on the length because the two token arrays may differ in size. Cells fill row by
  // row: index 8 lands in column 2 of row 1, at x = 24 + 2 * 158 = 340 and 54 below the start.
  template <size_t N>
  int paintSwatches(QPainter& painter, const std::array<DesignColor::Named, N>& tokens, int y,
                    ColorScheme scheme) {
    for (size_t i = 0; i < N; ++i) {
      const int column = static_cast<int>(i) % kSwatchColumns;
      const int row = static_cast<int>(i) / kSwatchColumns;
      const QRectF cell(kMargin + column * (kSwatch.width() + 8), y + row * (kSwatch.height() + 8),
                        kSwatch.width(), kSwatch.height());
      paintRaisedSurface(painter, cell, scheme);
      const QRectF chip(cell.left() + 8, cell.top() + 8, 30, 30);
      // Save and restore confine the antialiasing, border pen and fill brush to the colour chip.
      painter.save();
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setPen(QPen(DesignColor::border.resolve(scheme), 1));
      painter.setBrush(tokens[i].color.resolve(scheme));
      painter.drawRoundedRect(chip, 6, 6);
      painter.restore();
      painter.setPen(DesignColor::textPrimary.resolve(scheme));
      painter.setFont(DesignFont::footnote.font());
      // 46 is the chip's 8 inset, its 30 width and another 8 of gap.
      const QRectF text = cell.adjusted(46, 6, -6, -6);
      // The length is passed along, so the name need not end in a null character.
      const QString name =
          QString::fromLatin1(tokens[i].name.data(), static_cast<qsizetype>(tokens[i].name.size()));
      painter.drawText(text, Qt::AlignTop | Qt::AlignLeft, name);
      painter.setPen(DesignColor::textSecondary.resolve(scheme));
      // The colour prints as six hex digits padded with zeros, so 0x00ff7f reads 00FF7F. Opacity
      // is appended only below 1, for example " @0.5".
      painter.drawText(
          text, Qt::AlignBottom | Qt::AlignLeft,
          QStringLiteral("%1")
                  .arg(tokens[i].color.rgbFor(scheme), 6, 16, QLatin1Char('0'))
                  .toUpper() +
              (tokens[i].color.opacity < 1 ? QStringLiteral(" @%1").arg(tokens[i].color.opacity)
                                           : QString()));
    }
    const int rows = static_cast<int>((N + kSwatchColumns - 1) / kSwatchColumns);
    // Includes the gap after the last row, so the next group can start here directly.
    return y + rows * (kSwatch.height() + 8);
  }

  platform::DesktopAppearance& appearance_;
};

class DesignScreenshotsTest : public test::ManualSchedulerTest {
 protected:
  // Lays real widgets out by hand over the painted sheet and grabs the result. The appearance is
  // declared before the sheet so that it outlives the sheet and the children holding a reference
  // to it. Positions build downwards: the surfaces start at 472, the buttons at 642, the icons at
  // 702 and the chips at 758.
  QImage tokenSheet(bool dark) {
    test::FakeDesktopAppearance appearance(dark);
    TokenSheet sheet(appearance);
    // The width must be final here, 48 + 6 * 158 = 996, since the brand is placed from the right
    // edge. The height waits until the last row is known.
    sheet.resize(TokenSheet::kMargin * 2 + 6 * (TokenSheet::kSwatch.width() + 8), 0);
    // The painted surfaces span 150 from surfacesTop(), two 90 and 40 high rows with a gap, which
    // leaves 20 before the buttons.
    const int top = sheet.surfacesTop() + 170;
    // Parenting comes first: it hands ownership to the sheet, and Qt moves a reparented widget to
    // (0, 0), which would undo an earlier move. With no layout in charge, the size hint has to be
    // applied by hand. Returning the widget lets callers advance x by its width.
    auto place = [&](QWidget* widget, int x, int y) {
      widget->setParent(&sheet);
      widget->move(x, y);
      widget->resize(widget->sizeHint());
      return widget;
    };
    int x = TokenSheet::kMargin;
    for (auto [kind, text] :
         {std::pair{PillButtonKind::start, "Start"}, std::pair{PillButtonKind::stop, "Stop"},
          std::pair{PillButtonKind::paused, "Resume"}}) {
      x += place(new PillButton(kind, QString::fromLatin1(text), scheduler, appearance), x, top)
               ->width() +
           12;
    }
    x += place(new PillButton(PillButtonKind::start, QStringLiteral("Start live captions now"),
                              scheduler, appearance),
               x, top)
             ->width() +
         24;
    x = TokenSheet::kMargin;
    const int icons = top + 60;
    for (const char* symbol :
         {"captions.bubble", "power", "globe", "gearshape", "chevron.up", "xmark"}) {
      x += place(new IconButton(QString::fromLatin1(symbol), scheduler, appearance), x, icons)
               ->width() +
           10;
    }
    auto* pressed = new IconButton(QStringLiteral("pause.fill"), scheduler, appearance);
    place(pressed, x, icons);
    // Sets the pressed state directly, so the grab shows it without a mouse event.
    pressed->setDown(true);

    const int chips = icons + 56;
    x = TokenSheet::kMargin;
    x += place(new Chip(QStringLiteral("Live"), QStringLiteral("captions.bubble"),
                        DesignColor::success, appearance),
               x, chips)
             ->width() +
         10;
    x += place(new Chip(QStringLiteral("English → Español"), QStringLiteral("globe"),
                        DesignColor::accent, appearance),
               x, chips)
             ->width() +
         10;
    x += place(new Chip(QStringLiteral("Paused"), QString(), DesignColor::paused, appearance), x,
               chips)
             ->width() +
         10;
    auto* cut = new Chip(QStringLiteral("A chip whose long label is cut to one line"), QString(),
                         DesignColor::warning, appearance);
    place(cut, x, chips);
    // Narrower than the label on purpose, to show how a chip cuts its text. It overrides the size
    // hint that place() applied.
    cut->resize(150, cut->sizeHint().height());
    x += 150 + 30;

    auto* field = new QLineEdit(QStringLiteral("Focused field"));
    place(field, x, chips - 4);
    field->resize(200, 30);
    // Without its own frame, the field is outlined by the focus ring alone.
    field->setFrame(false);
    field->setTextMargins(8, 0, 8, 0);
    // The colours are resolved once and would not follow a later scheme change, which is enough
    // because each sheet is built for one scheme.
    QPalette fieldPalette = field->palette();
    fieldPalette.setColor(QPalette::Base, DesignColor::surface.resolve(colorSchemeOf(appearance)));
    fieldPalette.setColor(QPalette::Text,
                          DesignColor::textPrimary.resolve(colorSchemeOf(appearance)));
    field->setPalette(fieldPalette);
    // Created after the field was placed, because the ring takes the target's parent at
    // construction and shares its coordinates.
    auto* ring = new FocusRing(field, 6, appearance);

    auto* title = new QLabel(QStringLiteral("Orvane"));
    title->setFont(DesignFont::title.font());
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText,
                     DesignColor::textPrimary.resolve(colorSchemeOf(appearance)));
    title->setPalette(palette);
    auto* brand = new BrandTitle(25, title);
    place(brand, sheet.width() - 160, TokenSheet::kMargin - 4);

    sheet.resize(sheet.width(), chips + 60);
    // Showing and activating must come before the focus change: the ring appears only when its
    // target is visible and has focus, and a widget has focus only in the active window.
    sheet.show();
    QApplication::setActiveWindow(&sheet);
    ring->setFocused(true);
    EXPECT_TRUE(ring->isShowingRing());
    // Grabbed last, with the children in place and the ring showing.
    const QImage image = render(sheet);
    return image;
  }
};

TEST_F(DesignScreenshotsTest, TokenSheets) {
  for (bool dark : {true, false}) {
    const QImage image = tokenSheet(dark);
    const ColorScheme scheme = dark ? ColorScheme::dark : ColorScheme::light;
    // pixelColor() counts device pixels, so (4, 4) is logical (2, 2), well inside the empty margin
    // of 24.
    EXPECT_EQ(image.pixelColor(4, 4), DesignColor::canvas.resolve(scheme));
    save(image, dark ? "design-tokens-dark.png" : "design-tokens-light.png");
  }
}

TEST_F(DesignScreenshotsTest, ListeningMeters) {
  test::FakeDesktopAppearance appearance(true);
  QWidget strip;
  strip.setAutoFillBackground(true);
  QPalette palette = strip.palette();
  // Notch colours are resolved without a scheme, as they are the fixed set.
  palette.setColor(QPalette::Window, NotchColor::raised.resolve(std::nullopt));
  palette.setColor(QPalette::WindowText, NotchColor::textSecondary.resolve(std::nullopt));
  strip.setPalette(palette);
  strip.resize(240, 44);
  // The meters read these through reference captures, so they are declared first and outlive the
  // meters.
  std::optional<float> silent = -70.0f;
  std::optional<float> loud = -18.0f;
  // Gets the same level as the live meter but with the flag off, so a difference between the two
  // comes from the flag. The meters are stack objects with the strip as parent: declared after it,
  // they are destroyed first and leave its child list before it deletes its children.
  ListeningMeter idle([] { return std::optional<float>(-18.0f); }, false, NotchColor::success,
                      scheduler, appearance, &strip);
  ListeningMeter quiet([&] { return silent; }, true, NotchColor::success, scheduler, appearance,
                       &strip);
  ListeningMeter live([&] { return loud; }, true, NotchColor::success, scheduler, appearance,
                      &strip);
  const std::pair<ListeningMeter*, const char*> meters[] = {
      {&idle, "idle"}, {&quiet, "silent"}, {&live, "live"}};
  // Steps of 78 put the meters at 14, 92 and 170, each label 19 to the right of its meter, within
  // the strip's 240.
  int x = 14;
  for (const auto& [meter, name] : meters) {
    meter->move(x, 15);
    auto* label = new QLabel(QString::fromLatin1(name), &strip);
    label->setFont(DesignFont::footnote.font());
    label->move(x + 19, 14);
    x += 78;
  }
  strip.show();
  // Simulated time gives the meters a chance to move before the grab. The loud one must have grown
  // past 4 while the silent one still shows exactly 4.
  advance(0.5);
  EXPECT_GT(live.displayedHeights()[1], 4);
  EXPECT_EQ(quiet.displayedHeights()[1], 4);
  // A scale of 4 enlarges this small strip to 960 by 176 pixels.
  save(render(strip, 4), "listening-meter.png");
}

TEST_F(DesignScreenshotsTest, SealScenes) {
  for (bool dark : {true, false}) {
    test::FakeDesktopAppearance appearance(dark);
    SealScene scene(84, scheduler, appearance);
    scene.resize(360, 84);
    scene.show();
    const QRectF head = scene.headFrame();
    // Measured against the scene's 84, the expected width, height and x are factors of 1.05, 0.66
    // and 0.55.
    EXPECT_NEAR(head.width(), 88.2, 1e-9);
    EXPECT_NEAR(head.height(), 55.44, 1e-9);
    EXPECT_NEAR(head.x(), 46.2, 1e-9);
    save(render(scene), dark ? "seal-scene-dark.png" : "seal-scene-light.png");
  }
}

TEST_F(DesignScreenshotsTest, IconTable) {
  // Every symbol of the table at the size the views draw it, with its name, to compare strokes.
  const QStringList names = DesignIcons::names();
  constexpr int kColumns = 6;
  constexpr QSize kCell{190, 40};
  // Rounds up so a partly filled last row still gets space: 37 names need 7 rows.
  const int rows = static_cast<int>((names.size() + kColumns - 1) / kColumns);
  QImage image(QSize(kColumns * kCell.width(), rows * kCell.height()) * kScale,
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(kScale);
  image.fill(DesignColor::canvas.resolve(ColorScheme::light));
  QPainter painter(&image);
  painter.setFont(DesignFont::footnote.font());
  painter.setPen(DesignColor::textSecondary.resolve(ColorScheme::light));
  const QColor ink = DesignColor::textPrimary.resolve(ColorScheme::light);
  for (int i = 0; i < names.size(); ++i) {
    // Index 7 is column 1 of row 1, so its icon starts at (198, 48), 8 inside its cell.
    const QPointF origin((i % kColumns) * kCell.width() + 8, (i / kColumns) * kCell.height() + 8);
    // A symbol that cannot be painted fails the test by name, and the loop goes on to report
    // others.
    EXPECT_TRUE(DesignIcons::paint(painter, QRectF(origin, QSizeF(24, 24)), names[i], ink))
        << names[i].toStdString();
    // The text starts 8 past the 24 wide icon and is 146 wide, ending 4 short of the next cell.
    painter.drawText(QRectF(origin.x() + 32, origin.y(), kCell.width() - 44, 24),
                     Qt::AlignVCenter | Qt::AlignLeft, names[i]);
  }
  // The painter is still in scope, so it is ended by hand to release the image before saving.
  painter.end();
  save(image, "design-icons.png");
}

}  // namespace
}  // namespace orvane
