#pragma once

#include <QWidget>

#include "model/answer_display_mode.h"
#include "ui/windows/prompter_control_actions.h"
#include "ui/windows/prompter_source.h"

class QPushButton;

namespace orvane {

// The prompter's controls: end the session, pause or resume it, switch the display form, open
// the settings and quit. The window form shows them all; the caption bar's compact row keeps
// pause, end and the display form, shown while the controls are.
class PrompterControlBar final : public QWidget {
  Q_OBJECT

 public:
  enum class Form { full, captionBarRow };

  PrompterControlBar(AnswerDisplayMode mode, PrompterSource source, PrompterControlActions actions,
                     Form form, QWidget* parent = nullptr);

  // The caption bar's row, given whether the controls show.
  static PrompterControlBar* captionBarRow(AnswerDisplayMode mode, PrompterSource source,
                                           PrompterControlActions actions, bool controlsVisible,
                                           QWidget* parent = nullptr);

  void setControlsVisible(bool visible);
  // The whole bar's opacity, for its fade.
  void setOpacity(double opacity);
  double opacity() const { return opacity_; }
  // The pause button's title for the session's state.
  static QString pauseTitle(bool isPaused);
  // There is nothing to pause or resume unless a session runs or is paused.
  static bool showsPause(bool hasSession, bool isRunning, bool isPaused);

  QPushButton* pauseButton() const { return pause_; }

 signals:
  // The pause button came or went: the bar's size hint changed.
  void sizeHintChanged();

 private:
  void updatePause();

  PrompterSource source_;
  PrompterControlActions actions_;
  QPushButton* pause_ = nullptr;
  QList<QWidget*> buttons_;
  bool controlsVisible_ = true;
  bool pauseVisible_ = true;
  double opacity_ = 1;
};

}  // namespace orvane
