#include "ui/prompter/prompter_control_bar.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

#include "model/text/ui_text_display.h"
#include "model/text/ui_text_prompter.h"
#include "model/text/ui_text_quit.h"
#include "session/translation_session_store.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"

namespace orvane {

namespace {

QString rgba(QColor colour, double opacity) {
  return QStringLiteral("rgba(%1, %2, %3, %4)")
      .arg(colour.red())
      .arg(colour.green())
      .arg(colour.blue())
      .arg(colour.alphaF() * opacity);
}

QString buttonStyle(double opacity) {
  const QColor label = NotchColor::controlLabel.resolve(ColorScheme::dark);
  const QColor fill = NotchColor::raised.resolve(ColorScheme::dark);
  const QColor pressed = NotchColor::selectedFill.resolve(ColorScheme::dark);
  return QStringLiteral(
             "QPushButton { color: %1; background: %2; border: none; border-radius: 8px;"
             " padding: 3px 10px; }"
             "QPushButton:pressed { background: %3; }"
             "QPushButton::menu-indicator { width: 0; }")
      .arg(rgba(label, opacity), rgba(fill, opacity), rgba(pressed, opacity));
}

}  // namespace

QString PrompterControlBar::pauseTitle(bool isPaused) {
  return isPaused ? UIText::prompterResume() : UIText::prompterPause();
}

bool PrompterControlBar::showsPause(bool hasSession, bool isRunning, bool isPaused) {
  return hasSession && (isRunning || isPaused);
}

PrompterControlBar::PrompterControlBar(AnswerDisplayMode mode, PrompterSource source,
                                       PrompterControlActions actions, Form form, QWidget* parent)
    : QWidget(parent), source_(std::move(source)), actions_(std::move(actions)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  setStyleSheet(buttonStyle(1));
  const auto add = [&](const QString& title, std::function<void()> action) {
    auto* button = new QPushButton(title, this);
    button->setFont(DesignFont::chip.font());
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    if (action) connect(button, &QPushButton::clicked, this, [action] { action(); });
    row->addWidget(button);
    buttons_.append(button);
    return button;
  };

  pause_ = add(pauseTitle(false), actions_.togglePause);
  pause_->setObjectName(QStringLiteral("orvane.prompter.pauseButton"));
  add(UIText::prompterEndSession(), actions_.endSession)
      ->setObjectName(QStringLiteral("orvane.prompter.endButton"));

  QPushButton* display = add(UIText::prompterDisplayForm(), nullptr);
  display->setObjectName(QStringLiteral("orvane.prompter.displayFormButton"));
  auto* menu = new QMenu(display);
  auto* group = new QActionGroup(menu);
  for (AnswerDisplayMode choice : allAnswerDisplayModes()) {
    QAction* item = menu->addAction(UIText::answerDisplayModeTitle(choice));
    item->setCheckable(true);
    item->setChecked(choice == mode);
    group->addAction(item);
    connect(item, &QAction::triggered, this, [this, choice] {
      if (actions_.setMode) actions_.setMode(choice);
    });
  }
  display->setMenu(menu);

  if (form == Form::full) {
    add(UIText::prompterSettings(), actions_.openSettings)
        ->setObjectName(QStringLiteral("orvane.prompter.settingsButton"));
    add(UIText::quitOrvaneTitle(), actions_.quit)
        ->setObjectName(QStringLiteral("orvane.prompter.quitButton"));
  }

  if (source_.live && source_.live->session) {
    TranslationSessionStore* session = source_.live->session;
    connect(session, &TranslationSessionStore::isPausedChanged, this,
            &PrompterControlBar::updatePause);
    connect(session, &TranslationSessionStore::isRunningChanged, this,
            &PrompterControlBar::updatePause);
  }
  updatePause();
}

PrompterControlBar* PrompterControlBar::captionBarRow(AnswerDisplayMode mode, PrompterSource source,
                                                      PrompterControlActions actions,
                                                      bool controlsVisible, QWidget* parent) {
  auto* bar = new PrompterControlBar(mode, std::move(source), std::move(actions),
                                     Form::captionBarRow, parent);
  bar->setControlsVisible(controlsVisible);
  return bar;
}

void PrompterControlBar::setControlsVisible(bool visible) {
  controlsVisible_ = visible;
  for (QWidget* button : buttons_) button->setVisible(visible);
  updatePause();
}

void PrompterControlBar::setOpacity(double opacity) {
  if (opacity == opacity_) return;
  opacity_ = opacity;
  setStyleSheet(buttonStyle(opacity));
}

void PrompterControlBar::updatePause() {
  TranslationSessionStore* session = source_.live ? source_.live->session.data() : nullptr;
  const bool paused = session && session->isPaused();
  const bool shows = showsPause(session != nullptr, session && session->isRunning(), paused);
  pause_->setText(pauseTitle(paused));
  pause_->setEnabled(shows);
  const bool visible = controlsVisible_ && shows;
  pause_->setVisible(visible);
  if (pauseVisible_ == visible) return;
  pauseVisible_ = visible;
  emit sizeHintChanged();
}

}  // namespace orvane
