/*
 * Drives the layout editor through its own buttons, sliders and drop callback, then reads the
 * outcome from the model, the preview and the stored keys. The tests store a display form before
 * they build the view, because the view takes its first form from the defaults. The preview
 * settles over several turns, so tests that measure it alternate Qt events with scheduled work
 * before they look. The last test saves a picture of the forms in both color schemes and checks
 * only that the files are written.
 */
#include "ui/prompter/layout_editor_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>

#include "foundation/notification_center.h"
#include "foundation/user_defaults.h"
#include "support/fake_desktop_appearance.h"
#include "support/fake_screens.h"
#include "support/manual_scheduler_fixture.h"
#include "support/ui_language.h"
#include "ui/design/segmented_control.h"
#include "ui/design/toggle_switch.h"
#include "ui/prompter/prompter_content_view.h"
#include "ui/prompter/prompter_fit_scroll.h"
#include "ui/prompter/prompter_sample.h"
#include "ui/prompter/prompter_screen_preview.h"
#include "ui/windows/prompter_model.h"

#ifndef ORVANE_SCREENSHOT_DIR
// Used when the build defines no folder; being relative, it resolves against the directory the
// tests run in.
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

using test::FakeScreens;

class LayoutEditorViewTest : public test::ManualSchedulerTest {
 protected:
  // Counts layout notifications in `posts`, so a test can show that an action wrote no layout.
  void SetUp() override {
    token = center.addObserver(QString::fromLatin1(kPrompterLayoutDidChange),
                               [this](const QVariantMap&) { ++posts; });
  }

  // Store the form and the sample before calling this: later changes to those keys are not what
  // the tests expect the view to follow. One turn of events and one of scheduled work run here;
  // tests that need settled sizes run more rounds themselves.
  std::unique_ptr<LayoutEditorView> makeView() {
    auto view = std::make_unique<LayoutEditorView>(LayoutEditorView::Dependencies{
        .model = model, .scheduler = scheduler, .appearance = appearance, .screens = &screens});
    view->resize(1100, 760);
    view->show();
    QApplication::processEvents();
    scheduler.runPending();
    return view;
  }

  // A null button fails the test, but ASSERT returns from this helper only, so the caller goes on.
  // QAbstractButton::click() does nothing on a disabled button.
  static void click(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    button->click();
    QApplication::processEvents();
  }

  // Expected labels below are Chinese, so the language is declared first and is in place before
  // the other members are built.
  const test::UiLanguage chinese{"zh-CN"};
  // The store and the center come before the model, which is built from both; members are
  // destroyed in reverse, so they also outlive it.
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  NotificationCenter center;
  ObserverToken token;
  int posts = 0;
  PrompterModel model{*defaults, center};
  test::FakeDesktopAppearance appearance{true};
  FakeScreens screens{{FakeScreens::plain({0, 0, 1512, 982})}};
};

TEST_F(LayoutEditorViewTest, OpensOnTheStoredFormAndTheStoredSampleWithoutWritingEither) {
  persistAnswerDisplayMode(AnswerDisplayMode::captionBar, *defaults);
  defaults->set(QString::fromLatin1(PrompterSample::kDemoSampleKey), "long");
  auto view = makeView();
  EXPECT_EQ(view->mode(), AnswerDisplayMode::captionBar);
  EXPECT_EQ(view->sample(), PrompterPreviewSample::longAnswer);
  // The segment index is the enum's integer value, so the segments must stay in enum order.
  click(view->findChild<SegmentedControl*>(QStringLiteral("orvane.layout.sample"))
            ->segment(static_cast<int>(PrompterPreviewSample::shortAnswer)));
  EXPECT_EQ(view->sample(), PrompterPreviewSample::shortAnswer);
  EXPECT_EQ(defaults->stringValue(QString::fromLatin1(PrompterSample::kDemoSampleKey)), "long");
  click(view->findChild<QAbstractButton*>(QStringLiteral("orvane.layout.form.window")));
  EXPECT_EQ(view->mode(), AnswerDisplayMode::window);
  // The view has moved to the window form while the stored key keeps the caption bar: browsing
  // forms does not change the form in force.
  EXPECT_EQ(defaults->stringValue(QString::fromLatin1(kAnswerDisplayModeKey)), "captionBar");
  EXPECT_EQ(posts, 0);
}

TEST_F(LayoutEditorViewTest, CaptionBarRowsAreDimmedAndDisabledButStillMove) {
  persistAnswerDisplayMode(AnswerDisplayMode::captionBar, *defaults);
  auto view = makeView();
  for (PrompterModule module : allPrompterModules()) {
    // The caption bar shows just these two modules; the rows of the others stay in the list with
    // their switch disabled.
    const bool shown = module == PrompterModule::transcript || module == PrompterModule::answer;
    ASSERT_NE(view->moduleSwitch(module), nullptr);
    EXPECT_EQ(view->moduleSwitch(module)->isEnabled(), shown);
    QWidget* row =
        view->findChild<QWidget*>(QStringLiteral("orvane.layout.moduleRow.") + toRaw(module));
    ASSERT_NE(row, nullptr);
    // Dimming is done with a graphics effect, so the mere presence of one tells a dimmed row from
    // a normal row.
    EXPECT_EQ(row->graphicsEffect() != nullptr, !shown);
  }
  ASSERT_TRUE(view->moduleList().dropped);
  // The target counts insertion points in the list before the move: with six rows, 6 lies past the
  // last one, so row 0, the status module, ends up last.
  view->moduleList().dropped({0}, 6);
  QApplication::processEvents();
  EXPECT_EQ(model.layout(AnswerDisplayMode::captionBar).modules.last().module,
            PrompterModule::status);
  EXPECT_EQ(view->moduleList().count(), 6);
  EXPECT_EQ(
      view->findChild<QWidget*>(QStringLiteral("orvane.layout.moduleRow.status"))->parentWidget(),
      view->moduleList().itemWidget(view->moduleList().item(5))->parentWidget());
  // A drop in place writes nothing.
  const int before = posts;
  view->moduleList().dropped({2}, 2);
  EXPECT_EQ(posts, before);
}

TEST_F(LayoutEditorViewTest, SwitchesOffEveryModuleAndResetsToTheDefaults) {
  persistAnswerDisplayMode(AnswerDisplayMode::window, *defaults);
  auto view = makeView();
  EXPECT_FALSE(view->resetButton().isEnabled());
  for (PrompterModule module : allPrompterModules()) {
    // Looked up afresh for each module, so a list rebuilt by the previous click cannot leave a
    // stale pointer. Modules that are off by default are skipped, since a click would turn them
    // on.
    ToggleSwitch* toggle = view->moduleSwitch(module);
    if (toggle->isChecked()) click(toggle);
  }
  EXPECT_EQ(view->orderLine().text(), QString::fromUtf8("没有打开任何模块"));
  EXPECT_TRUE(view->resetButton().isEnabled());
  click(&view->resetButton());
  EXPECT_FALSE(view->resetButton().isEnabled());
  EXPECT_EQ(model.layout(AnswerDisplayMode::window),
            PrompterLayout::defaults(AnswerDisplayMode::window));
  // Only the prefix is compared, which keeps the test independent of the module names that follow
  // it.
  EXPECT_TRUE(view->orderLine().text().startsWith(QString::fromUtf8("当前顺序：")));
}

TEST_F(LayoutEditorViewTest, AutoFitSwapsTheMaximumHeightForThePanelHeight) {
  persistAnswerDisplayMode(AnswerDisplayMode::notch, *defaults);
  auto view = makeView();
  using enum LayoutControlRow;
  // control() returns null for a row that is not shown, so these checks tell which of the two
  // height rows is present.
  EXPECT_TRUE(view->control(maxHeight));
  EXPECT_FALSE(view->control(panelHeight));
  click(qobject_cast<QAbstractButton*>(view->control(autoFit)));
  EXPECT_FALSE(model.layout(AnswerDisplayMode::notch).autoFit);
  EXPECT_FALSE(view->control(maxHeight));
  ASSERT_TRUE(view->control(panelHeight));
  // The switch is fetched again because the first click changed the set of rows and may have
  // replaced its widget.
  click(qobject_cast<QAbstractButton*>(view->control(autoFit)));
  EXPECT_TRUE(view->control(maxHeight));
  // The note is a row without a control, so it has to be looked for among the shown rows.
  EXPECT_TRUE(view->shownRows().contains(maxHeightNote));
}

TEST_F(LayoutEditorViewTest, SlidersAndTheStepperWriteTheEditedFormOnly) {
  persistAnswerDisplayMode(AnswerDisplayMode::notch, *defaults);
  auto view = makeView();
  // The stored form stays the notch while the window form is edited, so a write to the wrong form
  // would show up in the comparison with the notch defaults.
  click(view->findChild<QAbstractButton*>(QStringLiteral("orvane.layout.form.window")));
  auto* font = qobject_cast<QSlider*>(view->control(LayoutControlRow::fontSize));
  ASSERT_NE(font, nullptr);
  font->setValue(30);
  auto* opacity = qobject_cast<QSlider*>(view->control(LayoutControlRow::opacity));
  ASSERT_NE(opacity, nullptr);
  opacity->setValue(52);  // snapped to the step of 5
  auto* lines = qobject_cast<QSpinBox*>(view->control(LayoutControlRow::captionLines));
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->text(), QString::fromUtf8("5 句"));
  lines->stepUp();
  const PrompterLayout window = model.layout(AnswerDisplayMode::window);
  EXPECT_EQ(window.answerFontSize, 30);
  // The slider counts in percent: 52 snaps to 50, which the layout stores as 0.5.
  EXPECT_DOUBLE_EQ(window.opacity, 0.5);
  EXPECT_EQ(window.transcriptLines, 6);
  EXPECT_EQ(model.layout(AnswerDisplayMode::notch),
            PrompterLayout::defaults(AnswerDisplayMode::notch));
  // The preview must hold the same layout as the model, without a separate save step.
  EXPECT_EQ(view->preview().geometry().layout(), window);
  EXPECT_EQ(view->preview().geometry().mode(), AnswerDisplayMode::window);
}

TEST_F(LayoutEditorViewTest, ThePreviewsFitsNeverReachTheModel) {
  persistAnswerDisplayMode(AnswerDisplayMode::notch, *defaults);
  auto view = makeView();
  PrompterScreenPreview& preview = view->preview();
  EXPECT_EQ(preview.accessibleName(), QString::fromUtf8("布局预览：顶部刘海"));
  ASSERT_NE(preview.notchContent(), nullptr);
  // Events and scheduled work can each queue more of the other, so several rounds are run before
  // the state is judged.
  for (int round = 0; round < 5; ++round) {
    QApplication::processEvents();
    scheduler.runPending();
  }
  // The preview keeps its measurements in its own geometry; a report in the model here would mean
  // that a mere preview had resized the real panel.
  EXPECT_FALSE(model.fitReport(AnswerDisplayMode::notch));
  EXPECT_TRUE(preview.geometry().report()) << "the content measured itself";
  EXPECT_EQ(preview.panelRectOnScreen(), preview.geometry().notchFrame());
  // The preview's panel and its reports have settled: more rounds change nothing.
  const auto applied = preview.geometry().applied();
  for (int round = 0; round < 5; ++round) {
    QApplication::processEvents();
    scheduler.runPending();
  }
  EXPECT_EQ(preview.geometry().applied(), applied);
}

// The long sample overflows the window form's panel: its answer still starts with its first
// line under the newest caption, never drawn across it; the notch grows to the whole answer.
TEST_F(LayoutEditorViewTest, TheLongSampleAnswerStartsUnderTheCaptions) {
  defaults->set(QStringLiteral("orvane.display.demoSample"), QStringLiteral("long"));
  for (AnswerDisplayMode mode : {AnswerDisplayMode::window, AnswerDisplayMode::notch}) {
    persistAnswerDisplayMode(mode, *defaults);
    auto view = makeView();
    for (int round = 0; round < 5; ++round) {
      QApplication::processEvents();
      scheduler.runPending();
    }
    QWidget* panel = view->preview().panel();
    ASSERT_NE(panel, nullptr) << toRaw(mode).toStdString();
    // The widgets have different parents, so their rectangles are mapped to the panel before they
    // are compared.
    const auto inPanel = [panel](const QWidget* widget) {
      return QRect(widget->mapTo(panel, QPoint()), widget->size());
    };
    auto* caption = panel->findChild<QWidget*>(QStringLiteral("caption.newest"));
    auto* scroll =
        panel->findChild<PrompterFitScroll*>(QStringLiteral("orvane.prompter.answerScroll"));
    auto* question = panel->findChild<QLabel*>(QStringLiteral("orvane.prompter.answerQuestion"));
    auto* text = panel->findChild<QLabel*>(QStringLiteral("orvane.prompter.answerText"));
    ASSERT_TRUE(caption && scroll && question && text) << toRaw(mode).toStdString();
    // Without an overflow of more than one text line the position checks below would prove little.
    // The notch form is left out because its panel grows with the answer.
    if (mode == AnswerDisplayMode::window) {
      EXPECT_GT(scroll->natural(), scroll->viewport() + text->fontMetrics().height())
          << "the fixture overflows the panel";
    }
    const QRect viewport = inPanel(scroll->scrollArea()->viewport());
    // QRect::bottom() is the last row inside the rectangle: a caption at 10 with height 20 ends at
    // 29, and an area right below it starts at 30.
    EXPECT_GE(viewport.top(), inPanel(caption).bottom()) << toRaw(mode).toStdString();
    // The question and the answer's first line show whole inside the answer's area.
    for (const QLabel* label : {question, text}) {
      EXPECT_GE(inPanel(label).top(), viewport.top()) << toRaw(mode).toStdString();
      EXPECT_GT(inPanel(label).top(), inPanel(caption).bottom()) << toRaw(mode).toStdString();
    }
    // Just the first line has to fit; the rest of the long answer may run below the visible area.
    EXPECT_LE(inPanel(text).top() + text->fontMetrics().height(), viewport.bottom())
        << toRaw(mode).toStdString();
  }
}

// Has to return void, because ASSERT_TRUE leaves the function with a plain return.
void grab(LayoutEditorView& view, const QString& name) {
  QApplication::processEvents();
  const QString folder = QString::fromUtf8(ORVANE_SCREENSHOT_DIR);
  ASSERT_TRUE(QDir().mkpath(folder));
  EXPECT_TRUE(view.grab().save(folder + QLatin1Char('/') + name));
}

TEST_F(LayoutEditorViewTest, Screenshots) {
  for (bool dark : {true, false}) {
    appearance.setPrefersDark(dark);
    for (AnswerDisplayMode mode : allAnswerDisplayModes()) {
      persistAnswerDisplayMode(mode, *defaults);
      auto view = makeView();
      // A grab holds the view alone without a window behind it, so the view paints the canvas
      // color of the scheme itself.
      view->setAutoFillBackground(true);
      QPalette palette = view->palette();
      palette.setColor(QPalette::Window,
                       DesignColor::canvas.resolve(dark ? ColorScheme::dark : ColorScheme::light));
      view->setPalette(palette);
      for (int round = 0; round < 5; ++round) {
        QApplication::processEvents();
        scheduler.runPending();
      }
      // The raw value is `captionBar`; file names use a hyphen instead.
      const QString form =
          mode == AnswerDisplayMode::captionBar ? QStringLiteral("caption-bar") : toRaw(mode);
      // Dark pictures carry no suffix: the caption bar gives `layout-editor-caption-bar.png` in
      // dark and `layout-editor-caption-bar-light.png` in light.
      grab(*view, QStringLiteral("layout-editor-%1%2.png")
                      .arg(form, dark ? QString() : QStringLiteral("-light")));
    }
  }
}

}  // namespace
}  // namespace orvane
