#pragma once

#include <QWidget>
#include <functional>

#include "model/answer_display_mode.h"

namespace orvane {

class PrompterIconButton;

// The three display forms side by side, the form shown active and selected: clicking it does
// nothing, clicking another calls `setMode` with it.
class DisplayModeSwitch final : public QWidget {
  Q_OBJECT

 public:
  DisplayModeSwitch(AnswerDisplayMode current, std::function<void(AnswerDisplayMode)> setMode,
                    QWidget* parent = nullptr);

  AnswerDisplayMode current() const { return current_; }
  PrompterIconButton* button(AnswerDisplayMode mode) const;

 private:
  AnswerDisplayMode current_;
  std::function<void(AnswerDisplayMode)> setMode_;
  QList<PrompterIconButton*> buttons_;
};

}  // namespace orvane
