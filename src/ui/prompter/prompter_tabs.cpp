/*
 * Builds the prompter's tab row and, under a tab other than the answer, a scrolling page of
 * reverse questions or cheat sheet sections. The model holds the selection: a click only writes it
 * there, and the page follows when the model signals the change. A change to the interview bank
 * takes the same path, so a page is thrown away and made anew, not patched. Hints on the chips are
 * refreshed on their own path, when the set of available shortcuts changes.
 */
#include "ui/prompter/prompter_tabs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "interview/bank/notch_company_cheat_sheet.h"
#include "interview/reply/reply_assist_store.h"
#include "model/text/ui_text_prompter_controls.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/prompter/capture_button.h"
#include "ui/prompter/copyable_row.h"
#include "ui/prompter/prompter_choice_chip.h"
#include "ui/prompter/prompter_fit_scroll.h"
#include "ui/prompter/prompter_label.h"
#include "ui/prompter/prompter_modules_rules.h"
#include "ui/windows/prompter_model.h"
#include "ui/windows/prompter_shortcuts.h"

namespace orvane {

namespace {

// The copy glyph after a reverse question.
class CopyGlyph final : public QWidget {
 public:
  // The height leaves two pixels above the 14 by 14 symbol that paintEvent draws at y = 2, which
  // lowers the glyph against the first line of the question beside it.
  explicit CopyGlyph(QWidget* parent) : QWidget(parent) { setFixedSize(14, 16); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPrompterSymbol(painter, QRectF(0, 2, 14, 14), QStringLiteral("document.on.document"), 12,
                        NotchColor::textSecondary.resolve(ColorScheme::dark));
  }
};

}  // namespace

PrompterTabs::PrompterTabs(PrompterSource source, double fontSize, AnswerDisplayMode mode,
                           PrompterModel& model, PrompterShortcuts* shortcuts,
                           PrompterEnvironment environment, Scheduler& scheduler, bool reduceMotion,
                           QWidget* parent)
    : QWidget(parent),
      source_(std::move(source)),
      fontSize_(fontSize),
      mode_(mode),
      model_(model),
      shortcuts_(shortcuts),
      environment_(std::move(environment)),
      scheduler_(scheduler),
      reduceMotion_(reduceMotion) {
  // Object names here and below are plain identifiers, not shown text, so they stay the same in
  // each interface language.
  setObjectName(QStringLiteral("orvane.prompter.tabs"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(8);
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  // Chips are appended in the order of allNotchAnswerTabs(), and tabButton() finds them again by
  // that index. Skipping or reordering a tab here would make it return the wrong chip.
  for (NotchAnswerTab tab : allNotchAnswerTabs()) {
    auto* button = new PrompterChoiceChip(toRaw(tab), 12, 0, 24, this);
    button->setObjectName(QStringLiteral("orvane.prompter.tab.") + QString::number(int(tab)));
    // The click does not touch the chips or the page itself. They change in rebuild(), through the
    // model's signal, so a selection made by hot key and one made by click end in the same state.
    connect(button, &QAbstractButton::clicked, this,
            [this, tab] { model_.setSelection(prompter_modules::choosingTab(tab)); });
    row->addWidget(button);
    tabs_.append(button);
  }
  row->addStretch(1);
  column_->addLayout(row);

  connect(&model_, &PrompterModel::selectionChanged, this, &PrompterTabs::rebuild);
  // Both the live source and its store may be absent; without a store there is no bank whose
  // changes could be followed.
  if (source_.live && source_.live->store) {
    connect(source_.live->store, &ReplyAssistStore::interviewBankChanged, this,
            &PrompterTabs::rebuild);
  }
  if (shortcuts_ != nullptr) {
    connect(shortcuts_, &PrompterShortcuts::availableChanged, this, &PrompterTabs::refreshHints);
  }
  // Both calls need the filled chip list and the column, so they come last. They set the first
  // state, since no signal has arrived yet.
  refreshHints();
  rebuild();
}

// Gives null for a tab that is not in the list, because QList::value returns a default value for
// an index out of range. The callers in this class pass only listed tabs and use the result
// unchecked.
PrompterChoiceChip* PrompterTabs::tabButton(NotchAnswerTab tab) const {
  return tabs_.value(allNotchAnswerTabs().indexOf(tab));
}

void PrompterTabs::refreshHints() {
  // A named empty set, so that the reference below has something to bind to when there are no
  // shortcuts; the tabs then get their help text for no available action.
  const std::set<NotchAnswerHotKeyAction> none;
  const auto& available = shortcuts_ != nullptr ? shortcuts_->available() : none;
  for (NotchAnswerTab tab : allNotchAnswerTabs()) {
    tabButton(tab)->setToolTip(prompter_modules::tabHelp(tab, available));
  }
}

// Marks the chosen chip, drops the old page and makes the new one from the current bank. Font size
// and display mode are fixed at construction, so they are not looked up again.
void PrompterTabs::rebuild() {
  const NotchAnswerTab chosen = model_.selection().tab;
  for (NotchAnswerTab tab : allNotchAnswerTabs()) tabButton(tab)->setSelected(tab == chosen);
  // Both pointers are cleared together, so content() cannot hand out a page of the previous
  // selection, and with the answer tab it stays null.
  if (scroll_ != nullptr) {
    column_->removeWidget(scroll_);
    delete scroll_;
    scroll_ = nullptr;
    content_ = nullptr;
  }
  if (chosen == NotchAnswerTab::answer) return;

  QList<InterviewEntry> entries;
  // The sample notes stand only when there is no live source. A live source without a store shows
  // empty notes, and so the empty state, never the sample.
  QString notes = prompter_modules::sampleCompanyNotes();
  if (source_.live) {
    notes.clear();
    if (const ReplyAssistStore* store = source_.live->store) {
      entries = store->interviewBank().entries();
      notes = store->interviewBank().companyNotes();
    }
  }
  content_ = chosen == NotchAnswerTab::reverseQuestions ? makeReverseQuestions(entries, notes)
                                                        : makeCheatSheet(notes);
  PrompterFitScroll::Options options{.mode = mode_,
                                     .followsTail = false,
                                     .hugsContent = false,
                                     .extraNeeded = 0,
                                     .fadesBottom = false};
  scroll_ = new PrompterFitScroll(options, content_, environment_.fitSink, environment_.model,
                                  scheduler_, reduceMotion_, this);
  scroll_->setObjectName(QStringLiteral("orvane.prompter.tabContent"));
  column_->addWidget(scroll_, 1);
  // A child made after its parent became visible does not appear at once by itself, and rebuild()
  // mostly runs on a visible widget.
  scroll_->show();
}

QWidget* PrompterTabs::makeReverseQuestions(const QList<InterviewEntry>& entries,
                                            const QString& notes) {
  auto* box = new QWidget;
  auto* stack = new QVBoxLayout(box);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(8);
  // Questions come from two places, the bank's entries and the section of the notes meant for
  // them, and are merged by the cheat sheet's own rule.
  const QStringList questions = NotchCompanyCheatSheet::reverseQuestionsFor(
      entries, NotchCompanyCheatSheet::fromNotes(notes).reverseQuestions);
  if (questions.isEmpty()) {
    stack->addWidget(prompterWrappedLabel(UIText::prompterNoReverseQuestions(), DesignFont::body,
                                          NotchColor::textTertiary, box));
  }
  const FontToken font{prompter_modules::reverseQuestionFontSize(fontSize_), QFont::Medium};
  for (const QString& question : questions) {
    auto* row = new CopyableRow(question, environment_.clipboard, box);
    row->setObjectName(QStringLiteral("orvane.prompter.reverseQuestion"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(10, 10, 10, 10);
    line->setSpacing(12);
    QLabel* text = prompterWrappedLabel(question, font, NotchColor::textPrimary, row);
    row->adopt(text);
    // The text takes the spare width and the glyph keeps its fixed size; both align to the top, so
    // the glyph stays by the first line when a long question wraps.
    line->addWidget(text, 1, Qt::AlignTop);
    auto* glyph = new CopyGlyph(row);
    row->adopt(glyph);
    line->addWidget(glyph, 0, Qt::AlignTop);
    stack->addWidget(row);
  }
  // Takes up the height that is left, so that few rows stay at the top instead of spreading over
  // the page.
  stack->addStretch(1);
  return box;
}

QWidget* PrompterTabs::makeCheatSheet(const QString& notes) {
  auto* box = new QWidget;
  auto* stack = new QVBoxLayout(box);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(8);
  const NotchCompanyCheatSheet sheet = NotchCompanyCheatSheet::fromNotes(notes);
  // Only the three lists shown below count here. Notes that hold nothing but reverse questions
  // therefore still give the empty message on this tab.
  if (sheet.highlights.isEmpty() && sheet.business.isEmpty() && sheet.cautions.isEmpty()) {
    stack->addWidget(prompterWrappedLabel(UIText::prompterNoCheatSheet(), DesignFont::body,
                                          NotchColor::textTertiary, box));
  }
  const FontToken itemFont{prompter_modules::cheatItemFontSize(fontSize_), QFont::Normal};
  // Captures by reference, which is sound because it is called only before this function returns.
  const auto section = [&](const QStringList& items, const QString& header,
                           const ColorToken& headerColour, const ColorToken& itemColour,
                           const char* name) {
    // Returns before the widget is made, so an empty list leaves neither a lone header nor a gap
    // in the stack.
    if (items.isEmpty()) return;
    auto* part = new QWidget(box);
    part->setObjectName(QString::fromLatin1(name));
    auto* lines = new QVBoxLayout(part);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    lines->addWidget(prompterWrappedLabel(header, DesignFont::chip, headerColour, part));
    for (const QString& item : items) {
      lines->addWidget(
          prompterWrappedLabel(QString::fromUtf8("・") + item, itemFont, itemColour, part));
    }
    stack->addWidget(part);
  };
  section(sheet.highlights, UIText::prompterCheatHighlights(), NotchColor::textSecondary,
          NotchColor::textPrimary, "orvane.prompter.cheatHighlights");
  section(sheet.business, UIText::prompterCheatBusiness(), NotchColor::textSecondary,
          NotchColor::textPrimary, "orvane.prompter.cheatBusiness");
  section(sheet.cautions, UIText::prompterCheatCautions(), NotchColor::warning, NotchColor::warning,
          "orvane.prompter.cheatCautions");
  stack->addStretch(1);
  return box;
}

}  // namespace orvane
