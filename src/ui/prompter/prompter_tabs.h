#pragma once

#include <QWidget>

#include "foundation/scheduler.h"
#include "model/answer_display_mode.h"
#include "ui/prompter/prompter_environment.h"
#include "ui/windows/prompter_source.h"

class QVBoxLayout;

namespace orvane {

class PrompterChoiceChip;
class PrompterFitScroll;
class PrompterModel;
class PrompterShortcuts;

// The tabs: answer, reverse questions and the company cheat sheet over the prompter model's
// selection, which the hot keys share. A click chooses the tab (also the chosen one) and closes
// the rescue phrase; under another tab than the answer, its content in a fit scroll.
class PrompterTabs final : public QWidget {
  Q_OBJECT

 public:
  // `model`, `shortcuts` (none: no hints) and `scheduler` must outlive the tabs.
  PrompterTabs(PrompterSource source, double fontSize, AnswerDisplayMode mode, PrompterModel& model,
               PrompterShortcuts* shortcuts, PrompterEnvironment environment, Scheduler& scheduler,
               bool reduceMotion, QWidget* parent = nullptr);

  PrompterChoiceChip* tabButton(NotchAnswerTab tab) const;
  // The content under the row; none with the answer tab.
  QWidget* content() const { return content_; }

 private:
  void rebuild();
  void refreshHints();
  QWidget* makeReverseQuestions(const QList<InterviewEntry>& entries, const QString& notes);
  QWidget* makeCheatSheet(const QString& notes);

  PrompterSource source_;
  double fontSize_;
  AnswerDisplayMode mode_;
  PrompterModel& model_;
  PrompterShortcuts* shortcuts_;
  PrompterEnvironment environment_;
  Scheduler& scheduler_;
  bool reduceMotion_;
  QVBoxLayout* column_ = nullptr;
  QList<PrompterChoiceChip*> tabs_;
  QWidget* content_ = nullptr;
  PrompterFitScroll* scroll_ = nullptr;
};

}  // namespace orvane
