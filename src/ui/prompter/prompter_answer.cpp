/*
 * Fills the prompter's answer column from one of four contents: a fixed sample, an assistant's
 * plain text, a briefing note or the live answer of a reply store. Signals of the store or the
 * assistant lead to refresh(), which works out the new content and returns early when it equals
 * what is on screen. Otherwise clear() empties the column, a build step refills it and finish()
 * lays it out and calls `changed_`. A rewrite that is still streaming is updated in place instead.
 * The buttons defined first carry the copy, regenerate and queued-question actions.
 */
#include "ui/prompter/prompter_answer.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "foundation/user_defaults.h"
#include "interview/bank/strip_furigana.h"
#include "interview/reply/reply_assist_store.h"
#include "model/text/ui_text_prompter.h"
#include "platform/desktop/clipboard.h"
#include "ui/design/design_font.h"
#include "ui/design/design_icons.h"
#include "ui/design/ruby_answer_view.h"
#include "ui/prompter/prompter_answer_block.h"
#include "ui/prompter/prompter_sample.h"
#include "ui/windows/reply_assistant.h"

namespace orvane {

namespace {

constexpr const char* kShowGistKey = "orvane.showGist";
constexpr const char* kFullTranslationKey = "orvane.fullTranslation";

// The fallback covers both a missing defaults store and a key that has no value yet.
bool boolSetting(const UserDefaults* defaults, const char* key, bool fallback) {
  if (defaults == nullptr) return fallback;
  return defaults->boolValue(QString::fromLatin1(key)).value_or(fallback);
}

// Built on first use, so a prompter that is given a clipboard of its own does not create this one.
Clipboard& desktopClipboard() {
  static QtClipboard clipboard;
  return clipboard;
}

QString tooltip(bool copied) {
  return copied ? UIText::prompterCopied() : UIText::prompterClickToCopy();
}

}  // namespace

// --- PrompterCopyButton ---

PrompterCopyButton::PrompterCopyButton(QString text, QWidget* label, QWidget* parent)
    : QAbstractButton(parent), text_(std::move(text)), label_(label) {
  setObjectName(QStringLiteral("orvane.prompter.copyButton"));
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The button takes ownership of the label: callers pass a widget without a parent and must not
  // delete it.
  label_->setParent(this);
  // Without this the label would receive the mouse press itself and the button would not be
  // clicked.
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  layout->addWidget(label_);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // Readings are stripped for the accessible name, while `text_` keeps them; copy() strips them
  // again for the clipboard.
  setAccessibleName(stripFurigana(text_));
}

// Changes what a click copies and what is announced, not what is drawn. The caller has to update
// the label it passed in, as refresh() does with the rewrite block.
void PrompterCopyButton::setCopyText(const QString& text) {
  text_ = text;
  setAccessibleName(stripFurigana(text_));
}

QSize PrompterCopyButton::sizeHint() const { return layout()->sizeHint(); }
// Lets the column become narrower than the text's preferred width; wrapped text then takes more
// height.
QSize PrompterCopyButton::minimumSizeHint() const { return QSize(0, 0); }
// Wrapped text grows taller as the button gets narrower, so the height comes from the inner
// layout. A layout whose height does not depend on its width gives its plain hint.
int PrompterCopyButton::heightForWidth(int width) const {
  return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                       : layout()->totalSizeHint().height();
}
// QAbstractButton leaves paintEvent pure virtual, so an override is required; the label inside
// draws everything that is visible.
void PrompterCopyButton::paintEvent(QPaintEvent*) {}

// --- PrompterPillButton ---

PrompterPillButton::PrompterPillButton(const QString& title, Style style, QWidget* parent)
    : QAbstractButton(parent), style_(std::move(style)) {
  setText(title);
  setFont(FontToken{style_.fontSize, style_.weight}.font());
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
  // A stretching pill takes the column's width, other pills keep the width of their hint; the
  // height is fixed for both.
  setSizePolicy(style_.stretches ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PrompterPillButton::sizeHint() const {
  const QFontMetrics metrics(font());
  const int icon = metrics.height();
  // Margin, icon, gap, title, margin: with a font height of 16 and a title of 60 this is 8 + 16 +
  // 4 + 60 + 8 = 96. A trailing text of 40 adds 12 + 40, giving 148. paintEvent() uses the same
  // distances, so change both together.
  int width = 8 + icon + 4 + metrics.horizontalAdvance(text()) + 8;
  if (style_.trailing) width += 12 + metrics.horizontalAdvance(*style_.trailing);
  return QSize(width, metrics.height() + 8);
}

QSize PrompterPillButton::minimumSizeHint() const {
  // A stretching pill may shrink to nothing because its title is elided when painted; the others
  // hold their full width.
  return style_.stretches ? QSize(0, sizeHint().height()) : sizeHint();
}

void PrompterPillButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Colors are resolved for the dark scheme here whatever the desktop prefers.
  QColor fill = style_.fill.resolve(ColorScheme::dark);
  if (isDown()) fill = fill.darker(120);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(QRectF(rect()), style_.radius, style_.radius);
  const QFontMetrics metrics(font());
  // Two pixels smaller than the square reserved in sizeHint(), which leaves the title a little
  // slack against being elided.
  const int icon = metrics.height() - 2;
  const QColor textColour = style_.text.resolve(ColorScheme::dark);
  QRect rest = rect().adjusted(8, 4, -8, -4);
  DesignIcons::paint(painter, QRectF(rest.x(), rest.center().y() - icon / 2.0, icon, icon),
                     style_.symbol, textColour);
  rest.setLeft(rest.left() + icon + 4);
  // The trailing text is placed first and its width taken from the rest, so a long title is
  // shortened and the action stays whole. In a pill 148 wide with a font height of 16, a trailing
  // text of 40 leaves the title 62 pixels.
  if (style_.trailing) {
    const int trailing = metrics.horizontalAdvance(*style_.trailing);
    painter.setPen(PrompterPalette::accent.resolve(ColorScheme::dark));
    painter.drawText(QRect(rest.right() - trailing, rest.y(), trailing, rest.height()),
                     Qt::AlignVCenter | Qt::AlignRight, *style_.trailing);
    rest.setRight(rest.right() - trailing - 12);
  }
  painter.setPen(textColour);
  painter.drawText(rest, Qt::AlignVCenter | Qt::AlignLeft,
                   metrics.elidedText(text(), Qt::ElideRight, rest.width()));
}

// --- PrompterAnswer ---

PrompterAnswer::PrompterAnswer(PrompterSource source, double fontSize, bool compactMarker,
                               PrompterEnvironment environment, Scheduler& scheduler,
                               bool reduceMotion, QWidget* parent)
    : QWidget(parent),
      source_(std::move(source)),
      fontSize_(fontSize),
      compactMarker_(compactMarker),
      environment_(std::move(environment)),
      scheduler_(scheduler),
      reduceMotion_(reduceMotion),
      column_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("orvane.prompter.answer"));
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(10);
  // A sample source has nothing to listen to; it is built once by the refresh() below.
  if (source_.live) {
    // A store takes precedence: the assistant's own signal is connected when there is no store
    // behind it, matching the choice made in refresh().
    if (ReplyAssistStore* store = source_.live->store) {
      // One change in the store may raise several of these signals; the comparison in refresh()
      // drops the repeats. A store value newly used in the content needs its signal added here, or
      // it shows up only with the next unrelated change.
      for (auto signal :
           {&ReplyAssistStore::modeChanged, &ReplyAssistStore::phaseChanged,
            &ReplyAssistStore::optionsChanged, &ReplyAssistStore::interviewHeardChanged,
            &ReplyAssistStore::interviewHitChanged, &ReplyAssistStore::rewritePhaseChanged,
            &ReplyAssistStore::rewriteChanged, &ReplyAssistStore::queuedQuestionChanged,
            &ReplyAssistStore::interviewCompanyChanged, &ReplyAssistStore::briefingChanged}) {
        connect(store, signal, this, &PrompterAnswer::refresh);
      }
    } else if (ReplyAssistant* assistant = source_.live->assistant) {
      connect(assistant, &ReplyAssistant::answerChanged, this, &PrompterAnswer::refresh);
    }
  }
  // Comes last, since it builds widgets from the members and the column set up above.
  refresh();
}

// Empty for the sample and for an assistant without a store, where no heard question is available
// to tell rounds apart.
std::optional<QString> PrompterAnswer::roundKey() const {
  if (!source_.live || !source_.live->store) return std::nullopt;
  return source_.live->store->interviewHeard();
}

// The search is recursive and reads the current widget tree, so there is no separate list to keep
// in step with clear().
QList<PrompterCopyButton*> PrompterAnswer::copyButtons() const {
  return findChildren<PrompterCopyButton*>();
}

// Both pointers are dropped first because the loop deletes what they point to; the block may sit
// inside the rewrite's copy button and go with it. The trailing stretch has no widget, and
// deleting null is harmless.
void PrompterAnswer::clear() {
  block_ = nullptr;
  rewriteButton_ = nullptr;
  while (QLayoutItem* item = column_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
}

// Takes finished HTML, so plain text has to be turned into it first, as the callers do with
// prompterColoredHtml(). A `maxLines` of 0 sets no limit and 1 turns wrapping off.
QLabel* PrompterAnswer::addText(const QString& html, const FontToken& font, int maxLines) {
  auto* label = new QLabel(html, this);
  label->setTextFormat(Qt::RichText);
  label->setWordWrap(maxLines != 1);
  label->setFont(font.font());
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (maxLines > 0) {
    // Lines are limited by height, so longer text is cut without an ellipsis. Rounding up keeps
    // the last line whole: two lines at a spacing of 14.2 make 28.4 and get 29 pixels.
    label->setMaximumHeight(int(std::ceil(QFontMetricsF(font.font()).lineSpacing() * maxLines)));
  }
  column_->addWidget(label);
  return label;
}

// `built_` stays false until the first pass has run, so the early returns below cannot skip the
// first build, even when there is nothing to show.
void PrompterAnswer::refresh() {
  if (!source_.live) {
    if (!built_) buildSample();
    built_ = true;
    return;
  }
  if (!source_.live->store) {
    // An assistant without a store behind it has only its answer text to show.
    ReplyAssistant* assistant = source_.live->assistant;
    // A missing assistant and an assistant without text both end as an empty string, which leaves
    // the column without a block.
    const std::optional<QString> shown =
        assistant != nullptr ? assistant->shownAnswerText() : std::nullopt;
    const QString text = shown ? shown->trimmed() : QString();
    // Together these two returns cover "same text as before" and "still empty". Text that
    // disappears passes both and clears the block.
    if (built_ && block_ != nullptr && block_->content().answer == text) return;
    if (built_ && block_ == nullptr && text.isEmpty()) return;
    built_ = true;
    clear();
    if (!text.isEmpty()) {
      block_ = new PrompterAnswerBlock(scheduler_, reduceMotion_, this);
      block_->setContent(PrompterAnswerBlockContent{.answer = text, .fontSize = fontSize_});
      column_->addWidget(block_);
    }
    finish();
    return;
  }
  const ReplyAssistStore& store = *source_.live->store;
  // Briefing takes the whole column: while it is enabled, the live answer is not even computed.
  if (store.briefing().isEnabled()) {
    const PrompterBriefingNoteContent note =
        prompterBriefingNote(store.briefing().company(), store.briefing().notedPointsCount(),
                             store.briefing().isCapturing());
    if (built_ && note_ == note) return;
    note_ = note;
    // Forgets the live content, so that when briefing ends the next pass cannot find an equal old
    // content and leave the note standing. The reset of `note_` below does the same in the other
    // direction.
    live_.reset();
    buildBriefing();
    built_ = true;
    return;
  }
  note_.reset();
  // Settings are read on each pass, so a changed setting takes effect with the next signal from
  // the store.
  const PrompterAnswerSettings settings{
      .fontSize = fontSize_,
      .compactMarker = compactMarker_,
      .showsGist = boolSetting(environment_.defaults, kShowGistKey, true),
      .fullTranslation = boolSetting(environment_.defaults, kFullTranslationKey, false)};
  PrompterLiveAnswerContent content =
      prompterLiveAnswerContent(PrompterAnswerState::of(store), settings);
  std::optional<InterviewEntry> entry;
  if (store.interviewHit()) entry = store.interviewHit()->entry;
  // The copied state belongs to one bank entry; when the hit changes, newly built buttons invite a
  // click again. `hitEntry_` is stored before the early return below, so the change is noticed
  // once.
  if (built_ && entry != hitEntry_) copied_ = false;
  hitEntry_ = entry;
  if (built_ && live_ == content) return;
  // A streamed rewrite changes only its block: update it in place.
  const bool onlyRewrite = [&] {
    // Needs a rewrite on both sides and a block to write into; the first piece of a rewrite
    // therefore still goes through a full build.
    if (!built_ || !live_ || !live_->rewrite || !content.rewrite || block_ == nullptr) {
      return false;
    }
    // Puts the new rewrite into a copy of the old content: if the two are then equal, nothing else
    // has changed. A caution line that changed in the same pass makes them differ and leads to
    // buildLive().
    PrompterLiveAnswerContent before = *live_;
    before.rewrite = content.rewrite;
    return before == content;
  }();
  live_ = std::move(content);
  built_ = true;
  if (onlyRewrite) {
    block_->setContent(*live_->rewrite);
    // Keeps the click in step with the block; otherwise it would copy the shorter text from an
    // earlier moment of the stream.
    if (rewriteButton_ != nullptr) rewriteButton_->setCopyText(live_->rewrite->answer);
    // finish() is not run on this path, so the owner is told here that the block's height may have
    // changed.
    if (changed_) changed_();
    return;
  }
  buildLive();
}

void PrompterAnswer::buildSample() {
  clear();
  block_ = new PrompterAnswerBlock(scheduler_, reduceMotion_, this);
  // An environment without a sample answer shows the short one.
  const QString answer = environment_.sampleAnswer.value_or(PrompterSample::shortAnswer());
  const bool gist = boolSetting(environment_.defaults, kShowGistKey, true);
  // With the gist setting off an empty gist is passed, while the question and the answer stay the
  // same.
  block_->setContent(PrompterAnswerBlockContent{.question = prompterSampleQuestion(),
                                                .answer = answer,
                                                .gist = gist ? environment_.sampleGist : QString(),
                                                .streaming = environment_.sampleStreaming,
                                                .fontSize = fontSize_});
  column_->addWidget(block_);
  column_->addWidget(new PrompterChips(prompterSampleChips(), this));
  finish();
}

// Expects `note_` to be set, as refresh() does just before calling.
void PrompterAnswer::buildBriefing() {
  clear();
  auto* box = new QWidget(this);
  auto* stack = new QVBoxLayout(box);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(6);
  auto* title = new QLabel(prompterColoredHtml(note_->title, PrompterPalette::secondary), box);
  title->setFont(FontToken{11, QFont::DemiBold}.font());
  auto* text = new QLabel(prompterColoredHtml(note_->text, PrompterPalette::soft), box);
  text->setObjectName(QStringLiteral("orvane.prompter.briefingNote"));
  text->setWordWrap(true);
  // Seven points below the answer's size but at least 12: an answer at 24 gives 17, one at 16
  // gives 12 instead of 9.
  text->setFont(FontToken{std::max(12.0, fontSize_ - 7), QFont::Normal}.font());
  stack->addWidget(title);
  stack->addWidget(text);
  column_->addWidget(box);
  finish();
}

// Adds nothing when the content does not allow it, so callers need no check of their own.
void PrompterAnswer::addRegenerate(const PrompterLiveAnswerContent& content) {
  if (!content.canRegenerate) return;
  auto* button =
      new PrompterPillButton(content.regenerateLabel,
                             PrompterPillButton::Style{.symbol = QStringLiteral("sparkles"),
                                                       .fill = NotchColor::selectedFill,
                                                       .text = PrompterPalette::answer,
                                                       .fontSize = std::max(12.0, fontSize_ - 8),
                                                       .radius = 6},
                             this);
  button->setObjectName(QStringLiteral("orvane.prompter.regenerateButton"));
  // Goes through `source_` at the time of the click, so no store pointer is held by the
  // connection.
  connect(button, &QAbstractButton::clicked, this, [this] {
    if (source_.live && source_.live->store) source_.live->store->regenerateAnswer();
  });
  // The alignment keeps the pill at its own width; without it the layout cell would span the
  // column.
  column_->addWidget(button, 0, Qt::AlignLeft);
}

void PrompterAnswer::copy(const QString& text) {
  Clipboard& clipboard =
      environment_.clipboard != nullptr ? *environment_.clipboard : desktopClipboard();
  // Readings are removed here, in one place, so callers may pass the text with its markup.
  clipboard.putPlainText(stripFurigana(text));
  copied_ = true;
  // `copied_` is one flag for the whole answer, so the tooltips of all its copy buttons change,
  // not just that of the button clicked.
  for (PrompterCopyButton* button : copyButtons()) button->setToolTip(tooltip(copied_));
}

// Adds the rows from top to bottom in call order: source, heard question, answer, failure,
// regenerate, chips, cautions. Missing parts leave no gap.
void PrompterAnswer::buildBankRows(const PrompterLiveAnswerContent& content) {
  const double small = std::max(11.0, fontSize_ - 9);
  if (content.sourceLine) {
    QLabel* source =
        addText(prompterColoredHtml(*content.sourceLine, content.sourceLineIsWarning
                                                             ? PrompterPalette::amber
                                                             : PrompterPalette::secondary),
                FontToken{small, QFont::Medium}, 2);
    source->setObjectName(QStringLiteral("orvane.prompter.answerSource"));
  }
  if (content.heardLine) {
    QLabel* heard = addText(prompterColoredHtml(*content.heardLine, PrompterPalette::secondary),
                            FontToken{small, QFont::Normal}, 1);
    heard->setObjectName(QStringLiteral("orvane.prompter.answerHeard"));
  }
  const auto addCopy = [this](const QString& text, QWidget* label) {
    auto* button = new PrompterCopyButton(text, label, this);
    button->setToolTip(tooltip(copied_));
    // Reads the text from the button at the time of the click, because setCopyText() replaces it
    // while a rewrite streams. A captured copy would stay at the first piece.
    connect(button, &QAbstractButton::clicked, this, [this, button] { copy(button->copyText()); });
    column_->addWidget(button);
    return button;
  };
  // A rewrite takes the place of the bank text; the two are not shown together.
  if (content.rewrite) {
    // Created without a parent because the copy button adopts it. `block_` and `rewriteButton_`
    // are kept so that refresh() can update both in place.
    block_ = new PrompterAnswerBlock(scheduler_, reduceMotion_);
    block_->setContent(*content.rewrite);
    rewriteButton_ = addCopy(content.rewrite->answer, block_);
    rewriteButton_->setObjectName(QStringLiteral("orvane.prompter.rewriteAnswer"));
  } else if (!content.bankText.isEmpty()) {
    auto* box = new QWidget;
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(3);
    auto* title = new QLabel(prompterColoredHtml(content.bankTitle, PrompterPalette::secondary));
    title->setFont(FontToken{11, QFont::DemiBold}.font());
    auto* text = new QLabel(prompterHighlightedHtml(content.bankText, content.company));
    text->setObjectName(QStringLiteral("orvane.prompter.bankAnswer"));
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    text->setFont(FontToken{fontSize_ - 1, QFont::DemiBold}.font());
    stack->addWidget(title);
    stack->addWidget(text);
    addCopy(content.bankText, box)->setObjectName(QStringLiteral("orvane.prompter.bankCopy"));
  }
  // Stands outside the choice above, so a failure message can appear below whichever answer is
  // shown.
  if (content.failedMessage) {
    QLabel* failed = addText(prompterColoredHtml(*content.failedMessage, PrompterPalette::red),
                             FontToken{11, QFont::Normal}, 2);
    failed->setObjectName(QStringLiteral("orvane.prompter.rewriteFailed"));
  }
  addRegenerate(content);
  if (!content.chips.isEmpty()) {
    auto* chips = new PrompterChips(content.chips, this);
    chips->setObjectName(QStringLiteral("orvane.prompter.answerChips"));
    column_->addWidget(chips);
  }
  if (content.cautionLine) {
    // No line limit here, unlike the source and heard rows: cautions wrap to their full length.
    QLabel* caution = addText(prompterColoredHtml(*content.cautionLine, PrompterPalette::amber),
                              FontToken{small, QFont::Normal});
    caution->setObjectName(QStringLiteral("orvane.prompter.answerCautions"));
  }
}

// Needs `live_` to be set. `content` refers into it, so `live_` must not be replaced while the
// rows are being built.
void PrompterAnswer::buildLive() {
  clear();
  const PrompterLiveAnswerContent& content = *live_;
  if (content.header) {
    QString html = prompterColoredHtml(content.header->title, PrompterPalette::secondary);
    if (content.header->label) {
      // Title and label share one line of rich text, which lets a warning color just the label.
      html += prompterColoredHtml(
          QStringLiteral(" · ") + *content.header->label,
          content.header->labelIsWarning ? PrompterPalette::amber : PrompterPalette::secondary);
    }
    addText(html, FontToken{11, QFont::DemiBold}, 1)
        ->setObjectName(QStringLiteral("orvane.prompter.answerHeader"));
  }
  if (content.queuedQuestion) {
    // Stretches across the column: a long question is elided while the switch action at its end
    // stays readable.
    auto* pill = new PrompterPillButton(
        *content.queuedQuestion,
        PrompterPillButton::Style{.symbol = QStringLiteral("arrow.turn.down.right"),
                                  .fill = PrompterPalette::fill,
                                  .text = PrompterPalette::soft,
                                  .trailing = UIText::prompterSwitchToQueued(),
                                  .fontSize = std::max(11.0, fontSize_ - 9),
                                  .weight = QFont::Medium,
                                  .radius = 10,
                                  .stretches = true},
        this);
    pill->setObjectName(QStringLiteral("orvane.prompter.queuedQuestion"));
    connect(pill, &QAbstractButton::clicked, this, [this] {
      if (source_.live && source_.live->store) source_.live->store->showQueuedQuestion();
    });
    column_->addWidget(pill);
  }
  switch (content.main) {
    case PrompterLiveAnswerContent::Main::bank:
      buildBankRows(content);
      break;
    case PrompterLiveAnswerContent::Main::options: {
      addText(prompterColoredHtml(content.optionsTitle, PrompterPalette::secondary),
              FontToken{11, QFont::DemiBold});
      for (const PrompterLiveAnswerContent::Option& option : content.options) {
        auto* box = new QWidget;
        auto* stack = new QVBoxLayout(box);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(2);
        // Text with readings needs its own view to draw them; other options use a wrapped label in
        // the same size.
        if (option.usesRuby) {
          auto* ruby = new RubyAnswerView;
          ruby->setContent(
              RubyAnswerContent{.text = option.shown,
                                .streaming = content.optionsStreaming,
                                .fontSize = fontSize_ - 2,
                                .color = PrompterPalette::answer.resolve(ColorScheme::dark)});
          stack->addWidget(ruby);
        } else {
          auto* text = new QLabel(prompterColoredHtml(option.shown, PrompterPalette::answer));
          text->setWordWrap(true);
          text->setFont(FontToken{fontSize_ - 2, QFont::DemiBold}.font());
          stack->addWidget(text);
        }
        if (!option.zh.isEmpty()) {
          auto* gist = new QLabel(prompterColoredHtml(option.zh, PrompterPalette::soft));
          gist->setWordWrap(true);
          gist->setFont(FontToken{std::max(11.0, fontSize_ - 8), QFont::Normal}.font());
          stack->addWidget(gist);
        }
        // The button shows `option.shown` with the gist below it but copies `option.ja`, so both
        // have to be filled.
        auto* button = new PrompterCopyButton(option.ja, box, this);
        button->setObjectName(QStringLiteral("orvane.prompter.optionCopy"));
        button->setToolTip(tooltip(copied_));
        // Captured by value: `option` refers into `live_`, which a later refresh() replaces.
        const QString text = option.ja;
        connect(button, &QAbstractButton::clicked, this, [this, text] { copy(text); });
        column_->addWidget(button);
      }
      break;
    }
    case PrompterLiveAnswerContent::Main::noMatch:
      addText(prompterColoredHtml(content.title, PrompterPalette::secondary),
              FontToken{11, QFont::DemiBold});
      addRegenerate(content);
      break;
    case PrompterLiveAnswerContent::Main::waiting: {
      // The waiting line uses a fixed body font while thinking, and otherwise follows the answer's
      // size down to 12.
      const FontToken font =
          content.thinking ? DesignFont::body : FontToken{std::max(12.0, fontSize_ - 7)};
      addText(prompterColoredHtml(content.waitingText, PrompterPalette::secondary), font)
          ->setObjectName(QStringLiteral("orvane.prompter.answerWaiting"));
      break;
    }
  }
  finish();
}

void PrompterAnswer::finish() {
  // Takes up spare height below the rows, so they stay at the top when the widget is taller than
  // its content.
  column_->addStretch(1);
  // A widget added to a shown parent shows only on a later turn, and a layout measures no
  // hidden widget: the heights measured right after a change would leave it out.
  for (int i = 0; i < column_->count(); ++i) {
    if (QWidget* widget = column_->itemAt(i)->widget()) widget->show();
  }
  // Lays out now instead of on a later event turn, so the sizes are already right when `changed_`
  // runs.
  column_->activate();
  // Laying out at once consumed the layout request a parent measures on.
  updateGeometry();
  // Comes last because the owner may measure this widget inside the callback.
  if (changed_) changed_();
}

}  // namespace orvane
