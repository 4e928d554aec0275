/*
 * Drives the page through its real cards: a click must show the form as chosen, store it, move the
 * answers and post the notice, while a notice from elsewhere only moves the selection. The fixture
 * owns the defaults, screens, notifications and appearance and hands them to the page by
 * reference, so a test can change them from outside and read back the outcome. The glyph test
 * needs no page: it paints into an image and compares single pixels. Two tests also write pictures
 * for viewing.
 */
#include "ui/settings/display_placement_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "foundation/user_defaults.h"
#include "support/fake_desktop_appearance.h"
#include "support/fake_screens.h"
#include "support/ui_language.h"
#include "ui/windows/notch_shell_controller.h"

#ifndef ORVANE_SCREENSHOT_DIR
// A relative folder, so without a definition from the build the pictures land under the directory
// the tests are run from.
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

using test::FakeScreens;

// Showing the widget and running the event loop lets its layout settle before the size is read for
// the image. A failed folder check returns from this helper alone; the calling test goes on.
void saveImage(QWidget& widget, const char* file) {
  widget.show();
  QApplication::processEvents();
  QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  widget.render(&image);
  const QString folder = QString::fromUtf8(ORVANE_SCREENSHOT_DIR);
  ASSERT_TRUE(QDir().mkpath(folder));
  EXPECT_TRUE(image.save(folder + u'/' + QString::fromLatin1(file))) << file;
}

class DisplayPlacementPageTest : public ::testing::Test {
 protected:
  DisplayPlacementModel::Dependencies dependencies() {
    return {
        .defaults = *defaults,
        .screens = screens,
        .showAnswerDisplay =
            [this] {
              // Records what is stored at the moment of the call, not what was clicked, so a call
              // made before the store would leave an empty or earlier value here.
              shown.push_back(
                  defaults->stringValue(QString::fromLatin1(kAnswerDisplayModeKey)).value_or(""));
            },
        .notifications = center};
  }

  // Replaces the page of an earlier call: the new one is built first, then the old one is deleted,
  // which ends the life of the reference returned before.
  DisplayPlacementPage& open() {
    page = std::make_unique<DisplayPlacementPage>(dependencies(), appearance);
    page->resize(680, 260);
    return *page;
  }

  QString stored() const {
    return defaults->stringValue(QString::fromLatin1(kAnswerDisplayModeKey)).value_or(QString());
  }

  const test::UiLanguage english{"en-US"};
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  FakeScreens screens{{FakeScreens::plain({0, 0, 1440, 900})}};
  NotificationCenter center;
  test::FakeDesktopAppearance appearance;
  std::vector<QString> shown;
  // Members are destroyed in reverse order, so the page, declared last, goes before the defaults,
  // screens, notification centre and appearance it refers to. Keep it last.
  std::unique_ptr<DisplayPlacementPage> page;
};

TEST_F(DisplayPlacementPageTest, TheBadgeGoesToTheNotchOnlyWithANotchedScreen) {
  DisplayPlacementPage& plain = open();
  EXPECT_EQ(plain.model().recommended(), AnswerDisplayMode::window);
  EXPECT_TRUE(plain.card(AnswerDisplayMode::window)->isRecommended());
  EXPECT_FALSE(plain.card(AnswerDisplayMode::notch)->isRecommended());
  EXPECT_EQ(plain.model().mode(), AnswerDisplayMode::window) << "nothing stored, no notch";

  // The recommendation is read once, when the model is made, so the screens change first and a
  // second page is opened. The second rectangle is shorter than the first by 982 - 945 = 37, the
  // same 37 that follows it.
  screens.setScreens({FakeScreens::notched({0, 0, 1512, 982}, {0, 0, 1512, 945}, 37, 200)});
  DisplayPlacementPage& notched = open();
  EXPECT_EQ(notched.model().recommended(), AnswerDisplayMode::notch);
  EXPECT_TRUE(notched.card(AnswerDisplayMode::notch)->isRecommended());
  EXPECT_TRUE(notched.card(AnswerDisplayMode::notch)->isSelected());
  EXPECT_EQ(notched.card(AnswerDisplayMode::captionBar)->objectName(),
            QStringLiteral("orvane.placement.captionBar"));
}

TEST_F(DisplayPlacementPageTest, ChoosingACardStoresShowsAndPostsEveryTime) {
  DisplayPlacementPage& p = open();
  int posts = 0;
  ObserverToken token = center.addObserver(
      QString::fromLatin1(NotchShellController::kAnswerDisplayVisibilityDidChange),
      [&posts](const QVariantMap&) { ++posts; });
  p.card(AnswerDisplayMode::captionBar)->click();
  EXPECT_EQ(stored(), QStringLiteral("captionBar"));
  EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("captionBar")}))
      << "the answers move after the form is stored";
  EXPECT_EQ(posts, 1);
  EXPECT_TRUE(p.card(AnswerDisplayMode::captionBar)->isSelected());
  EXPECT_FALSE(p.card(AnswerDisplayMode::window)->isSelected());
  EXPECT_EQ(p.descriptionLabel().text(),
            QStringLiteral("A see-through strip like video subtitles: original and translation, "
                           "newest at the bottom. Drag to move, drag the edges to resize."));
  saveImage(p, "settings-display-placement.png");

  // Clicking the card that is already selected must not be skipped as unchanged: both counts go
  // from 1 to 2.
  p.card(AnswerDisplayMode::captionBar)->click();
  EXPECT_EQ(shown.size(), 2U) << "the selected card repeats the whole sequence";
  EXPECT_EQ(posts, 2);
}

TEST_F(DisplayPlacementPageTest, ALegacyFormReadsAsTheWindowAndNoticesMoveTheSelection) {
  defaults->set(QString::fromLatin1(kAnswerDisplayModeKey), QStringLiteral("dockLeft"));
  DisplayPlacementPage& p = open();
  EXPECT_TRUE(p.card(AnswerDisplayMode::window)->isSelected());
  EXPECT_EQ(stored(), QStringLiteral("dockLeft")) << "reading rewrites nothing";

  // The menu or the prompter changed the form.
  defaults->set(QString::fromLatin1(kAnswerDisplayModeKey), QStringLiteral("notch"));
  // The notice is what makes the model read the stored form again, so the new value has to be
  // written before it is posted.
  center.post(QString::fromLatin1(NotchShellController::kAnswerDisplayVisibilityDidChange));
  EXPECT_TRUE(p.card(AnswerDisplayMode::notch)->isSelected());
  EXPECT_FALSE(p.card(AnswerDisplayMode::window)->isSelected());
  // Following a change made elsewhere must not move the answers again, as a click would.
  EXPECT_TRUE(shown.empty());
}

// All six glyphs, light over dark.
TEST(PlacementGlyphTest, EveryFormChosenAndNotInBothAppearances) {
  // Both appearances are declared before the sheet, because the glyphs deleted with the sheet keep
  // references to them.
  test::FakeDesktopAppearance light;
  test::FakeDesktopAppearance dark;
  dark.setPrefersDark(true);
  QWidget sheet;
  auto* rows = new QVBoxLayout(&sheet);
  for (test::FakeDesktopAppearance* appearance : {&light, &dark}) {
    auto* strip = new QWidget;
    QPalette background = strip->palette();
    background.setColor(QPalette::Window, DesignColor::surface.resolve(colorSchemeOf(*appearance)));
    strip->setPalette(background);
    strip->setAutoFillBackground(true);
    auto* line = new QHBoxLayout(strip);
    for (AnswerDisplayMode mode : allAnswerDisplayModes()) {
      for (bool selected : {false, true}) {
        auto* glyph = new PlacementGlyph(mode, selected, *appearance);
        // Asked before the glyph joins a layout, so the size comes from the glyph itself.
        EXPECT_EQ(glyph->size(), QSize(112, 72));
        line->addWidget(glyph);
      }
    }
    rows->addWidget(strip);
  }
  saveImage(sheet, "placement-glyphs.png");

  // The chosen glyph's mark is in the accent colour, the other's in the tertiary text colour.
  const auto markColour = [](AnswerDisplayMode mode, bool selected) {
    QImage image(PlacementGlyph::kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PlacementGlyph::paint(painter, QRectF(0, 0, 112, 72), mode, selected, ColorScheme::light);
    painter.end();
    // A point inside each form's mark.
    const QPoint inside = mode == AnswerDisplayMode::notch    ? QPoint(56, 10)
                          : mode == AnswerDisplayMode::window ? QPoint(56, 20)
                                                              : QPoint(56, 53);
    // The exact comparison needs a fully covered pixel: on an antialiased edge the colour would be
    // blended with the transparent background.
    return image.pixelColor(inside);
  };
  EXPECT_EQ(markColour(AnswerDisplayMode::notch, true),
            DesignColor::accent.resolve(ColorScheme::light));
  EXPECT_EQ(markColour(AnswerDisplayMode::notch, false),
            DesignColor::textTertiary.resolve(ColorScheme::light));
  EXPECT_EQ(markColour(AnswerDisplayMode::window, true),
            DesignColor::accent.resolve(ColorScheme::light));
  EXPECT_EQ(markColour(AnswerDisplayMode::captionBar, true),
            DesignColor::accent.resolve(ColorScheme::light));
}

}  // namespace
}  // namespace orvane
