/*
 * Builds a single row of two arrows, a title that opens a menu, and a deepen button. With a live
 * store, a click changes nothing here directly: arrows go to PrompterShortcuts, menu picks and the
 * deepen button go to the store. The store's signals then lead back to refresh, which works out
 * the title and whether deepening is possible. A changed bank first rebuilds the position index
 * that refresh relies on. Without a live store the constructor sets a fixed title and stops before
 * any connection is made.
 */
#include "ui/prompter/prompter_bank_pager.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "interview/reply/reply_assist_store.h"
#include "model/text/ui_text_prompter_controls.h"
#include "ui/design/action_text.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/design_icons.h"
#include "ui/prompter/capture_button.h"
#include "ui/windows/prompter_shortcuts.h"

namespace orvane {

namespace {

QColor secondary() { return NotchColor::textSecondary.resolve(ColorScheme::dark); }

// This form drops the alpha channel. The disabled colour of the deepen button needs its alpha and
// is therefore written as HexArgb instead.
QString rgb(const QColor& colour) { return colour.name(QColor::HexRgb); }

}  // namespace

PrompterBankPager::PrompterBankPager(PrompterSource source, double fontSize,
                                     PrompterShortcuts* shortcuts, QWidget* parent)
    : QWidget(parent), source_(std::move(source)), shortcuts_(shortcuts) {
  setObjectName(QStringLiteral("orvane.prompter.bankPager"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  // Also false when a live source's store is already gone, in which case the pager behaves like
  // the sample.
  const bool live = source_.live && source_.live->store;

  previous_ = new PrompterIconButton(QStringLiteral("chevron.left"), {}, secondary(), 12, this);
  previous_->setObjectName(QStringLiteral("orvane.prompter.pagerPrevious"));
  row->addWidget(previous_);

  title_ = new QToolButton(this);
  title_->setObjectName(QStringLiteral("orvane.prompter.pagerTitle"));
  title_->setAutoRaise(true);
  title_->setFocusPolicy(Qt::NoFocus);
  title_->setCursor(Qt::PointingHandCursor);
  title_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Eight below the prompter's size but at least 12: a size of 22 gives 14, while 18 would give 10
  // and is raised to 12.
  title_->setFont(FontToken{std::max(fontSize - 8, 12.0), QFont::DemiBold}.font());
  title_->setStyleSheet(
      QStringLiteral("QToolButton { color: %1; border: none; padding: 0 16px 0 2px; }"
                     "QToolButton::menu-indicator { subcontrol-position: right "
                     "center; }")
          .arg(rgb(secondary())));
  title_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // The row may give it less than its text: the text is then cut to fit.
  title_->setMinimumWidth(24);
  title_->setToolTip(UIText::prompterChooseFromBank());
  row->addWidget(title_, 0);

  next_ = new PrompterIconButton(QStringLiteral("chevron.right"), {}, secondary(), 12, this);
  next_->setObjectName(QStringLiteral("orvane.prompter.pagerNext"));
  row->addWidget(next_);
  row->addStretch(1);

  deepen_ = new QPushButton(UIText::prompterDeepen(), this);
  deepen_->setObjectName(QStringLiteral("orvane.prompter.deepenButton"));
  deepen_->setFlat(true);
  deepen_->setFocusPolicy(Qt::NoFocus);
  deepen_->setCursor(Qt::PointingHandCursor);
  deepen_->setFont(FontToken{12, QFont::DemiBold}.font());
  // Drawn at twice the 14-pixel icon size set below, so it stays sharp on dense screens.
  deepen_->setIcon(QIcon(QPixmap::fromImage(
      DesignIcons::render(QStringLiteral("text.magnifyingglass"), QSize(28, 28), secondary()))));
  deepen_->setIconSize(QSize(14, 14));
  QColor disabled = secondary();
  disabled.setAlphaF(0.4);
  deepen_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 0; }"
                                        "QPushButton:disabled { color: %2; }")
                             .arg(rgb(secondary()), disabled.name(QColor::HexArgb)));
  deepen_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  row->addWidget(deepen_);

  // Leaves early, with no menu and no connections. It must stay ahead of the code below, which
  // uses the store without checking it, as bankChanged does too.
  if (!live) {
    setTitle(QString::fromUtf8(prompter_modules::kSamplePagerTitle));
    deepen_->setEnabled(false);
    refreshHints();
    return;
  }

  menu_ = new QMenu(title_);
  menu_->setObjectName(QStringLiteral("orvane.prompter.pagerMenu"));
  // Built as it opens: nothing is spent on a menu nobody looks at.
  connect(menu_, &QMenu::aboutToShow, this, [this] {
    menu_->clear();
    fillMenu(*menu_);
  });
  title_->setMenu(menu_);
  title_->setPopupMode(QToolButton::InstantPopup);

  const auto page = [this](int step) {
    if (shortcuts_ != nullptr) shortcuts_->page(step);
  };
  connect(previous_, &QAbstractButton::clicked, this, [page] { page(-1); });
  connect(next_, &QAbstractButton::clicked, this, [page] { page(1); });
  ReplyAssistStore* store = source_.live->store;
  // The store itself is the receiver, so Qt drops this connection when either side is destroyed.
  connect(deepen_, &QPushButton::clicked, store, &ReplyAssistStore::deepenAnswer);

  connect(store, &ReplyAssistStore::interviewBankChanged, this, &PrompterBankPager::bankChanged);
  // What refresh reads can change through each of these, so they all lead to it. None of them
  // alters the bank, so the index is left alone.
  for (auto signal :
       {&ReplyAssistStore::interviewHitChanged, &ReplyAssistStore::interviewHeardChanged,
        &ReplyAssistStore::phaseChanged, &ReplyAssistStore::rewritePhaseChanged,
        &ReplyAssistStore::rewriteChanged, &ReplyAssistStore::optionsChanged}) {
    connect(store, signal, this, &PrompterBankPager::refresh);
  }
  if (shortcuts_ != nullptr) {
    connect(shortcuts_, &PrompterShortcuts::availableChanged, this,
            &PrompterBankPager::refreshHints);
  }
  // The first fill: no signal has come yet. This also calls refresh, so title and button are right
  // from the start.
  bankChanged();
  refreshHints();
}

QString PrompterBankPager::title() const { return fullTitle_; }

// Keeps the uncut text, so that a wider row can later show more of it and title() gives the whole
// question.
void PrompterBankPager::setTitle(const QString& title) {
  fullTitle_ = title;
  applyTitle();
}

void PrompterBankPager::applyTitle() {
  // Before the first layout the row has no width yet: a budget keeps a long question from
  // widening the panel.
  const int spacing = 8 * 4;
  // The spacing added here stands for four gaps of the row's 8 pixels, 32 in all.
  const int others = previous_->width() + next_->width() + deepen_->sizeHint().width() + spacing;
  // Once the row has been given a size, the text gets what the other controls leave, less 24 for
  // the button's own padding and some slack. A width of 480 with 200 taken by the others leaves
  // 256. The floor of 40 keeps the budget from going to zero or below in a very narrow row.
  const int budget = testAttribute(Qt::WA_Resized) ? std::max(40, width() - others - 24) : 320;
  title_->setText(title_->fontMetrics().elidedText(fullTitle_, Qt::ElideRight, budget));
}

void PrompterBankPager::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyTitle();
}

void PrompterBankPager::bankChanged() {
  // Rebuilt before refresh runs, because positions from the old list would point at the wrong
  // entries in the new one.
  index_ = prompter_modules::PagerIndex(source_.live->store->interviewBank().entries());
  refresh();
}

// Safe to call at any time: with no live store it returns and leaves the row as it is.
void PrompterBankPager::refresh() {
  const ReplyAssistStore* store = source_.live ? source_.live->store.data() : nullptr;
  if (store == nullptr) return;
  const QList<InterviewEntry>& entries = store->interviewBank().entries();
  const std::optional<InterviewMatch>& hit = store->interviewHit();
  std::optional<InterviewEntry> hitEntry;
  std::optional<qsizetype> position;
  // Without a hit, both the entry and its position stay empty and the title is made from the size
  // of the bank alone.
  if (hit) {
    hitEntry = hit->entry;
    position = index_.positionOf(hit->entry, entries);
  }
  setTitle(prompter_modules::pagerTitle(entries.size(), position, hitEntry));
  // The rule itself sits in deepenEnabled. It weighs whether a question was heard, whether an
  // answer is on show, and whether an answer or a rewrite is still being worked out.
  deepen_->setEnabled(prompter_modules::deepenEnabled(
      store->interviewHeard().has_value(), !store->shownAnswerText().isEmpty(),
      store->phase().isThinking(), store->rewritePhase().isThinking()));
}

void PrompterBankPager::refreshHints() {
  // An empty set for the reference below to bind to when there are no shortcuts; the tooltips then
  // carry no key hints.
  const std::set<NotchAnswerHotKeyAction> none;
  const std::set<NotchAnswerHotKeyAction>& available =
      shortcuts_ != nullptr ? shortcuts_->available() : none;
  const auto help = [&](QWidget* widget, const QString& base, NotchAnswerHotKeyAction action) {
    const QString text = prompter_modules::hintedHelp(base, action, available);
    widget->setToolTip(text);
    // Screen readers get the plain name, without the key hint that the tooltip may carry.
    widget->setAccessibleName(base);
  };
  help(previous_, UIText::prompterPagerPrevious(), NotchAnswerHotKeyAction::previousBracket);
  help(next_, UIText::prompterPagerNext(), NotchAnswerHotKeyAction::nextBracket);
  help(deepen_, UIText::prompterDeepen(), NotchAnswerHotKeyAction::deepen);
}

// Adds to the menu without clearing it, which is up to the caller. Recent questions are added
// before the check for an empty bank, so they can still be picked when the bank has no entries.
void PrompterBankPager::fillMenu(QMenu& menu) const {
  ReplyAssistStore* store = source_.live ? source_.live->store.data() : nullptr;
  if (store == nullptr) return;
  const QList<AnsweredQuestion>& history = store->interviewHistory();
  if (!history.isEmpty()) {
    menu.addSection(UIText::prompterRecentQuestions());
    for (const AnsweredQuestion& item : history.mid(0, 5)) {
      QAction* action = addLiteralAction(menu, prompter_modules::historyLabel(item));
      // The item is captured by value, since the history may change while the menu is open.
      // Passing the store as context ends the connection if the store goes away first.
      connect(action, &QAction::triggered, store,
              [store, item] { store->reshowHistoryItem(item); });
    }
  }
  const QList<InterviewEntry>& entries = store->interviewBank().entries();
  if (entries.isEmpty()) {
    // A disabled line that only says the bank is empty.
    menu.addAction(UIText::prompterEmptyBank())->setEnabled(false);
    return;
  }
  for (const prompter_modules::BankSection& section : prompter_modules::bankSections(entries)) {
    menu.addSection(section.source);
    for (const InterviewEntry& entry : section.entries) {
      QAction* action = addLiteralAction(menu, entry.question);
      // Needs its own copy of the entry: the sections are a temporary that is gone once this loop
      // ends, long before a click.
      connect(action, &QAction::triggered, store,
              [store, entry] { store->chooseBankEntry(entry); });
    }
  }
}

}  // namespace orvane
