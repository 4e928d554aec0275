/*
 * Checks the display settings rules, the text and opacity rows, the drawn sample and the whole
 * settings block. The fixture shares one in-memory store, one model and one notification centre
 * among the views, so a slider move can be followed into the model, the store and the labels while
 * observers record the notices. A form chosen elsewhere is imitated by storing it and then posting
 * the notice. The last test renders the views to image files and checks that they were saved, not
 * how they look.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "foundation/notification_center.h"
#include "foundation/user_defaults.h"
#include "model/display_preferences.h"
#include "model/text/ui_text_display_settings.h"
#include "support/fake_desktop_appearance.h"
#include "support/fake_screens.h"
#include "support/manual_scheduler_fixture.h"
#include "support/ui_language.h"
#include "ui/design/design_color.h"
#include "ui/design/design_icons.h"
#include "ui/design/settings_control_row.h"
#include "ui/design/toggle_switch.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/prompter/background_opacity_row.h"
#include "ui/prompter/display_mode_settings.h"
#include "ui/prompter/display_settings_rules.h"
#include "ui/prompter/prompter_content_view.h"
#include "ui/prompter/prompter_panel_body.h"
#include "ui/prompter/prompter_text_settings_rows.h"
#include "ui/windows/notch_shell_controller.h"
#include "ui/windows/prompter_model.h"

namespace orvane {
namespace {

using test::FakeScreens;

// --- the rules ---

TEST(DisplaySettingsRulesTest, EachFormShowsItsOwnRows) {
  using display_settings::FormRows;
  // A default FormRows has its four flags off, so the notch adds nothing to the text rows and the
  // layout row.
  EXPECT_EQ(display_settings::rowsFor(AnswerDisplayMode::notch), FormRows{});
  EXPECT_EQ(
      display_settings::rowsFor(AnswerDisplayMode::window),
      (FormRows{.keepOnTop = true, .positionAndSize = true, .screen = true, .opacity = true}));
  // The caption bar differs from the window in one flag: it has no keep on top row.
  EXPECT_EQ(
      display_settings::rowsFor(AnswerDisplayMode::captionBar),
      (FormRows{.keepOnTop = false, .positionAndSize = true, .screen = true, .opacity = true}));
}

TEST(DisplaySettingsRulesTest, ValuesShowRoundedHalvesAwayFromZero) {
  // 21.5 lies exactly between two sizes and goes up to 22, while 21.49 goes down to 21.
  const struct {
    double size;
    const char* text;
  } sizes[] = {{21.5, "22 pt"}, {21.49, "21 pt"}, {14, "14 pt"}, {40, "40 pt"}};
  for (const auto& c : sizes) EXPECT_EQ(UIText::pointSizeValueText(c.size), c.text) << c.size;
  EXPECT_EQ(display_settings::fontSliderPosition(21.5), 22);
  // Text and position are rounded apart and only the position is clamped. 0.625 is 62.5 per cent,
  // shown as 63%, and 12.5 steps, so position 13. 0.1 still reads 10% though its position is held
  // at 4, and 1.4 reads 140% at position 20.
  const struct {
    double opacity;
    const char* text;
    int position;
  } opacities[] = {{0.85, "85%", 17},  {1, "100%", 20}, {0.2, "20%", 4},
                   {0.625, "63%", 13}, {0.1, "10%", 4}, {1.4, "140%", 20}};
  for (const auto& c : opacities) {
    EXPECT_EQ(display_settings::opacityPercentText(c.opacity), c.text) << c.opacity;
    EXPECT_EQ(display_settings::opacitySliderPosition(c.opacity), c.position) << c.opacity;
  }
  // 17 / 20 is 0.85, the way back from the first row of the table. Below, 0 is raised to 4 and 25
  // lowered to 20 before the division.
  EXPECT_DOUBLE_EQ(display_settings::opacityForSliderPosition(17), 0.85);
  EXPECT_DOUBLE_EQ(display_settings::opacityForSliderPosition(0), 0.2) << "the floor holds";
  EXPECT_DOUBLE_EQ(display_settings::opacityForSliderPosition(25), 1.0);
}

// --- the views ---

void saveImage(QWidget& widget, const QString& file) {
  // Showing the widget and handling pending events lets its layout settle before its size is used
  // for the image.
  widget.show();
  QApplication::processEvents();
  QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it is cleared before drawing; parts the widget leaves
  // unpainted stay transparent.
  image.fill(Qt::transparent);
  widget.render(&image);
  const QString folder = QString::fromUtf8(ORVANE_SCREENSHOT_DIR);
  // A failed ASSERT leaves this helper but not the test that called it, so a caller goes on to its
  // next image.
  ASSERT_TRUE(QDir().mkpath(folder));
  EXPECT_TRUE(image.save(folder + u'/' + file)) << file.toStdString();
}

// Shared set-up for the view tests. The views get references to these members, so a view has to be
// destroyed before the fixture, which holds for views local to a test body.
class DisplaySettingsTest : public test::ManualSchedulerTest {
 protected:
  // The observers are added in the body, once the centre, the store and the counters they use have
  // been built.
  DisplaySettingsTest() {
    layoutObserver_ = center.addObserver(QString::fromLatin1(kPrompterLayoutDidChange),
                                         [this](const QVariantMap&) { ++layoutPosts; });
    preferencesObserver_ =
        center.addObserver(displayPreferencesDidChangeNotification(), [this](const QVariantMap&) {
          // What an observer reads when told.
          seenOnTop.push_back(defaults->boolValue(QString::fromLatin1(kWindowAlwaysOnTopKey)));
        });
  }

  // Builds a shown block on the fixture's members. It starts on the stored form, so a test that
  // needs a certain form persists it before calling this. The two callbacks record their calls
  // instead of touching a window or an editor.
  std::unique_ptr<DisplayModeSettings> makeBlock() {
    auto block = std::make_unique<DisplayModeSettings>(DisplayModeSettings::Dependencies{
        .model = model,
        .screens = screens,
        .notifications = center,
        .scheduler = scheduler,
        .appearance = appearance,
        .resetFrame = [this](AnswerDisplayMode mode) { resets.push_back(mode); },
        .openLayout = [this] { ++layoutOpens; },
    });
    block->resize(720, 900);
    block->show();
    return block;
  }
  void chooseElsewhere(AnswerDisplayMode mode) {
    // Stored before the post, because the block reads the stored form again when the notice
    // arrives; the other way round it would find the old form.
    persistAnswerDisplayMode(mode, *defaults);
    center.post(QString::fromLatin1(NotchShellController::kAnswerDisplayVisibilityDidChange));
  }

  // Members are built in the order declared, and the model takes both the store and the centre, so
  // those two must stay above it.
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  NotificationCenter center;
  PrompterModel model{*defaults, center};
  FakeScreens screens{{FakeScreens::plain({0, 0, 1440, 900})}};
  test::FakeDesktopAppearance appearance{true};
  int layoutPosts = 0;
  // One entry for each display preferences notice, holding the stored switch as read at that
  // moment.
  std::vector<std::optional<bool>> seenOnTop;
  std::vector<AnswerDisplayMode> resets;
  int layoutOpens = 0;

 private:
  // Declared last and so destroyed first, while the centre and the counters the callbacks write to
  // still exist.
  ObserverToken layoutObserver_;
  ObserverToken preferencesObserver_;
};

TEST_F(DisplaySettingsTest, TheTextSizeReadsRoundedAndTheSliderWritesWholePoints) {
  PrompterLayout layout = model.layout(AnswerDisplayMode::window);
  // A size between two slider positions shows whether merely building the rows writes the rounded
  // value back: the label and slider say 22, but the model must keep 21.5.
  layout.answerFontSize = 21.5;
  model.setLayout(layout, AnswerDisplayMode::window);
  PrompterTextSettingsRows rows(AnswerDisplayMode::window, model, appearance);
  EXPECT_EQ(rows.fontValueLabel().text(), QStringLiteral("22 pt"));
  EXPECT_EQ(rows.fontSlider().value(), 22);
  EXPECT_EQ(model.layout(AnswerDisplayMode::window).answerFontSize, 21.5)
      << "showing writes nothing";

  // Setting 21.5 above may already have been counted, so the count restarts before the one move
  // under test.
  layoutPosts = 0;
  rows.fontSlider().setValue(25);
  EXPECT_EQ(model.layout(AnswerDisplayMode::window).answerFontSize, 25);
  EXPECT_EQ(rows.fontValueLabel().text(), QStringLiteral("25 pt"));
  EXPECT_EQ(layoutPosts, 1);
  // 99 is past the largest size, and the stored size has to end at 40.
  rows.fontSlider().setValue(99);
  EXPECT_EQ(model.layout(AnswerDisplayMode::window).answerFontSize, 40);
}

TEST_F(DisplaySettingsTest, TheStepperStaysWithinOneToTwelve) {
  PrompterTextSettingsRows rows(AnswerDisplayMode::notch, model, appearance);
  rows.linesStepper().setValue(12);
  EXPECT_EQ(model.layout(AnswerDisplayMode::notch).transcriptLines, 12);
  // A stepper that wrapped round would go from 12 to 1 here; this one has to stay at 12.
  rows.linesStepper().stepUp();
  EXPECT_EQ(rows.linesStepper().value(), 12);
  EXPECT_EQ(model.layout(AnswerDisplayMode::notch).transcriptLines, 12);
  rows.linesStepper().setValue(1);
  // The same check at the lower end: a step down from 1 must not reach 0 or wrap to 12.
  rows.linesStepper().stepDown();
  EXPECT_EQ(model.layout(AnswerDisplayMode::notch).transcriptLines, 1);
}

TEST_F(DisplaySettingsTest, AnEqualWriteStoresAndPostsNothing) {
  PrompterTextSettingsRows rows(AnswerDisplayMode::window, model, appearance);
  BackgroundOpacityRow opacity(AnswerDisplayMode::window, model, scheduler, appearance);
  const QString key = QStringLiteral("orvane.display.layout.window");
  layoutPosts = 0;
  // An empty change still sends the layout through the model, so this covers the model's own check
  // for an equal layout. The two lines below cover sliders set to the value they already hold.
  display_settings::updateLayout(model, AnswerDisplayMode::window, [](PrompterLayout&) {});
  rows.fontSlider().setValue(rows.fontSlider().value());
  opacity.slider().setValue(opacity.slider().value());
  EXPECT_EQ(layoutPosts, 0);
  // The store starts empty, so a missing key also shows that building the rows saved no defaults.
  EXPECT_FALSE(defaults->contains(key));
  // One step is a real difference, so it must give a single notice and a stored layout. This
  // guards against the checks above passing because nothing is ever written.
  opacity.slider().setValue(opacity.slider().value() - 1);
  EXPECT_EQ(layoutPosts, 1);
  EXPECT_TRUE(defaults->contains(key));
}

TEST_F(DisplaySettingsTest, EachFormWritesOnlyItsOwnLayout) {
  PrompterTextSettingsRows notch(AnswerDisplayMode::notch, model, appearance);
  PrompterTextSettingsRows window(AnswerDisplayMode::window, model, appearance);
  // The whole layout is kept for comparison, so a change to any compared field of the window's
  // layout would show, not just its size or lines.
  const PrompterLayout windowBefore = model.layout(AnswerDisplayMode::window);
  notch.fontSlider().setValue(30);
  notch.linesStepper().setValue(5);
  EXPECT_EQ(model.layout(AnswerDisplayMode::notch).answerFontSize, 30);
  EXPECT_EQ(model.layout(AnswerDisplayMode::window), windowBefore);
  EXPECT_EQ(window.fontValueLabel().text(),
            UIText::pointSizeValueText(windowBefore.answerFontSize));
  EXPECT_TRUE(defaults->contains(QStringLiteral("orvane.display.layout.notch")));
  // The window's key stays absent, so its layout was not even written again with equal values.
  EXPECT_FALSE(defaults->contains(QStringLiteral("orvane.display.layout.window")));
}

TEST_F(DisplaySettingsTest, TheOpacityRowShowsPerCentInStepsOfFiveFromTwenty) {
  BackgroundOpacityRow caption(AnswerDisplayMode::captionBar, model, scheduler, appearance);
  // Nothing is stored yet, so these are the defaults of the two forms: 0.85 for the caption bar
  // and 1 for the window.
  EXPECT_EQ(caption.percentLabel().text(), QStringLiteral("85%"));
  BackgroundOpacityRow window(AnswerDisplayMode::window, model, scheduler, appearance);
  EXPECT_EQ(window.percentLabel().text(), QStringLiteral("100%"));

  // The lowest position is 4, and 4 / 20 is 0.2.
  caption.slider().setValue(caption.slider().minimum());
  EXPECT_EQ(caption.percentLabel().text(), QStringLiteral("20%"));
  EXPECT_DOUBLE_EQ(model.layout(AnswerDisplayMode::captionBar).opacity, 0.2);
  // This asks for position 3, below the slider's minimum, so the slider stays at 4.
  caption.slider().setValue(caption.slider().value() - 1);
  EXPECT_EQ(caption.percentLabel().text(), QStringLiteral("20%")) << "no step below the floor";
  // Sends the slider's own single step action, which must move one position: 5 / 20 is 0.25.
  caption.slider().triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(caption.percentLabel().text(), QStringLiteral("25%"));
  EXPECT_DOUBLE_EQ(model.layout(AnswerDisplayMode::captionBar).opacity, 0.25);
  EXPECT_EQ(window.percentLabel().text(), QStringLiteral("100%")) << "the other form keeps its own";

  // A layout from elsewhere outside the range comes back held inside it.
  PrompterLayout layout = model.layout(AnswerDisplayMode::window);
  // 0.05 would read 5%, so 20% on the label means the value was raised to the minimum on its way
  // there. The row was built earlier and has to pick up the change by itself.
  layout.opacity = 0.05;
  model.setLayout(layout, AnswerDisplayMode::window);
  EXPECT_EQ(window.percentLabel().text(), QStringLiteral("20%"));
}

TEST_F(DisplaySettingsTest, TheSampleShowsTheFormsPanelAndNeverReachesTheModelsFits) {
  for (AnswerDisplayMode mode : allAnswerDisplayModes()) {
    BackgroundOpacitySample sample(mode, model, scheduler, appearance);
    sample.resize(700, BackgroundOpacitySample::kHeight);
    sample.show();
    QImage image(sample.size(), QImage::Format_ARGB32_Premultiplied);
    sample.render(&image);
    // Moves the manual clock on by a second, so work the sample has scheduled within that time is
    // done before the checks.
    advance(1.0);
    ASSERT_NE(sample.body(), nullptr);
    EXPECT_EQ(sample.body()->mode(), mode);
    // The sample is 700 wide, yet the panel must come out at its maximum width instead of filling
    // it.
    EXPECT_EQ(sample.body()->size(), QSize(BackgroundOpacitySample::kMaximumPanelWidth, 150));
    EXPECT_FALSE(sample.body()->isVisible()) << "the panel is only drawn, never hit";
    EXPECT_TRUE(sample.testAttribute(Qt::WA_TransparentForMouseEvents));
    // The sample draws a real panel body, which must not leave a fit report in the model that the
    // prompter itself uses.
    EXPECT_FALSE(model.fitReport(mode).has_value()) << toRaw(mode).toStdString();
  }
  EXPECT_EQ(BackgroundOpacitySample::environment().sampleGist,
            QStringLiteral("Good at coordinating, keeps the team moving."));
}

TEST_F(DisplaySettingsTest, TheSampleFollowsTheOpacity) {
  BackgroundOpacitySample sample(AnswerDisplayMode::window, model, scheduler, appearance);
  PrompterLayout layout = model.layout(AnswerDisplayMode::window);
  layout.opacity = 0.4;
  // Written after the sample was built, so the sample must follow the change and not just read the
  // opacity once.
  model.setLayout(layout, AnswerDisplayMode::window);
  ASSERT_NE(sample.body(), nullptr);
  EXPECT_DOUBLE_EQ(sample.body()->layout().opacity, 0.4);
  EXPECT_GT(sample.body()->shadowStrength(), 0);
}

TEST_F(DisplaySettingsTest, TheBlockShowsTheRowsOfTheStoredFormAndFollowsAFormChosenElsewhere) {
  // Stored before the block is built, so the first check covers the form read at construction; the
  // later ones cover the notice.
  persistAnswerDisplayMode(AnswerDisplayMode::notch, *defaults);
  auto block = makeBlock();
  EXPECT_EQ(block->mode(), AnswerDisplayMode::notch);
  EXPECT_EQ(block->keepOnTopRow(), nullptr);
  EXPECT_EQ(block->positionRow(), nullptr);
  EXPECT_EQ(block->screenRow(), nullptr);
  EXPECT_EQ(block->opacityRow(), nullptr);

  // The rows are asked for again after each switch, since a row pointer taken under the previous
  // form need not belong to the block any more.
  chooseElsewhere(AnswerDisplayMode::window);
  EXPECT_EQ(block->mode(), AnswerDisplayMode::window);
  EXPECT_NE(block->keepOnTopRow(), nullptr);
  EXPECT_NE(block->positionRow(), nullptr);
  EXPECT_NE(block->screenRow(), nullptr);
  EXPECT_NE(block->opacityRow(), nullptr);

  chooseElsewhere(AnswerDisplayMode::captionBar);
  EXPECT_EQ(block->keepOnTopRow(), nullptr);
  EXPECT_NE(block->positionRow(), nullptr);
  EXPECT_NE(block->screenRow(), nullptr);
  ASSERT_NE(block->opacityRow(), nullptr);
  // The caption bar's own 85% shows that the opacity row was bound to the new form and not left on
  // the window's 100%.
  EXPECT_EQ(block->opacityRow()->percentLabel().text(), QStringLiteral("85%"));

  // The text rows edit the form in force.
  block->textRows().fontSlider().setValue(30);
  EXPECT_EQ(model.layout(AnswerDisplayMode::captionBar).answerFontSize, 30);

  chooseElsewhere(AnswerDisplayMode::notch);
  EXPECT_EQ(block->opacityRow(), nullptr);
  // The slider holds whole points, so the model's size is cut to an int for the comparison.
  EXPECT_EQ(block->textRows().fontSlider().value(),
            int(model.layout(AnswerDisplayMode::notch).answerFontSize));
}

TEST_F(DisplaySettingsTest, KeepOnTopIsStoredBeforeTheWindowIsTold) {
  persistAnswerDisplayMode(AnswerDisplayMode::window, *defaults);
  auto block = makeBlock();
  ASSERT_NE(block->keepOnTopRow(), nullptr);
  ToggleSwitch& toggle = block->keepOnTopRow()->toggle();
  // The store has no value for the switch here, so this is the default.
  EXPECT_TRUE(toggle.isChecked()) << "on when nothing is stored";
  toggle.click();
  // The observer reads the store while the notice is being delivered. Had the notice gone out
  // before the write, this entry would not hold the new value false.
  EXPECT_EQ(seenOnTop, (std::vector<std::optional<bool>>{false}));
  toggle.click();
  EXPECT_EQ(seenOnTop, (std::vector<std::optional<bool>>{false, true}));
}

TEST_F(DisplaySettingsTest, TheScreenChoiceIsStoredAndTellsNoOne) {
  // Stored before the block is built, so the picker has to open on this choice, index 1, and not
  // on its first entry.
  defaults->set(QString::fromLatin1(kDisplayScreenKey), QStringLiteral("main"));
  persistAnswerDisplayMode(AnswerDisplayMode::captionBar, *defaults);
  auto block = makeBlock();
  QComboBox* picker = block->screenPicker();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->count(), 3);
  EXPECT_EQ(picker->currentIndex(), 1);
  EXPECT_EQ(picker->width(), 250);
  picker->setCurrentIndex(2);
  // QComboBox does not emit activated when the index is set from code, so the test emits it to
  // stand for a user's pick.
  emit picker->activated(2);
  EXPECT_EQ(defaults->stringValue(QString::fromLatin1(kDisplayScreenKey)),
            QStringLiteral("notched"));
  // The list grows on any display preferences notice, not just those about keep on top, so empty
  // means that none was posted.
  EXPECT_TRUE(seenOnTop.empty()) << "no notice for the screen";
}

TEST_F(DisplaySettingsTest, ResetAndEditLayoutReachTheirHosts) {
  persistAnswerDisplayMode(AnswerDisplayMode::captionBar, *defaults);
  auto block = makeBlock();
  ASSERT_NE(block->resetButton(), nullptr);
  EXPECT_FALSE(block->resetButton()->isProminent());
  block->resetButton()->click();
  // The second reset follows a change of form, so it must pass on the window and not the form the
  // block was built with.
  chooseElsewhere(AnswerDisplayMode::window);
  block->resetButton()->click();
  EXPECT_EQ(resets, (std::vector<AnswerDisplayMode>{AnswerDisplayMode::captionBar,
                                                    AnswerDisplayMode::window}));
  EXPECT_TRUE(block->editLayoutButton().isProminent());
  block->editLayoutButton().click();
  EXPECT_EQ(layoutOpens, 1);
}

TEST_F(DisplaySettingsTest, EveryRowsSymbolIsInTheIconTable) {
  // The window form shows the most rows, so a single block covers the symbols of the optional rows
  // too.
  persistAnswerDisplayMode(AnswerDisplayMode::window, *defaults);
  auto block = makeBlock();
  const QList<SettingsControlRow*> rows = block->findChildren<SettingsControlRow*>();
  EXPECT_EQ(rows.size(), 7) << "two text rows, four of the window form and the layout row";
  for (SettingsControlRow* row : rows) {
    const QString symbol = row->label().systemImage();
    // A symbol needs an entry in the table and also has to draw, as an entry alone would not prove
    // that its image loads.
    EXPECT_TRUE(DesignIcons::resourcePath(symbol).has_value()) << symbol.toStdString();
    EXPECT_FALSE(DesignIcons::render(symbol, {20, 20}, Qt::black).isNull()) << symbol.toStdString();
  }
}

// The block of each form and the opacity row, dark and light.
TEST_F(DisplaySettingsTest, Screenshots) {
  // A named object lives until the test ends; an unnamed one would be destroyed at the end of this
  // line.
  const test::UiLanguage english("en-US");
  for (bool dark : {true, false}) {
    appearance.setPrefersDark(dark);
    const QString suffix = dark ? QString() : QStringLiteral("-light");
    for (AnswerDisplayMode mode : allAnswerDisplayModes()) {
      persistAnswerDisplayMode(mode, *defaults);
      QWidget page;
      QPalette background = page.palette();
      background.setColor(QPalette::Window, DesignColor::canvas.resolve(colorSchemeOf(appearance)));
      background.setColor(QPalette::WindowText,
                          DesignColor::textPrimary.resolve(colorSchemeOf(appearance)));
      page.setPalette(background);
      // Without this a child-style widget need not paint its Window colour, and the rendered image
      // could keep a transparent ground.
      page.setAutoFillBackground(true);
      auto* column = new QVBoxLayout(&page);
      column->setContentsMargins(24, 24, 24, 24);
      // The page owns the block and goes out of scope after each image. Both callbacks may stay
      // empty because no button is clicked.
      column->addWidget(
          new DisplayModeSettings(DisplayModeSettings::Dependencies{.model = model,
                                                                    .screens = screens,
                                                                    .notifications = center,
                                                                    .scheduler = scheduler,
                                                                    .appearance = appearance,
                                                                    .resetFrame = {},
                                                                    .openLayout = {}},
                                  &page));
      column->addStretch(1);
      // The width is fixed and the height follows the rows, so forms with more rows give taller
      // images.
      page.resize(760, page.sizeHint().height());
      // The caption bar gets a hyphenated file name in place of its raw value; the other forms use
      // theirs as it is.
      saveImage(page, QStringLiteral("display-settings-%1%2.png")
                          .arg(mode == AnswerDisplayMode::captionBar ? QStringLiteral("caption-bar")
                                                                     : toRaw(mode))
                          .arg(suffix));
    }
    QWidget page;
    QPalette background = page.palette();
    background.setColor(QPalette::Window, DesignColor::canvas.resolve(colorSchemeOf(appearance)));
    background.setColor(QPalette::WindowText,
                        DesignColor::textPrimary.resolve(colorSchemeOf(appearance)));
    page.setPalette(background);
    page.setAutoFillBackground(true);
    auto* column = new QVBoxLayout(&page);
    column->setContentsMargins(24, 24, 24, 24);
    PrompterLayout layout = model.layout(AnswerDisplayMode::window);
    // 0.45 is position 9 on the slider and reads 45%. It is set before the row is built, so the
    // row starts with it.
    layout.opacity = 0.45;
    model.setLayout(layout, AnswerDisplayMode::window);
    column->addWidget(
        new BackgroundOpacityRow(AnswerDisplayMode::window, model, scheduler, appearance, &page));
    page.resize(760, page.sizeHint().height());
    saveImage(page, QStringLiteral("opacity-row%1.png").arg(suffix));
  }
}

}  // namespace
}  // namespace orvane
