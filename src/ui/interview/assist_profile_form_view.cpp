/*
 * Builds the persona form as three cards of controls and carries values both ways between them and
 * the editor state. A user's edit goes into the state's draft through editDraft(), while the
 * default switch, tag menu, language presets and restore button call the state directly. In the
 * other direction showDraft() writes the draft into the controls, and showStore() shows what comes
 * from the store: the default flag, the known tags and any file error. The showing_ flag keeps
 * values being shown from coming back as edits. The cards have to be built before either show
 * method runs, since both use the controls without null checks.
 */
#include "ui/interview/assist_profile_form_view.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "interview/persona/assist_profile_store.h"
#include "interview/persona/profile_draft.h"
#include "model/text/ui_text_persona_editor.h"
#include "ui/design/action_text.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/settings_control_row.h"
#include "ui/design/settings_group.h"
#include "ui/design/toggle_switch.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/interview/assist_profile_editor_state.h"
#include "ui/interview/field_frame.h"

namespace orvane {

namespace {

constexpr int kDetailLineLimit = 3;

// A titled multi-line editor with its hint, padded 12 above and below over a 1-pt rule.
class TextBlock : public QWidget {
 public:
  TextBlock(platform::DesktopAppearance& appearance, QWidget* parent)
      : QWidget(parent), appearance_(appearance) {
    // The colour is resolved at paint time, so a repaint is enough to follow a change of
    // appearance. update() is overloaded, and qOverload<> picks the form without arguments.
    connect(&appearance_, &platform::DesktopAppearance::changed, this,
            qOverload<>(&QWidget::update));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(QRectF(0, height() - 1, width(), 1),
                     DesignColor::fieldBorder.resolve(colorSchemeOf(appearance_)));
  }

 private:
  platform::DesktopAppearance& appearance_;
};

// Grows with its text from the given minimum, so the form scrolls as one.
class GrowingTextEdit : public QPlainTextEdit {
 public:
  GrowingTextEdit(int minimumHeight, QWidget* parent)
      : QPlainTextEdit(parent), minimumHeight_(minimumHeight) {
    setFrameShape(QFrame::NoFrame);
    setProperty("bareField", true);
    // The height follows the text, so there is nothing to scroll inside the editor.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves to the next control instead of inserting a tab character, so the form can be
    // walked by keyboard.
    setTabChangesFocus(true);
    // Connected inside the editor and independent of showing_, so the height also follows text
    // that the form loads.
    connect(this, &QPlainTextEdit::textChanged, this, &GrowingTextEdit::fit);
    fit();
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    // The base class has to run first: it wraps the text to the new width, and fit() counts the
    // wrapped lines.
    QPlainTextEdit::resizeEvent(event);
    fit();
  }

 private:
  // Sets the height to the wrapped lines plus the document margin at top and bottom, but not below
  // the minimum. With a minimum of 42, a line spacing of 17 and a margin of 4, two lines need 2 *
  // 17 + 8 = 42 and fit; three need 59, so the editor grows to 59.
  void fit() {
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
      // A block that has not been laid out yet reports no lines; counting it as one keeps the
      // estimate from collapsing, for instance during construction.
      lines += block.layout() && block.layout()->lineCount() > 0 ? block.layout()->lineCount() : 1;
    }
    const int text = static_cast<int>(
        std::ceil(lines * fontMetrics().lineSpacing() + 2 * document()->documentMargin()));
    const int wanted = std::max(minimumHeight_, text);
    // Setting the height causes another resize event, which calls fit() again. That second pass
    // finds the height already right and stops here.
    if (wanted != height()) setFixedHeight(wanted);
  }

  int minimumHeight_;
};

// Returns the same label, so the call can wrap its creation. The tone is a dynamic property, which
// a style sheet can select on.
QLabel* toned(QLabel* label, const char* tone) {
  label->setProperty("tone", QString::fromLatin1(tone));
  return label;
}

// A single-line field on the surface, in a rounded 1-pt outline.
QWidget* framed(QLineEdit* field, int width, platform::DesktopAppearance& appearance) {
  // The frame has no parent yet; the caller hands it to a row or layout. The field moves into the
  // frame even if it already had a parent, as the tags field does. The width is that of the
  // outline: at 260, the side margins of 8 leave 244 for the field.
  auto* frame = new FieldFrame(DesignColor::surface, DesignColor::fieldBorder, 6, appearance);
  auto* row = new QHBoxLayout(frame);
  row->setContentsMargins(8, 4, 8, 4);
  field->setParent(frame);
  // The surrounding frame draws the outline, so the field's own would be a second one.
  field->setFrame(false);
  field->setProperty("bareField", true);
  row->addWidget(field);
  frame->setFixedWidth(width);
  return frame;
}

QFont monospacedBody() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(13);
  return font;
}

}  // namespace

AssistProfileFormView::AssistProfileFormView(AssistProfileEditorState& state,
                                             platform::DesktopAppearance& appearance,
                                             QWidget* parent)
    : QWidget(parent), state_(state), appearance_(appearance) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 32);
  column->setSpacing(24);
  // At the head of the form, by the Save button: a file that could not be read or written is
  // said where the user starts reading, not below the fold.
  saveError_ = toned(new QLabel(this), "red");
  saveError_->setObjectName(QStringLiteral("orvane.persona.fileNotice"));
  saveError_->setFont(DesignFont::footnote.font());
  saveError_->setWordWrap(true);
  saveError_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  column->addWidget(saveError_);
  column->addWidget(identityCard());
  column->addWidget(speakingCard());
  column->addWidget(redLinesCard());

  restore_ = new WorkbenchCapsuleButton(UIText::personaRestoreBuiltIns(), false,
                                        DesignColor::accent, appearance_, this);
  restore_->setToolTip(UIText::personaRestoreBuiltInsHelp());
  connect(restore_, &QAbstractButton::clicked, this, [this] { state_.restoreBuiltInProfiles(); });
  column->addWidget(restore_, 0, Qt::AlignLeft);
  // Takes up spare height, so the cards keep their natural size at the top when the form is taller
  // than its content.
  column->addStretch(1);

  // First fill, possible only now that the cards have created their controls. The form connects to
  // no signal of the state, so later changes reach it through further calls to these two methods.
  showDraft();
  showStore(state_.evaluate().isDefault);
}

QWidget* AssistProfileFormView::row(const QString& title, const QString& detail,
                                    const QString& symbol, QWidget* control) {
  return new SettingsControlRow(title, detail, symbol, kDetailLineLimit, control, appearance_);
}

// Builds the heading, hint and outlined editor, adds them to the card and returns the editor
// unconnected. Each caller then links textChanged to its own part of the draft.
QPlainTextEdit* AssistProfileFormView::addTextBlock(SettingsGroup* card, const QString& title,
                                                    const QString& hint, int minimumHeight,
                                                    bool monospaced) {
  auto* block = new TextBlock(appearance_, card);
  auto* column = new QVBoxLayout(block);
  // The bottom margin is 12 of padding plus 1 for the rule painted on the block's last pixel row.
  column->setContentsMargins(0, 12, 0, 13);
  column->setSpacing(6);
  auto* heading = toned(new QLabel(title, block), "primary");
  heading->setFont(FontToken{14, QFont::Medium}.font());
  auto* hintLabel = toned(new QLabel(hint, block), "secondary");
  hintLabel->setFont(DesignFont::footnote.font());
  hintLabel->setWordWrap(true);
  // The outline sits 6 around the text; the minimum height counts both.
  auto* frame = new FieldFrame(std::nullopt, DesignColor::fieldBorder, 8, appearance_, block);
  auto* inner = new QVBoxLayout(frame);
  inner->setContentsMargins(6, 6, 6, 6);
  // A requested minimum of 54 gives an editor of at least 42, and the outline with its margins
  // brings it back to 54.
  auto* editor = new GrowingTextEdit(minimumHeight - 12, frame);
  editor->setFont(monospaced ? monospacedBody() : DesignFont::body.font());
  // The heading is a separate label that is not tied to the editor, so assistive technology needs
  // the name set here.
  editor->setAccessibleName(title);
  inner->addWidget(editor);
  column->addWidget(heading);
  column->addWidget(hintLabel);
  column->addWidget(frame);
  card->addRow(block);
  return editor;
}

// Rows appear in the order they are added, so moving a block of this method moves its row on
// screen.
SettingsGroup* AssistProfileFormView::identityCard() {
  auto* card = new SettingsGroup(UIText::personaIdentityCard(), appearance_, this);

  name_ = new QLineEdit;
  name_->setObjectName(QStringLiteral("orvane.personaEditor.nameField"));
  name_->setProperty("field", QStringLiteral("rounded"));
  name_->setPlaceholderText(UIText::personaName());
  name_->setAccessibleName(UIText::personaName());
  name_->setFont(DesignFont::body.font());
  // textEdited is emitted for the user's typing but not for setText(), so line fields need no
  // showing_ check when showDraft() fills them.
  connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
    state_.editDraft([&](AssistProfileDraft& draft) { draft.profile.name = text; });
  });
  card->addRow(
      row(UIText::personaName(), {}, QStringLiteral("tag"), framed(name_, 260, appearance_)));

  auto* tagsColumn = new QWidget;
  auto* tagsLayout = new QVBoxLayout(tagsColumn);
  tagsLayout->setContentsMargins(0, 0, 0, 0);
  tagsLayout->setSpacing(4);
  tags_ = new QLineEdit(tagsColumn);
  tags_->setObjectName(QStringLiteral("orvane.personaEditor.tagsField"));
  tags_->setProperty("field", QStringLiteral("rounded"));
  tags_->setPlaceholderText(UIText::personaTagsPlaceholder());
  tags_->setAccessibleName(UIText::personaTags());
  tags_->setFont(DesignFont::body.font());
  connect(tags_, &QLineEdit::textEdited, this, [this](const QString& text) {
    // The text is stored as typed and not split into tags here, so a half-finished tag or a
    // trailing comma survives while the user is still writing.
    state_.editDraft([&](AssistProfileDraft& draft) { draft.tagsText = text; });
  });
  existingTags_ = new QToolButton(tagsColumn);
  existingTags_->setText(UIText::personaExistingTags());
  existingTags_->setPopupMode(QToolButton::InstantPopup);
  // The menu starts empty and is filled by showStore(). setMenu() does not take ownership, so the
  // button is made the menu's parent.
  existingTags_->setMenu(new QMenu(existingTags_));
  existingTags_->setFont(DesignFont::footnote.font());
  existingTags_->setAutoRaise(true);
  existingTags_->setMinimumHeight(24);
  existingTags_->setProperty("tone", QStringLiteral("accent"));
  tagsLayout->addWidget(framed(tags_, 260, appearance_), 0, Qt::AlignRight);
  tagsLayout->addWidget(existingTags_, 0, Qt::AlignRight);
  card->addRow(row(UIText::personaTags(), UIText::personaTagsDetail(), QStringLiteral("number"),
                   tagsColumn));

  defaultSwitch_ = new ToggleSwitch(UIText::personaDefault(), appearance_);
  // clicked is not emitted by setChecked(), so showStore() can set the switch without calling
  // setDefault() again. The choice bypasses the draft and does not wait for Save.
  connect(defaultSwitch_, &QAbstractButton::clicked, this,
          [this](bool checked) { state_.setDefault(checked); });
  card->addRow(row(UIText::personaDefault(), UIText::personaDefaultDetail(), QStringLiteral("pin"),
                   defaultSwitch_));

  identity_ =
      addTextBlock(card, UIText::personaIdentity(), UIText::personaIdentityHint(), 54, false);
  connect(identity_, &QPlainTextEdit::textChanged, this, [this] {
    // QPlainTextEdit has no signal for user edits alone: textChanged also fires when showDraft()
    // loads text. Without this check, showing a placeholder identity as blank would write that
    // blank into the draft.
    if (showing_) return;
    const QString text = identity_->toPlainText();
    state_.editDraft([&](AssistProfileDraft& draft) { draft.profile.identity = text; });
  });
  persona_ = addTextBlock(card, UIText::personaPersona(), UIText::personaPersonaHint(), 44, false);
  connect(persona_, &QPlainTextEdit::textChanged, this, [this] {
    if (showing_) return;
    const QString text = persona_->toPlainText();
    state_.editDraft([&](AssistProfileDraft& draft) { draft.profile.persona = text; });
  });
  strengths_ =
      addTextBlock(card, UIText::personaStrengths(), UIText::personaStrengthsHint(), 54, false);
  connect(strengths_, &QPlainTextEdit::textChanged, this, [this] {
    if (showing_) return;
    const QString text = strengths_->toPlainText();
    // Strengths, like guardrails, glossary and tags, are lists in the profile but stay plain text
    // in the draft while being edited. Identity and persona are single texts and go straight into
    // the draft's profile.
    state_.editDraft([&](AssistProfileDraft& draft) { draft.strengthsText = text; });
  });
  return card;
}

// Mixes three ways of telling a user's change from a shown value: textEdited for the level field
// and activated for the pickers need no check, while the furigana switch relies on showing_.
SettingsGroup* AssistProfileFormView::speakingCard() {
  auto* card = new SettingsGroup(UIText::personaSpeakingCard(), appearance_, this);

  auto* levelRow = new QWidget;
  auto* levelLayout = new QHBoxLayout(levelRow);
  levelLayout->setContentsMargins(0, 0, 0, 0);
  levelLayout->setSpacing(8);
  languageLevel_ = new QLineEdit(levelRow);
  languageLevel_->setProperty("field", QStringLiteral("rounded"));
  languageLevel_->setPlaceholderText(UIText::personaLanguageLevel());
  languageLevel_->setAccessibleName(UIText::personaLanguageLevel());
  languageLevel_->setFont(DesignFont::body.font());
  connect(languageLevel_, &QLineEdit::textEdited, this, [this](const QString& text) {
    state_.editDraft([&](AssistProfileDraft& draft) { draft.profile.languageLevel = text; });
  });
  presets_ = new QToolButton(levelRow);
  presets_->setText(UIText::personaPresets());
  presets_->setPopupMode(QToolButton::InstantPopup);
  presets_->setFont(DesignFont::footnote.font());
  presets_->setAutoRaise(true);
  presets_->setMinimumHeight(24);
  presets_->setProperty("tone", QStringLiteral("accent"));
  auto* presetMenu = new QMenu(presets_);
  for (const QString& preset : AssistProfileDraft::languagePresets()) {
    // The preset is captured by value because the loop variable is gone by the time the action is
    // triggered. It goes to the state, not into the field, which shows it with the next
    // showDraft().
    connect(presetMenu->addAction(preset), &QAction::triggered, this,
            [this, preset] { state_.applyLanguagePreset(preset); });
  }
  presets_->setMenu(presetMenu);
  levelLayout->addWidget(framed(languageLevel_, 220, appearance_));
  levelLayout->addWidget(presets_);
  card->addRow(row(UIText::personaLanguageLevel(), {}, QStringLiteral("globe"), levelRow));

  // The box is created without a parent, so each result has to be handed to a row. Its items carry
  // no data of their own; their position is the only link back to a value.
  const auto picker = [this](const QString& label, const QStringList& values) {
    auto* box = new QComboBox;
    box->addItems(values);
    box->setAccessibleName(label);
    box->setFixedWidth(200);
    box->setFont(DesignFont::body.font());
    return box;
  };
  QStringList politeness;
  // The items must keep the order of allPolitenessLevels(), because both the handler below and
  // showDraft() translate between position and level through that list.
  for (PolitenessLevel level : allPolitenessLevels()) politeness.append(toRaw(level));
  politeness_ = picker(UIText::personaPoliteness(), politeness);
  // activated fires when the user picks an item, not on setCurrentIndex(), so showing a draft does
  // not write back. Picking the current item again also fires it.
  connect(politeness_, &QComboBox::activated, this, [this](int index) {
    state_.editDraft([&](AssistProfileDraft& draft) {
      // An index outside the list, such as -1, leaves the draft's present level in place.
      draft.profile.politeness = allPolitenessLevels().value(index, draft.profile.politeness);
    });
  });
  card->addRow(row(UIText::personaPoliteness(), {}, QStringLiteral("quote.bubble"), politeness_));

  QStringList stages;
  for (InterviewStage stage : allInterviewStages()) stages.append(toRaw(stage));
  stage_ = picker(UIText::personaStage(), stages);
  connect(stage_, &QComboBox::activated, this, [this](int index) {
    state_.editDraft([&](AssistProfileDraft& draft) {
      // For example, with four stages, index 3 gives the last one, while index 4 or -1 would keep
      // the draft's stage.
      draft.profile.stage = allInterviewStages().value(index, draft.profile.stage);
    });
  });
  card->addRow(row(UIText::personaStage(), {}, QStringLiteral("flag"), stage_));

  QStringList lengths;
  for (AnswerLength length : allAnswerLengths()) lengths.append(toRaw(length));
  answerLength_ = picker(UIText::personaAnswerLength(), lengths);
  connect(answerLength_, &QComboBox::activated, this, [this](int index) {
    state_.editDraft([&](AssistProfileDraft& draft) {
      draft.profile.answerLength = allAnswerLengths().value(index, draft.profile.answerLength);
    });
  });
  card->addRow(
      row(UIText::personaAnswerLength(), {}, QStringLiteral("text.alignleft"), answerLength_));

  furigana_ = new ToggleSwitch(UIText::personaFurigana(), appearance_);
  // toggled also fires when setChecked() changes the state, so unlike the default switch this one
  // needs the showing_ check.
  connect(furigana_, &QAbstractButton::toggled, this, [this](bool checked) {
    if (showing_) return;
    state_.editDraft([&](AssistProfileDraft& draft) { draft.profile.furiganaEnabled = checked; });
  });
  card->addRow(row(UIText::personaFurigana(), UIText::personaFuriganaDetail(),
                   QStringLiteral("textformat"), furigana_));
  return card;
}

SettingsGroup* AssistProfileFormView::redLinesCard() {
  auto* card = new SettingsGroup(UIText::personaRedLinesCard(), appearance_, this);
  guardrails_ =
      addTextBlock(card, UIText::personaGuardrails(), UIText::personaGuardrailsHint(), 66, false);
  connect(guardrails_, &QPlainTextEdit::textChanged, this, [this] {
    if (showing_) return;
    const QString text = guardrails_->toPlainText();
    state_.editDraft([&](AssistProfileDraft& draft) { draft.guardrailsText = text; });
  });
  // The last argument selects the fixed-width font. The minimum of 66 leaves 54 for the editor
  // itself.
  glossary_ =
      addTextBlock(card, UIText::personaGlossary(), UIText::personaGlossaryHint(), 66, true);
  connect(glossary_, &QPlainTextEdit::textChanged, this, [this] {
    if (showing_) return;
    const QString text = glossary_->toPlainText();
    state_.editDraft([&](AssistProfileDraft& draft) { draft.glossaryText = text; });
  });
  return card;
}

// Safe to call after each keystroke: text is replaced only where it differs from the draft, so the
// field being typed in is normally left alone.
void AssistProfileFormView::showDraft() {
  const AssistProfileDraft& draft = state_.draft();
  // Stays set until the last control is filled. There must be no early return in between, or later
  // edits in the guarded controls would be ignored.
  showing_ = true;
  const auto showLine = [](QLineEdit* field, const QString& text) {
    // setText() moves the cursor to the end and clears the undo history, so equal text is not set
    // again.
    if (field->text() != text) field->setText(text);
  };
  const auto showText = [](QPlainTextEdit* editor, const QString& text) {
    // setPlainText() likewise resets the cursor and undo history, which would throw the user back
    // to the start in the middle of a sentence.
    if (editor->toPlainText() != text) editor->setPlainText(text);
  };
  // A built-in persona's untouched name reads in the interface language; only typing stores a
  // new one.
  showLine(name_, draft.profile.displayName());
  showLine(tags_, draft.tagsText);
  // The placeholder identity is shown as an empty editor. The draft keeps the placeholder until
  // the user types, because the blank shown here is not written back.
  showText(identity_, draft.profile.identity == profileDraftIdentityPlaceholder()
                          ? QString()
                          : draft.profile.identity);
  showText(persona_, draft.profile.persona);
  showText(strengths_, draft.strengthsText);
  showLine(languageLevel_, draft.profile.languageLevel);
  // A value missing from the list gives index -1, which leaves the picker with nothing selected.
  politeness_->setCurrentIndex(
      static_cast<int>(allPolitenessLevels().indexOf(draft.profile.politeness)));
  stage_->setCurrentIndex(static_cast<int>(allInterviewStages().indexOf(draft.profile.stage)));
  answerLength_->setCurrentIndex(
      static_cast<int>(allAnswerLengths().indexOf(draft.profile.answerLength)));
  furigana_->setChecked(draft.profile.furiganaEnabled);
  showText(guardrails_, draft.guardrailsText);
  showText(glossary_, draft.glossaryText);
  showing_ = false;
}

// Works without showing_: setChecked() does not emit clicked, and the other controls set here do
// not feed the draft when they are filled.
void AssistProfileFormView::showStore(bool isDefault) {
  defaultSwitch_->setChecked(isDefault);

  const QStringList tags = AssistProfileDraft::shownTags(state_.store().library().allTags());
  // The menu is rebuilt only when the tags differ. clear() deletes the menu's own actions, and the
  // list comes from the store, so picking a tag for the draft does not by itself delete the action
  // that is still being handled.
  if (tags != shownTags_) {
    shownTags_ = tags;
    QMenu* menu = existingTags_->menu();
    menu->clear();
    for (const QString& tag : tags) {
      // The tag is captured by value, since the local list ends with this call while the action
      // lives on in the menu.
      connect(addLiteralAction(*menu, tag), &QAction::triggered, this,
              [this, tag] { state_.appendTag(tag); });
    }
  }
  // Kept outside the rebuild: on a first call without tags both lists are empty and no rebuild
  // happens, yet the button still has to be hidden.
  existingTags_->setVisible(!tags.isEmpty());

  // A failed save matters more than a file read at launch.
  const QString saveError = state_.store().saveError();
  const QString error = saveError.isEmpty() ? state_.store().readProblem() : saveError;
  saveError_->setText(error);
  // A hidden label takes no room in the layout, so without an error the first card starts at the
  // top. With both messages empty, an earlier error disappears here.
  saveError_->setVisible(!error.isEmpty());
}

}  // namespace orvane
