/*
 * Checks the layout editor's rules and writes without a window, using a real PrompterModel on
 * in-memory defaults and its own notification center. A test drives LayoutEditorModel, or calls a
 * rule function directly, and compares the result. Writes are checked from three sides: the layout
 * the model returns, the keys left in the defaults, and the notifications posted. The last two
 * also show that an edit which changes nothing leaves no trace.
 */
#include "ui/prompter/layout_editor_rules.h"

#include <gtest/gtest.h>

#include "foundation/notification_center.h"
#include "foundation/user_defaults.h"
#include "support/qt_printing.h"
#include "support/ui_language.h"
#include "ui/prompter/prompter_sample.h"
#include "ui/windows/prompter_model.h"

namespace orvane {
namespace {

// Gives each test an empty defaults store and a model without stored layouts, so layouts start at
// the defaults of their form and the store and posts begin empty.
class LayoutEditorRulesTest : public ::testing::Test {
 protected:
  // Records the raw name of the form carried by each layout notification, such as "window", so
  // that a test can check both how many writes took effect and which form they touched.
  void SetUp() override {
    token = center.addObserver(
        QString::fromLatin1(kPrompterLayoutDidChange), [this](const QVariantMap& info) {
          posts << info.value(QString::fromLatin1(kPrompterNotificationObjectKey)).toString();
        });
  }

  // Keeps only the per-form layout keys, so that the display mode a test stores itself does not
  // count as a write of the editor.
  QStringList storedKeys() const {
    QStringList keys;
    for (const QString& key : defaults->keys()) {
      if (key.startsWith(QStringLiteral("orvane.display.layout."))) keys << key;
    }
    return keys;
  }

  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  NotificationCenter center;
  ObserverToken token;
  QStringList posts;
  // Declared after the defaults and the center because its initializer uses both; members are
  // destroyed in reverse order, so they also outlive it.
  PrompterModel model{*defaults, center};
};

// The edited form and the form in force are separate: choosing a form in the editor must neither
// switch the prompter to it nor touch the other form's layout.
TEST_F(LayoutEditorRulesTest, EditingTheWindowWhileTheNotchIsInForceWritesOnlyTheWindow) {
  persistAnswerDisplayMode(AnswerDisplayMode::notch, *defaults);
  LayoutEditorModel editor(model, AnswerDisplayMode::window);
  editor.setSlider(LayoutControlRow::fontSize, 30);
  EXPECT_EQ(storedKeys(), QStringList{"orvane.display.layout.window"});
  EXPECT_EQ(posts, QStringList{"window"});
  EXPECT_EQ(model.layout(AnswerDisplayMode::window).answerFontSize, 30);
  EXPECT_EQ(model.layout(AnswerDisplayMode::notch),
            PrompterLayout::defaults(AnswerDisplayMode::notch));
  // The mode persisted at the start is still there, although the editor worked on the window.
  EXPECT_EQ(defaults->stringValue(QString::fromLatin1(kAnswerDisplayModeKey)), "notch");
}

TEST_F(LayoutEditorRulesTest, EveryControlWritesItsFieldThroughTheModel) {
  LayoutEditorModel editor(model, AnswerDisplayMode::notch);
  editor.setSlider(LayoutControlRow::panelWidth, 600);
  editor.setSlider(LayoutControlRow::maxHeight, 45);
  editor.setAutoFit(false);
  editor.setSlider(LayoutControlRow::panelHeight, 200);
  editor.setCaptionLines(13);  // held to 12 by the model
  editor.setModuleEnabled(PrompterModule::rescue, true);
  const PrompterLayout layout = model.layout(AnswerDisplayMode::notch);
  EXPECT_EQ(layout.width, 600);
  EXPECT_EQ(layout.maxHeightPercent, 45);
  EXPECT_FALSE(layout.autoFit);
  EXPECT_EQ(layout.height, 200);
  EXPECT_EQ(layout.transcriptLines, 12);
  EXPECT_TRUE(layout.isEnabled(PrompterModule::rescue));
  // One post for each of the six edits above, since each changes the notch layout: width, maximum
  // height, auto fit, height, caption lines and the rescue module.
  EXPECT_EQ(posts.size(), 6);
  editor.setMode(AnswerDisplayMode::captionBar);
  editor.setSlider(LayoutControlRow::opacity, 55);
  // The slider works in per cent and the layout in fractions, so 55 is stored as 0.55.
  EXPECT_DOUBLE_EQ(model.layout(AnswerDisplayMode::captionBar).opacity, 0.55);
}

TEST_F(LayoutEditorRulesTest, ResetIsDisabledAtTheDefaultsAndAfterAReset) {
  LayoutEditorModel editor(model, AnswerDisplayMode::window);
  EXPECT_FALSE(editor.canReset());
  editor.setModuleEnabled(PrompterModule::tabs, true);
  EXPECT_TRUE(editor.canReset());
  editor.reset();
  EXPECT_FALSE(editor.canReset());
  EXPECT_EQ(model.layout(AnswerDisplayMode::window),
            PrompterLayout::defaults(AnswerDisplayMode::window));
}

// The target offset counts rows as they stand before the dragged one is taken out, so for row 1
// both 1 and 2 mean no move.
TEST_F(LayoutEditorRulesTest, ADropInPlaceWritesNothingADropBelowTheLastPutsItLast) {
  LayoutEditorModel editor(model, AnswerDisplayMode::captionBar);
  editor.moveModules({1}, 1);
  editor.moveModules({1}, 2);  // before the next row: the same place
  EXPECT_TRUE(posts.isEmpty());
  EXPECT_TRUE(storedKeys().isEmpty());
  // Rows of modules the caption bar cannot show still move.
  editor.moveModules({0}, 6);
  // Offset 6 lies past the last row, so the status module, dragged from row 0, ends up last.
  EXPECT_EQ(model.layout(AnswerDisplayMode::captionBar).modules.last().module,
            PrompterModule::status);
  EXPECT_EQ(posts, QStringList{"captionBar"});
}

TEST_F(LayoutEditorRulesTest, AllModulesOffLeaveNoOrder) {
  LayoutEditorModel editor(model, AnswerDisplayMode::window);
  const test::UiLanguage chinese("zh-CN");
  // At the defaults the window lists three modules, in layout order.
  EXPECT_EQ(layoutOrderLine(editor.layout(), AnswerDisplayMode::window),
            QString::fromUtf8("当前顺序：状态与时长 → 字幕（原文 + 译文） → 回答提示"));
  for (PrompterModule module : allPrompterModules()) editor.setModuleEnabled(module, false);
  EXPECT_EQ(layoutOrderLine(editor.layout(), AnswerDisplayMode::window),
            QString::fromUtf8("没有打开任何模块"));
  // The caption bar shows none of status, pager, tabs and rescue even when on.
  PrompterLayout bar = PrompterLayout::defaults(AnswerDisplayMode::captionBar);
  for (PrompterModule module : allPrompterModules()) bar.setModule(module, true);
  bar.setModule(PrompterModule::transcript, false);
  // With the transcript off, the answer is the one enabled module left that the caption bar can
  // show.
  EXPECT_EQ(layoutOrderLine(bar, AnswerDisplayMode::captionBar),
            QString::fromUtf8("当前顺序：回答提示"));
  const test::UiLanguage traditional("zh-TW");
  // A default-constructed layout has no module to list either, and the text follows the language
  // now set: the first character is the traditional one.
  const QString none = layoutOrderLine(PrompterLayout{}, AnswerDisplayMode::window);
  EXPECT_TRUE(none.startsWith(QString::fromUtf8("沒有"))) << none.toStdString();
}

TEST_F(LayoutEditorRulesTest, CaptionBarRowsAreDimmedWithTheirNote) {
  const test::UiLanguage chinese("zh-CN");
  for (PrompterModule module : allPrompterModules()) {
    const LayoutModuleRowLook bar = layoutModuleRowLook(module, AnswerDisplayMode::captionBar);
    const bool shown = module == PrompterModule::transcript || module == PrompterModule::answer;
    EXPECT_EQ(bar.available, shown);
    EXPECT_EQ(bar.opacity, shown ? 1 : 0.5);
    // Compares two truth values, so the note must appear on the dimmed rows and must be missing
    // from the other two.
    EXPECT_EQ(bar.hint == QString::fromUtf8("字幕条只显示字幕和回答"), !shown);
    const LayoutModuleRowLook notch = layoutModuleRowLook(module, AnswerDisplayMode::notch);
    EXPECT_TRUE(notch.available);
    EXPECT_EQ(notch.opacity, 1);
  }
}

// Auto fit swaps the maximum height and its note for a fixed panel height, in the notch form. The
// window and the caption bar have no size rows; they show a note and the opacity instead.
TEST_F(LayoutEditorRulesTest, TheRowsFollowTheFormAndAutoFit) {
  using enum LayoutControlRow;
  PrompterLayout notch = PrompterLayout::defaults(AnswerDisplayMode::notch);
  EXPECT_EQ(layoutControlRows(AnswerDisplayMode::notch, notch),
            (QList<LayoutControlRow>{fontSize, captionLines, panelWidth, autoFit, maxHeight,
                                     maxHeightNote}));
  notch.autoFit = false;
  EXPECT_EQ(layoutControlRows(AnswerDisplayMode::notch, notch),
            (QList<LayoutControlRow>{fontSize, captionLines, panelWidth, autoFit, panelHeight}));
  for (AnswerDisplayMode mode : {AnswerDisplayMode::window, AnswerDisplayMode::captionBar}) {
    EXPECT_EQ(layoutControlRows(mode, PrompterLayout::defaults(mode)),
              (QList<LayoutControlRow>{fontSize, captionLines, windowNote, opacity}));
  }
}

TEST_F(LayoutEditorRulesTest, SliderLabelsRoundHalvesAwayFromZero) {
  using enum LayoutControlRow;
  EXPECT_EQ(layoutSliderLabel(fontSize, 21.5), "22");
  EXPECT_EQ(layoutSliderLabel(fontSize, 21.49), "21");
  EXPECT_EQ(layoutSliderLabel(maxHeight, 60), "60%");
  PrompterLayout bar = PrompterLayout::defaults(AnswerDisplayMode::captionBar);
  // The default caption bar opacity passes through layoutSliderValue first, so the label receives
  // per cent, not a fraction.
  EXPECT_EQ(layoutSliderLabel(opacity, layoutSliderValue(opacity, bar)), "85%");
  EXPECT_EQ(layoutSliderRange(opacity).minimum, 20);
  EXPECT_EQ(layoutSliderRange(panelWidth).maximum, 760);
  EXPECT_EQ(layoutSliderRange(panelHeight).minimum, 180);
  EXPECT_EQ(layoutSliderRange(panelHeight).step, 10);
}

// The match is exact: another case, a trailing space, an empty string or a number all fall back to
// the short sample.
TEST_F(LayoutEditorRulesTest, TheSampleIsLongOnlyForLongAndNeverWritten) {
  const QString key = QString::fromLatin1(PrompterSample::kDemoSampleKey);
  EXPECT_EQ(storedPreviewSample(*defaults), PrompterPreviewSample::shortAnswer);
  for (const char* value : {"Long", "short", "", "long "}) {
    defaults->set(key, value);
    EXPECT_EQ(storedPreviewSample(*defaults), PrompterPreviewSample::shortAnswer) << value;
  }
  defaults->set(key, 1);
  EXPECT_EQ(storedPreviewSample(*defaults), PrompterPreviewSample::shortAnswer);
  defaults->set(key, "long");
  EXPECT_EQ(storedPreviewSample(*defaults), PrompterPreviewSample::longAnswer);
  EXPECT_EQ(prompterPreviewSampleFromRaw(QStringLiteral("medium")), std::nullopt);
  EXPECT_EQ(toRaw(PrompterPreviewSample::shortAnswer), "short");
  EXPECT_EQ(previewSampleAnswer(PrompterPreviewSample::longAnswer), PrompterSample::longAnswer());
}

}  // namespace
}  // namespace orvane
