/*
 * Lays out the prompter's modules in one column and keeps them in step with live data or sample
 * content. The connected signals run refresh, which reads a State, derives a Shape from it, and
 * rebuilds the widgets only if that Shape differs; otherwise it writes new values into the
 * existing ones. Height rules follow, and the height a caption bar needs is measured last. Resizes
 * and filtered child events lead back into the same passes. The shared measuring_ flag stops
 * teardown and measuring from setting off another measurement.
 */
#include "ui/prompter/prompter_content_view.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "foundation/user_defaults.h"
#include "interview/bank/strip_furigana.h"
#include "interview/reply/reply_assist_store.h"
#include "model/data_layout.h"
#include "model/text/ui_text_prompter.h"
#include "model/text/ui_text_prompter_content.h"
#include "platform/desktop/desktop_appearance.h"
#include "session/translation_session_store.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/ruby_text.h"
#include "ui/prompter/prompter_answer.h"
#include "ui/prompter/prompter_answer_content.h"
#include "ui/prompter/prompter_bank_pager.h"
#include "ui/prompter/prompter_fit_scroll.h"
#include "ui/prompter/prompter_label.h"
#include "ui/prompter/prompter_rescue.h"
#include "ui/prompter/prompter_sample.h"
#include "ui/prompter/prompter_tabs.h"
#include "ui/prompter/prompter_text.h"
#include "ui/prompter/prompter_transcript.h"
#include "ui/windows/prompter_model.h"
#include "ui/windows/prompter_window_controller.h"
#include "ui/windows/reply_assistant.h"

namespace orvane {

namespace {

constexpr const char* kShowGistKey = "orvane.showGist";
constexpr const char* kFullTranslationKey = "orvane.fullTranslation";

// Lets the shorter constructor delegate to the full one: the callback becomes barNeedSink and the
// other fields keep their defaults.
PrompterEnvironment withBarNeed(std::function<void(double)> reportBarNeed) {
  PrompterEnvironment environment;
  environment.barNeedSink = std::move(reportBarNeed);
  return environment;
}

// The fallback covers two cases: no defaults object at all, and a key that holds no value.
bool boolSetting(const UserDefaults* defaults, const char* key, bool fallback) {
  if (defaults == nullptr) return fallback;
  return defaults->boolValue(QString::fromLatin1(key)).value_or(fallback);
}

// The empty-layout, briefing-note and waiting texts of the content.
QLabel* noteLabel(const QString& text, double size, QFont::Weight weight, QWidget* parent) {
  QLabel* label =
      prompterWrappedLabel(text, FontToken{size, weight}, NotchColor::textTertiary, parent);
  // Briefing notes can contain a company name, so the text is shown literally and not scanned for
  // markup.
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

}  // namespace

// Passes no appearance, which makes reduceMotion false for the modules built here.
PrompterContentView::PrompterContentView(AnswerDisplayMode mode, const PrompterLayout& layout,
                                         PrompterSource source, Scheduler& scheduler,
                                         std::function<void(double)> reportBarNeed, QWidget* parent)
    : PrompterContentView(mode, layout, std::move(source), withBarNeed(std::move(reportBarNeed)),
                          scheduler, nullptr, parent) {}

PrompterContentView::PrompterContentView(AnswerDisplayMode mode, const PrompterLayout& layout,
                                         PrompterSource source, PrompterEnvironment environment,
                                         Scheduler& scheduler,
                                         const platform::DesktopAppearance* appearance,
                                         QWidget* parent)
    : QWidget(parent),
      mode_(mode),
      layout_(layout),
      source_(std::move(source)),
      environment_(std::move(environment)),
      scheduler_(scheduler),
      appearance_(appearance) {
  setObjectName(QStringLiteral("orvane.prompter.content"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(12);
  if (source_.live) {
    // A store takes precedence over an assistant here and in readState, so the object that sends
    // the signals is also the one that is read. Keep both places in the same order.
    if (ReplyAssistStore* store = source_.live->store) {
      // A braced list needs one common pointer type, so a signal with other parameters has to be
      // connected separately.
      for (auto signal :
           {&ReplyAssistStore::phaseChanged, &ReplyAssistStore::optionsChanged,
            &ReplyAssistStore::interviewHeardChanged, &ReplyAssistStore::interviewHitChanged,
            &ReplyAssistStore::rewritePhaseChanged, &ReplyAssistStore::rewriteChanged,
            &ReplyAssistStore::interviewCompanyChanged, &ReplyAssistStore::briefingChanged,
            &ReplyAssistStore::shownQuestionLinesChanged}) {
        connect(store, signal, this, &PrompterContentView::refresh);
      }
    } else if (ReplyAssistant* assistant = source_.live->assistant) {
      connect(assistant, &ReplyAssistant::answerChanged, this, &PrompterContentView::refresh);
      connect(assistant, &ReplyAssistant::briefingChanged, this, &PrompterContentView::refresh);
    }
    // Only the caption bar's card reads the session's lines itself.
    TranslationSessionStore* session = source_.live->session;
    if (session != nullptr && mode_ == AnswerDisplayMode::captionBar) {
      for (auto signal :
           {&TranslationSessionStore::linesChanged, &TranslationSessionStore::dualLinesChanged,
            &TranslationSessionStore::hasDualTranscriptChanged,
            &TranslationSessionStore::selectedModelChanged}) {
        connect(session, signal, this, &PrompterContentView::refresh);
      }
      connect(session, &TranslationSessionStore::captionLineAppended, this,
              &PrompterContentView::refresh);
      connect(session, &TranslationSessionStore::captionLineReplaced, this,
              &PrompterContentView::refresh);
    }
  }
  // built_ is still empty, so this first refresh always rebuilds. The view has no size of its own
  // yet and is not visible, so the transcript cap is worked out without a height and measureBar
  // returns early.
  refresh();
}

PrompterContentView::~PrompterContentView() {
  // Children go before the members their watchers read.
  measuring_ = true;
  // Retired modules may still be waiting for deleteLater. Those already gone read as null here,
  // and deleting null does nothing; the others leave the parent's child list before it is searched
  // below.
  for (const QPointer<QWidget>& widget : retired_) delete widget.data();
  // Direct children only: deleting a child also deletes its descendants, so a recursive list would
  // end up holding dangling pointers.
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
}

// An assistant on its own does not count as live. readState then shows sample content, and reaches
// its assistant branch only with a session and no store.
bool PrompterContentView::live() const {
  return source_.live && (source_.live->session != nullptr || source_.live->store != nullptr);
}

// Reads both state_ and built_, so the results hold for the last refresh. Before the first Shape
// is stored, the note counts as absent.
std::optional<double> PrompterContentView::transcriptCap(std::optional<double> available) const {
  const bool note = built_ && !built_->card && built_->caption == CaptionContent::note;
  return prompterTranscriptCap(mode_, state_.hasAnswer, available, layout_.answerFontSize, note);
}

int PrompterContentView::minimumContentHeight() const {
  // Each module's own minimum, not the column's: a capped transcript asks the column for its
  // share of the height it has now, which would keep the window from shrinking.
  int height = 0;
  int shown = 0;
  for (int i = 0; i < column_->count(); ++i) {
    const QWidget* widget = column_->itemAt(i)->widget();
    // Skips the closing stretch, which has no widget, and modules that are hidden, such as the
    // answer while another tab is selected.
    if (widget == nullptr || widget->isHidden()) continue;
    // minimumHeight carries explicit limits such as the one updateAnswerLeast sets, and
    // minimumSizeHint does not include those.
    height += std::max(widget->minimumSizeHint().height(), widget->minimumHeight());
    ++shown;
  }
  // Spacing lies only between shown modules: three with least heights of 40, 100 and 60 give 200 +
  // 2 * 12 = 224. With none shown, the max keeps the result at 0 instead of -12.
  return height + std::max(shown - 1, 0) * column_->spacing();
}

// --- what shows ---

PrompterContentView::State PrompterContentView::readState() const {
  State state;
  const bool showsGist = boolSetting(environment_.defaults, kShowGistKey, true);
  const bool fullOn = boolSetting(environment_.defaults, kFullTranslationKey, false);
  state.answer.fontSize = layout_.answerFontSize;
  state.answer.showsGist = showsGist;
  QString question;
  QString questionTranslation;
  if (!live()) {
    state.answerText = environment_.sampleAnswer.value_or(
        environment_.defaults ? PrompterSample::answer(*environment_.defaults)
                              : PrompterSample::shortAnswer());
    const auto [ja, translation] =
        PrompterSample::question(state.answerText, PrompterSample::targetLanguage(environment_));
    question = ja;
    questionTranslation = translation;
    const QString full = environment_.sampleFullTranslation;
    // A sample full translation takes the place of the gist, and the flag tells the answer view
    // which of the two it was given.
    state.answer.isFullTranslation = !full.isEmpty();
    state.answer.translation =
        !full.isEmpty()
            ? full
            : prompterSampleAnswerTranslation(state.answerText).value_or(environment_.sampleGist);
    state.answer.streaming = environment_.sampleStreaming;
  } else if (const ReplyAssistStore* store = source_.live->store) {
    TranslationSessionStore* session = source_.live->session;
    const std::optional<ReplyOption>& rewrite = store->rewrite();
    const std::optional<InterviewMatch>& hit = store->interviewHit();
    const QList<ReplyOption>& options = store->options();
    // Stays empty without a hit, which keeps "no bank match" apart from a match whose text is
    // empty. The translation choice further down depends on that text.
    const std::optional<QString> bank =
        hit ? std::optional<QString>(PrompterText::bankAnswer(*hit, QStringLiteral("\n")))
            : std::nullopt;
    state.answerText = prompterAnswerText(
        rewrite ? std::optional<QString>(rewrite->ja) : std::nullopt, bank,
        options.isEmpty() ? std::nullopt : std::optional<QString>(options.first().ja));
    state.liveBriefing = store->briefing().isEnabled();
    if (state.liveBriefing) {
      state.briefingNote = prompterBriefingNote(store->briefing().company().trimmed(),
                                                store->briefing().notedPointsCount(),
                                                store->briefing().isCapturing())
                               .text;
    }
    state.heard = store->interviewHeard();
    // While a briefing is on, the heard text is kept out of the question, so it is not offered to
    // the card. It still stays in state.heard, which applyInPlace uses as the scroll's round key.
    if (!state.liveBriefing && state.heard) {
      question = *state.heard;
      if (session != nullptr) {
        questionTranslation = PrompterText::questionTranslation(
            *state.heard, store->shownQuestionLines(), session->displayedLines(),
            session->selectedModel() != IntelligenceModel::transcriptionOnly);
      }
    }
    // Only a rewrite can supply a full translation, and only with the setting on. The empty string
    // otherwise passes the choice on to the branches below.
    const QString full = fullOn ? PrompterText::fullTranslationOf(rewrite) : QString();
    state.answer.isFullTranslation = !full.isEmpty();
    // The first match wins: full translation, the rewrite's zh, the bank answer, then the first
    // option's zh. A non-empty bank answer clears the translation, because the first option's zh
    // belongs to a different text.
    if (!full.isEmpty()) {
      state.answer.translation = full;
    } else if (rewrite && !rewrite->zh.trimmed().isEmpty()) {
      state.answer.translation = rewrite->zh;
    } else if (bank && !bank->isEmpty()) {
      state.answer.translation = QString();
    } else if (!options.isEmpty()) {
      state.answer.translation = options.first().zh;
    }
    // Either phase counts, so the answer is still treated as streaming while only a rewrite is
    // running.
    state.answer.streaming = store->phase().isThinking() || store->rewritePhase().isThinking();
    state.answer.company = store->interviewCompany();
  } else if (const ReplyAssistant* assistant = source_.live->assistant) {
    state.answerText = PrompterText::firstNonBlank(assistant->shownAnswerText(), {}, {});
    state.liveBriefing = assistant->isBriefingEnabled();
    // The assistant branch has no company or point count to give, so the note is built from an
    // empty name and zero.
    if (state.liveBriefing) state.briefingNote = prompterBriefingNote(QString(), 0).text;
    state.heard = assistant->heardQuestion();
    if (!state.liveBriefing && state.heard) question = *state.heard;
    state.answer.streaming =
        assistant->phase().isThinking() || assistant->rewritePhase().isThinking();
  }
  state.answer.text = state.answerText;
  // Must be set before the card question below, which takes hasAnswer as an input.
  state.hasAnswer = prompterHasAnswer(live(), state.liveBriefing, state.answerText);
  state.cardQuestion =
      prompterCardQuestion(mode_, layout_, state.hasAnswer, question, questionTranslation);
  return state;
}

// Holds only what decides which widgets exist. A change of text that leaves the Shape equal, as
// when a streaming answer grows, goes through applyInPlace and keeps the widgets.
PrompterContentView::Shape PrompterContentView::shapeOf(const State& state) const {
  Shape shape;
  shape.card = state.cardQuestion.has_value();
  shape.shown = prompterShownModules(
      mode_, layout_, shape.card, prompterCaptionAnswerShows(state.liveBriefing, state.answerText));
  if (mode_ == AnswerDisplayMode::captionBar && !shape.card &&
      shape.shown.contains(PrompterModule::answer)) {
    // The whole "or" is the condition, so a briefing note wins even over an answer with text.
    // Furigana is stripped and the rest trimmed first, so an answer with nothing left after that
    // shows the note as well.
    shape.caption = state.briefingNote || stripFurigana(state.answerText).trimmed().isEmpty()
                        ? CaptionContent::note
                        : CaptionContent::answer;
  }
  return shape;
}

void PrompterContentView::refresh() {
  state_ = readState();
  const Shape shape = shapeOf(state_);
  if (!built_ || *built_ != shape) {
    // Stored before rebuild because the builders and transcriptCap read built_ to choose between
    // card, note and answer.
    built_ = shape;
    rebuild();
  } else {
    applyInPlace();
  }
  // The bar is measured last, since each of the three steps before it can change a height that
  // barFrames reads.
  updateCap();
  updateAnswerLeast();
  updateLiveLine();
  measureBar();
}

// --- building ---

void PrompterContentView::clearModules() {
  // Hiding and taking out modules can send resize and layout events. The flag keeps eventFilter
  // from measuring a column that is half taken apart.
  measuring_ = true;
  // Drops entries whose widget has since been deleted, so the list does not grow with each
  // rebuild.
  retired_.removeIf([](const QPointer<QWidget>& widget) { return widget.isNull(); });
  // takeAt hands over the layout item but not its widget, which is still a child of this view. The
  // two are therefore disposed of separately: the item at once, the widget later.
  while (QLayoutItem* item = column_->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      // Deleted later: the change may come from a click inside the module.
      widget->hide();
      widget->removeEventFilter(this);
      widget->deleteLater();
      retired_.append(widget);
    }
    delete item;
  }
  // The retired widgets are still alive at this point, so their pointers are cleared by hand.
  // Otherwise an update or a measurement before the next build could reach a module that is no
  // longer shown.
  transcript_ = nullptr;
  answerModule_ = nullptr;
  fitScroll_ = nullptr;
  pager_ = nullptr;
  tabs_ = nullptr;
  rescue_ = nullptr;
  status_ = nullptr;
  empty_ = nullptr;
  captionNote_ = nullptr;
  captionAnswer_ = nullptr;
  card_ = nullptr;
  questionBlock_ = nullptr;
  questionBox_ = nullptr;
  questionView_ = nullptr;
  questionScroll_ = nullptr;
  cardColumn_ = nullptr;
  liveLineView_ = nullptr;
  chipBox_ = nullptr;
  cardAnswerChip_ = nullptr;
  cardAnswer_ = nullptr;
  measuring_ = false;
}

void PrompterContentView::rebuild() {
  clearModules();
  ++builds_;
  shown_ = built_->shown;
  bool stretches = false;
  int built = 0;
  // A null module is skipped and not counted, so a layout whose modules all come back null still
  // gets the empty-layout text.
  for (PrompterModule module : shown_) {
    QWidget* widget = buildModule(module);
    if (widget == nullptr) continue;
    ++built;
    int stretch = 0;
    // A window's answer hugs its content and gets 0, while a transcript with neither maxHeight nor
    // cap gets 1 and fills the rest. A card's inner scroll does not hug, so the card gets 1.
    if (widget == fitScroll_ || widget == card_) {
      // The answer takes what the others leave where it does not hug its content.
      stretch = fitScroll_ && fitScroll_->options().hugsContent ? 0 : 1;
      if (mode_ == AnswerDisplayMode::notch) stretch = 1;
    } else if (widget == transcript_) {
      stretch = transcript_->options().maxHeight || transcript_->options().cap ? 0 : 1;
    }
    stretches = stretches || stretch > 0;
    column_->addWidget(widget, stretch);
  }
  // Counted, not asked of the layout: a module not shown yet counts as empty there.
  if (built == 0) {
    empty_ = noteLabel(UIText::prompterEmptyLayout(), 13, QFont::Normal, this);
    empty_->setObjectName(QStringLiteral("orvane.prompter.emptyLayout"));
    column_->addWidget(empty_);
  }
  // Takes the free height when no module stretches, now or once the transcript is capped.
  column_->addStretch(stretches ? 0 : 1);
  updateAnswerForTab();
  for (int i = 0; i < column_->count(); ++i) {
    if (QWidget* widget = column_->itemAt(i)->widget()) widget->show();
  }
  // The loop above shows every widget in the column, including an answer the selected tab had
  // hidden, so the tab's choice is applied again.
  if (tabs_ && fitScroll_) updateAnswerForTab();
  // Laid out now: the heights measured next must see the new modules in place.
  column_->activate();
}

// Creates the widget for a module and also stores it in the member that later updates use. Returns
// null where the environment lacks what the module needs: a statusRow factory for the status, a
// selectionModel for tabs and rescue.
QWidget* PrompterContentView::buildModule(PrompterModule module) {
  const bool reduceMotion = appearance_ != nullptr && appearance_->reducesMotion();
  switch (module) {
    case PrompterModule::status:
      if (environment_.statusRow) status_ = environment_.statusRow(source_, mode_, this);
      return status_;
    case PrompterModule::transcript:
      return buildTranscript();
    case PrompterModule::answer:
      if (mode_ != AnswerDisplayMode::captionBar) return buildAnswer();
      return built_->card ? buildCard() : buildCaptionAnswer();
    case PrompterModule::bankPager:
      pager_ = new PrompterBankPager(source_, layout_.answerFontSize, environment_.shortcuts, this);
      return pager_;
    case PrompterModule::tabs:
      if (environment_.selectionModel == nullptr) return nullptr;
      tabs_ =
          new PrompterTabs(source_, layout_.answerFontSize, mode_, *environment_.selectionModel,
                           environment_.shortcuts, environment_, scheduler_, reduceMotion, this);
      // With tabs_ as the context, the connection ends when these tabs are deleted. With this view
      // as the context, each rebuild would add one more connection to the same model.
      connect(environment_.selectionModel, &PrompterModel::selectionChanged, tabs_,
              [this] { updateAnswerForTab(); });
      return tabs_;
    case PrompterModule::rescue: {
      if (environment_.selectionModel == nullptr) return nullptr;
      const QString file =
          environment_.defaults != nullptr
              ? NotchRescuePhrase::fileLocation(DataLayout::current(*environment_.defaults))
              : QString();
      rescue_ = new PrompterRescue(layout_.answerFontSize, *environment_.selectionModel, file,
                                   environment_.clipboard, this);
      return rescue_;
    }
  }
  return nullptr;
}

// The height is limited differently in each mode. The notch gets a fixed maxHeight, the caption
// bar starts with a cap worked out without a height, and the window starts uncapped until
// updateCap runs.
QWidget* PrompterContentView::buildTranscript() {
  PrompterTranscript::Options options;
  options.lines = layout_.transcriptLines;
  options.showsTitle = mode_ != AnswerDisplayMode::captionBar;
  options.squeezesNewest = true;
  if (mode_ == AnswerDisplayMode::notch) {
    options.fontSize = notchTranscriptFontSize(layout_.answerFontSize);
    // An explicit visibleHeight wins over the primary screen's, and the constant remains only when
    // there is no screen.
    double visible = kFallbackVisibleHeight;
    if (environment_.visibleHeight) {
      visible = *environment_.visibleHeight;
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      visible = screen->availableGeometry().height();
    }
    options.maxHeight = layout_.transcriptHeight(visible, kNotchTranscriptReserve);
    // The shortfall is stored as well as passed on, because it can be reported before the answer
    // scroll exists. buildAnswer then starts from the stored value.
    options.onShortfall = [this](double shortfall) {
      captionShortfall_ = shortfall;
      if (fitScroll_ != nullptr && mode_ == AnswerDisplayMode::notch) {
        fitScroll_->setExtraNeeded(shortfall);
      }
    };
  } else {
    options.fontSize = layout_.answerFontSize;
    if (mode_ == AnswerDisplayMode::captionBar) options.cap = transcriptCap(std::nullopt);
    // Made as small as it goes, the window still shows one caption line whole.
    options.keepsWholeLine = mode_ == AnswerDisplayMode::window;
  }
  transcript_ = new PrompterTranscript(source_, std::move(options), environment_, scheduler_,
                                       appearance_, this);
  // The rows area is looked up again each time in case it is another widget by now. Installing the
  // same filter twice is harmless: Qt keeps one entry and moves it to the front.
  connect(transcript_, &PrompterTranscript::rowsShown, this, [this] {
    if (transcript_) watch(transcript_->rowsArea());
    measureBar();
  });
  watch(transcript_);
  watch(transcript_->rowsArea());
  return transcript_;
}

QWidget* PrompterContentView::buildAnswer() {
  const bool reduceMotion = appearance_ != nullptr && appearance_->reducesMotion();
  const bool notch = mode_ == AnswerDisplayMode::notch;
  answerModule_ = new PrompterAnswer(source_, layout_.answerFontSize, notch, environment_,
                                     scheduler_, reduceMotion);
  // The notch window reads the viewport as the height the answer area is given and the rest of
  // the panel as chrome: a hugged viewport would count the free space as chrome, and the panel
  // would never shrink back to a shorter answer. Its content still sits at the top.
  // A sample answer never grows: it reads from its first line, under the captions, and fades
  // where it is cut at the bottom; a live one keeps its growing tail in view.
  const bool growing = live();
  PrompterFitScroll::Options options{.mode = mode_,
                                     .followsTail = growing,
                                     .hugsContent = !notch,
                                     .extraNeeded = notch ? captionShortfall_ : 0,
                                     .fadesBottom = !growing};
  fitScroll_ = new PrompterFitScroll(options, answerModule_, environment_.fitSink,
                                     environment_.model, scheduler_, reduceMotion, this);
  fitScroll_->setObjectName(QStringLiteral("orvane.prompter.answerScroll"));
  // Reported in the same turn as the change, so the notch refits to the answer it shows.
  answerModule_->setChanged([this, scroll = fitScroll_] {
    scroll->remeasure();
    if (scroll == fitScroll_) updateAnswerLeast();
  });
  fitScroll_->setRoundKey(answerModule_->roundKey());
  // Its least height follows the answer's height, which a new width or content changes.
  if (mode_ == AnswerDisplayMode::window) {
    fitScroll_->onNaturalChanged = [this] { updateAnswerLeast(); };
  }
  return fitScroll_;
}

// Serves the caption bar when there is no card, with either the note or the answer as the content
// of one scroll. The widgets start with provisional content, and the applyInPlace call at the end
// completes it.
QWidget* PrompterContentView::buildCaptionAnswer() {
  const bool reduceMotion = appearance_ != nullptr && appearance_->reducesMotion();
  QWidget* content = nullptr;
  if (built_->caption == CaptionContent::note) {
    captionNote_ = noteLabel(QString(), layout_.answerFontSize, QFont::DemiBold, nullptr);
    captionNote_->setObjectName(QStringLiteral("orvane.prompter.captionNote"));
    content = captionNote_;
  } else {
    captionAnswer_ = new CaptionBarQACard::Answer(state_.answer);
    content = captionAnswer_;
  }
  // The answer hugs its content only while the transcript has no cap. Once a cap holds the
  // transcript back, the answer stops hugging, so rebuild gives it stretch 1 and it takes the
  // height left over.
  PrompterFitScroll::Options options{.mode = AnswerDisplayMode::captionBar,
                                     .followsTail = true,
                                     .hugsContent = !transcriptCap(std::nullopt).has_value(),
                                     .extraNeeded = 0,
                                     .fadesBottom = false};
  // The bar measures itself: its scrolls report no fits.
  fitScroll_ = new PrompterFitScroll(options, content, {}, nullptr, scheduler_, reduceMotion, this);
  fitScroll_->setObjectName(QStringLiteral("orvane.prompter.answerScroll"));
  watch(fitScroll_);
  watch(content);
  // Needs fitScroll_ and the content member to be set already. Using the update path here keeps
  // the first showing and later refreshes the same.
  applyInPlace();
  return fitScroll_;
}

// Stacks the question above a row with the answer chip and the scrolling answer. The live line is
// not built here: updateLiveLine inserts it at the top once there is one.
QWidget* PrompterContentView::buildCard() {
  const bool reduceMotion = appearance_ != nullptr && appearance_->reducesMotion();
  const double f = layout_.answerFontSize;
  card_ = new QWidget(this);
  card_->setObjectName(QStringLiteral("orvane.prompter.card"));
  cardColumn_ = new QVBoxLayout(card_);
  cardColumn_->setContentsMargins(0, 0, 0, 0);
  cardColumn_->setSpacing(10);

  questionBlock_ = new QWidget(card_);
  questionBox_ = new QVBoxLayout(questionBlock_);
  questionBox_->setContentsMargins(0, 0, 0, 0);
  // shapeOf sets card only when cardQuestion has a value, and both come from the same state_, so
  // the optional is never empty here.
  questionView_ = new CaptionBarQACard::Question(*state_.cardQuestion, f, questionBlock_);
  questionBox_->addWidget(questionView_);
  cardColumn_->addWidget(questionBlock_);

  auto* answerRow = new QWidget(card_);
  auto* row = new QHBoxLayout(answerRow);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  chipBox_ = new QWidget(answerRow);
  auto* chipColumn = new QVBoxLayout(chipBox_);
  chipColumn->setContentsMargins(0, 0, 0, 0);
  cardAnswerChip_ = new CaptionBarQACard::Chip(UIText::prompterCardAnswerChip(), f, true, chipBox_);
  chipColumn->addWidget(cardAnswerChip_);
  chipColumn->addStretch(1);
  row->addWidget(chipBox_, 0, Qt::AlignTop);
  CaptionBarQACard::Answer::Content content = state_.answer;
  // The chip sits beside the scroll so that it stays put while the answer scrolls. The answer must
  // not draw a second one.
  content.showsChip = false;
  cardAnswer_ = new CaptionBarQACard::Answer(content);
  PrompterFitScroll::Options options{.mode = AnswerDisplayMode::captionBar,
                                     .followsTail = state_.answer.streaming,
                                     .hugsContent = false,
                                     .extraNeeded = 0,
                                     .fadesBottom = true};
  fitScroll_ =
      new PrompterFitScroll(options, cardAnswer_, {}, nullptr, scheduler_, reduceMotion, answerRow);
  fitScroll_->setObjectName(QStringLiteral("orvane.prompter.answerScroll"));
  row->addWidget(fitScroll_, 1);
  cardColumn_->addWidget(answerRow, 1);

  watch(questionBlock_);
  watch(questionView_);
  watch(fitScroll_);
  watch(cardAnswer_);
  applyInPlace();
  return card_;
}

// Writes state_ into whichever caption bar widgets exist. refresh calls it when the Shape is
// unchanged, and the caption bar builders call it to finish their work, so it must cope with
// either form being absent.
void PrompterContentView::applyInPlace() {
  if (captionNote_) {
    captionNote_->setText(state_.briefingNote.value_or(UIText::prompterWaitingForQuestion()));
    captionNote_->setFont(FontToken{layout_.answerFontSize, QFont::DemiBold}.font());
  }
  if (captionAnswer_) {
    CaptionBarQACard::Answer::Content content = state_.answer;
    content.showsChip = true;
    captionAnswer_->setContent(content);
  }
  if (card_) {
    if (state_.cardQuestion) questionView_->setLine(*state_.cardQuestion);
    CaptionBarQACard::Answer::Content content = state_.answer;
    content.showsChip = false;
    cardAnswer_->setContent(content);
    chipBox_->layout()->setContentsMargins(
        0,
        int(std::round(CaptionBarQAMetrics::answerChipTopPadding(
            layout_.answerFontSize, RubyText::containsRuby(state_.answerText)))),
        0, 0);
    fitScroll_->setFollowsTail(state_.answer.streaming);
    updateQuestionCap();
  }
  if (fitScroll_ && mode_ == AnswerDisplayMode::captionBar) {
    // The heard question marks the round, so a new question gives the scroll a new key while a
    // growing answer keeps the old one. Sample content has no round.
    fitScroll_->setRoundKey(live() ? state_.heard : std::nullopt);
    fitScroll_->remeasure();
  }
}

void PrompterContentView::updateCap() {
  if (!transcript_ || mode_ == AnswerDisplayMode::notch) return;
  // Until the widget has been given an explicit size, height() returns only Qt's default geometry,
  // so the cap is worked out without an available height.
  const std::optional<double> available =
      testAttribute(Qt::WA_Resized) ? std::optional<double>(height()) : std::nullopt;
  const std::optional<double> cap = transcriptCap(available);
  // Stops here when nothing changed. Setting a cap and a stretch can cause another layout pass,
  // and resizes lead back to this method.
  if (cap == transcript_->options().cap) return;
  transcript_->setCap(cap);
  const int index = column_->indexOf(transcript_);
  // A capped transcript gives up its share of the free height, and an uncapped one takes it back.
  if (index >= 0) column_->setStretchFactor(transcript_, cap ? 0 : 1);
}

void PrompterContentView::updateAnswerLeast() {
  if (!fitScroll_ || mode_ != AnswerDisplayMode::window) return;
  // No least height is treated as 0, which also lifts a limit set earlier for a taller answer.
  const std::optional<int> least =
      prompterAnswerLeast(mode_, fitScroll_->natural(), layout_.answerFontSize);
  if (fitScroll_->minimumHeight() != least.value_or(0))
    fitScroll_->setMinimumHeight(least.value_or(0));
}

// Moves the question between the plain layout and a scroll area as its full height passes the cap
// or falls back under it. The same question widget is kept throughout, so its line and its event
// filter survive the move.
void PrompterContentView::updateQuestionCap() {
  if (!card_ || !questionView_) return;
  const std::optional<double> cap = prompterCardQuestionCap(height());
  // Before the first layout the block can have no width, so the view's own width stands in. If
  // that is 0 too, the natural height counts as 0.
  const int width = questionBlock_->width() > 0 ? questionBlock_->width() : this->width();
  const double natural = width > 0 ? questionView_->heightForWidth(width) : 0;
  const bool scrolls = prompterCardQuestionScrolls(natural, cap);
  if (scrolls && !questionScroll_) {
    questionBox_->removeWidget(questionView_);
    questionScroll_ = new QScrollArea(questionBlock_);
    questionScroll_->setObjectName(QStringLiteral("orvane.prompter.cardQuestionScroll"));
    questionScroll_->setFrameShape(QFrame::NoFrame);
    questionScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    questionScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    questionScroll_->setWidgetResizable(true);
    questionScroll_->viewport()->setAutoFillBackground(false);
    questionScroll_->setWidget(questionView_);
    // The scroll area paints its content's background; the bar's own shows through instead.
    questionView_->setAutoFillBackground(false);
    questionBox_->addWidget(questionScroll_);
    questionScroll_->show();
  } else if (!scrolls && questionScroll_) {
    // Has to come before the delete: a scroll area owns its widget and would destroy the question
    // with it. takeWidget leaves the question without a parent, so it gets one back right away.
    questionScroll_->takeWidget();
    questionView_->setParent(questionBlock_);
    delete questionScroll_;
    questionScroll_ = nullptr;
    questionBox_->addWidget(questionView_);
    questionView_->show();
  }
  // A scroll that exists here means scrolls was true, and that has to imply a cap. The cast drops
  // the fraction, so a cap of 90.7 gives 90 and the area does not exceed it.
  if (questionScroll_) questionScroll_->setFixedHeight(int(*cap));
}

void PrompterContentView::updateAnswerForTab() {
  if (!tabs_) return;
  // Another tab's content takes the answer's place and its share of the height.
  const bool showsAnswer = environment_.selectionModel->selection().tab == NotchAnswerTab::answer;
  if (fitScroll_) fitScroll_->setVisible(showsAnswer);
  column_->setStretchFactor(tabs_, showsAnswer ? 0 : 1);
}

// Picks the caption line shown above the card's question, keeps a timer for the moment its hold
// ends, and then updates the view. Without a card, next stays empty and the hold is cleared.
void PrompterContentView::updateLiveLine() {
  std::optional<PrompterLine> next;
  if (card_ && state_.cardQuestion) {
    const QString& question = state_.cardQuestion->text;
    if (live() && source_.live->session) {
      TranslationSessionStore& session = *source_.live->session;
      const bool translating = session.selectedModel() != IntelligenceModel::transcriptionOnly;
      const QList<CaptionLine>& lines = session.displayedLines();
      // liveClock_ is passed by address and kept between calls, so repeated refreshes work on the
      // same timing record and do not start from nothing.
      const QList<PrompterLine> built = PrompterText::segmentedPrompterLines(
          lines, 2, translating, scheduler_.now(), &liveClock_, session.cloudTranslator());
      const QList<PrompterLine> newest = PrompterText::prompterLines(lines, 1, translating);
      next = prompterCardLiveLine(
          built, newest.isEmpty() ? std::nullopt : std::optional<PrompterLine>(newest.last()),
          question);
    } else {
      next = prompterCardLiveLine({}, environment_.cardLiveLine, question);
    }
  }
  // Looked at again just after the shown line's hold ends.
  const std::optional<TimePoint> hold = next ? next->heldUntil : std::nullopt;
  // Only a changed deadline sets a new timer. The many refreshes that arrive during one hold leave
  // the running timer alone.
  if (hold != liveHold_) {
    liveHold_ = hold;
    liveTimer_ = {};
    if (hold) {
      const Duration slack = secondsToDuration(kLiveHoldSlack);
      // Waits until just past the hold, and never less than the slack. A hold ending in 300 ms
      // waits 300 ms plus the slack; one that ended a second ago waits the slack alone, so the
      // delay cannot be negative.
      liveTimer_ = scheduler_.after(std::max(*hold + slack - scheduler_.now(), slack), [this] {
        // Both are cleared before updating, so if the same deadline comes back it counts as a
        // change and gets a timer again.
        liveTimer_ = {};
        liveHold_.reset();
        updateLiveLine();
        measureBar();
      });
    }
  }
  liveLine_ = next;
  if (!card_) return;
  // The view is created with the first line and inserted above the question. Later it is only
  // hidden when there is no line, so the next one reuses it.
  if (next && !liveLineView_) {
    liveLineView_ = new CaptionBarQACard::LiveLine(*next, layout_.answerFontSize, card_);
    cardColumn_->insertWidget(0, liveLineView_);
    liveLineView_->show();
  } else if (next) {
    liveLineView_->setLine(*next);
    liveLineView_->show();
  } else if (liveLineView_) {
    liveLineView_->hide();
  }
}

// --- the bar's need ---

void PrompterContentView::watch(QWidget* widget) {
  if (widget != nullptr) widget->installEventFilter(this);
}

// Only observes: the event always goes on to the base class. Events that arrive during a
// measurement or a teardown are ignored.
bool PrompterContentView::eventFilter(QObject* watched, QEvent* event) {
  if (!measuring_ && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
    // A new width can change how the question wraps and thus its full height, so the cap is
    // checked again before measuring. Inside the scroll area the question's own size no longer
    // sets the block's height, so this check is skipped.
    if (watched == questionView_ && event->type() == QEvent::Resize && !questionScroll_) {
      updateQuestionCap();
    }
    measureBar();
  }
  return QWidget::eventFilter(watched, event);
}

// Collects the current heights next to the heights the content would like. A question held to 90
// by its scroll but 140 high in full gives a newest of 90 and a newestNatural of 140. Parts that
// are absent or hidden keep the initial values of the struct.
CaptionBarFrames PrompterContentView::barFrames() const {
  CaptionBarFrames frames;
  if (card_) {
    frames.area = questionBlock_->height();
    frames.newest = questionBlock_->height();
    const int width = questionBlock_->width() > 0 ? questionBlock_->width() : this->width();
    if (width > 0) frames.newestNatural = questionView_->heightForWidth(width);
  } else if (transcript_ && transcript_->rowsArea()) {
    frames.area = transcript_->rowsArea()->height();
    if (const CaptionRow* row = transcript_->newestRow()) frames.newest = row->height();
    frames.newestNatural = transcript_->newestNaturalHeight();
  }
  if (fitScroll_ && !fitScroll_->isHidden()) {
    frames.answerArea = fitScroll_->height();
    frames.answerContent = fitScroll_->natural();
  }
  return frames;
}

void PrompterContentView::measureBar() {
  // A hidden view may not have been laid out yet, so its heights would give a misleading need.
  if (mode_ != AnswerDisplayMode::captionBar || measuring_ || !isVisible()) return;
  measuring_ = true;
  // Runs under the flag, because remeasuring can resize the watched scroll, and eventFilter would
  // otherwise call back into this method.
  if (fitScroll_) fitScroll_->remeasure();
  const double inner = height();
  const std::optional<double> need =
      prompterCaptionBarNeed(barFrames(), inner, card_ ? std::nullopt : transcriptCap(inner));
  measuring_ = false;
  // Reporting only a new need ends the cycle in which a report resizes the bar, the resize
  // measures again, and the same need comes out.
  if (!need || need == lastNeed_) return;
  // Stored before the report goes out: a receiver that resizes the bar at once re-enters
  // measureBar, which must already see this value.
  lastNeed_ = need;
  switch (prompterBarNeedRoute(bool(environment_.barNeedSink), bool(environment_.fitSink))) {
    case BarNeedRoute::sink:
      environment_.barNeedSink(*need);
      break;
    case BarNeedRoute::nowhere:
      break;
    case BarNeedRoute::windowController:
      if (environment_.windowController) environment_.windowController->reportBarNeed(*need);
      break;
  }
}

// The height limits depend on the new size, so they are applied before the bar is measured;
// otherwise the need would be based on the old limits.
void PrompterContentView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  updateCap();
  updateAnswerLeast();
  updateQuestionCap();
  measureBar();
}

}  // namespace orvane
