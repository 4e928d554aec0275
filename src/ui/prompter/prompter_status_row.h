#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "foundation/scheduler.h"
#include "model/answer_display_mode.h"
#include "ui/prompter/prompter_environment.h"
#include "ui/prompter/prompter_status_rules.h"
#include "ui/windows/prompter_source.h"

class QLabel;
class QMenu;

namespace orvane {

namespace platform {
class DesktopAppearance;
}
class DisplayModeSwitch;
class ListeningMeter;
class PrompterModel;
class ReplyAssistant;
class SealMark;
class WorkbenchModel;

// What the status row reaches beyond its source; the application fills it. Absent pieces make
// their controls do nothing.
struct PrompterStatusServices {
  // The capture clock; none: a live clock stands at 00:00.
  PrompterModel* model = nullptr;
  // Changes the display form, on the next turn, for the live assistant.
  std::function<void(AnswerDisplayMode, ReplyAssistant*)> setMode = {};
  // The gear menu's items: the settings window at the section it last showed, and the quit flow.
  std::function<void()> openSettings = {};
  std::function<void()> quit = {};
  // "Fill it in": the work window's navigation, then the notch panel expanded.
  WorkbenchModel* workbench = nullptr;
  std::function<void()> expandNotch = {};
  // The capture pill's start, the prepare page's; none: the session store's own.
  std::function<void()> startSession = {};
};

// The company hint's button: the prepare page (unless the work window shows it already), then the
// notch panel expanded.
void fillInCompany(WorkbenchModel* workbench, const std::function<void()>& expandNotch);

// A capsule of a symbol and a short text in one colour over a fill of its own.
class PrompterPill final : public QAbstractButton {
  Q_OBJECT

 public:
  explicit PrompterPill(QWidget* parent = nullptr);

  void setLook(const prompter_status::PillLook& look);
  const prompter_status::PillLook& look() const { return look_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  prompter_status::PillLook look_;
};

// The status module of the prompter: the mark, the recording dot, the input meter, the capture
// clock and, for the sample, its title; the pause and capture pills; in the notch form the
// display-form switch and the gear menu with Settings and Quit; "Not saved" beside the clock
// while the session's save failure stands. Under it, for a live session
// while nothing is captured, a hint asks for the briefing's company name.
class PrompterStatusRow final : public QWidget {
  Q_OBJECT

 public:
  // `scheduler` and `appearance` must outlive the row.
  PrompterStatusRow(PrompterSource source, AnswerDisplayMode mode, PrompterStatusServices services,
                    Scheduler& scheduler, platform::DesktopAppearance& appearance,
                    QWidget* parent = nullptr);
  ~PrompterStatusRow() override;

  prompter_status::RowState state() const { return state_; }
  prompter_status::DotState dotState() const;
  QWidget* dot() const { return dot_; }
  SealMark* seal() const { return seal_; }
  ListeningMeter* meter() const { return meter_; }
  QLabel* clock() const { return clock_; }
  // None without a title (every live row).
  QLabel* title() const { return title_; }
  PrompterPill* pausePill() const { return pause_; }
  PrompterPill* capturePill() const { return capture_; }
  // None outside the notch form.
  DisplayModeSwitch* modeSwitch() const { return switch_; }
  QAbstractButton* gearButton() const { return gear_; }
  // The "Not saved" badge; hidden while nothing failed to save.
  PrompterPill* notSavedBadge() const { return notSaved_; }
  QWidget* companyHint() const { return hint_; }
  QAbstractButton* fillCompanyButton() const { return fill_; }

  // The gear's menu, as a click on it opens it.
  QMenu* makeGearMenu(QWidget* parent);

 private:
  void refresh();
  void updateClock();
  void tick();
  std::optional<prompter_status::SessionState> sessionState() const;
  void toggleCapture();
  void togglePause();
  void setMode(AnswerDisplayMode mode);

  PrompterSource source_;
  AnswerDisplayMode mode_;
  PrompterStatusServices services_;
  Scheduler& scheduler_;
  platform::DesktopAppearance& appearance_;
  prompter_status::RowState state_;
  SealMark* seal_ = nullptr;
  QWidget* dot_ = nullptr;
  ListeningMeter* meter_ = nullptr;
  QLabel* clock_ = nullptr;
  QLabel* title_ = nullptr;
  PrompterPill* pause_ = nullptr;
  PrompterPill* capture_ = nullptr;
  PrompterPill* notSaved_ = nullptr;
  DisplayModeSwitch* switch_ = nullptr;
  QAbstractButton* gear_ = nullptr;
  QWidget* hint_ = nullptr;
  QLabel* hintText_ = nullptr;
  QAbstractButton* fill_ = nullptr;
  TimerHandle ticker_;
};

// The status module as a host hands it to the content view's environment.
using PrompterStatusRowFactory = decltype(PrompterEnvironment::statusRow);
PrompterStatusRowFactory makePrompterStatusRow(PrompterStatusServices services,
                                               Scheduler& scheduler,
                                               platform::DesktopAppearance& appearance);

}  // namespace orvane
