#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/scheduler.h"
#include "model/answer_display_mode.h"
#include "model/capture_clock.h"
#include "model/display_frames.h"
#include "model/notch_answer_selection.h"
#include "model/prompter_layout.h"
#include "model/prompter_layout_storage.h"

namespace orvane {

class NotificationCenter;
class ReplyAssistant;
class TranslationSessionStore;

// Posted with the display form's raw value under kPrompterNotificationObjectKey.
inline constexpr const char* kPrompterLayoutDidChange = "Orvane.prompterLayoutDidChange";
inline constexpr const char* kPrompterFitDidChange = "Orvane.prompterFitDidChange";
inline constexpr const char* kPrompterNotificationObjectKey = "object";

// The shared state of the prompter in its three display forms: the layout of each form, the fit
// reports of the answer content, the capture clock, the tab and rescue-phrase selection,
// whether the window's controls show, and the live session it follows. The composition root
// creates the one instance. Main thread only.
class PrompterModel final : public QObject {
  Q_OBJECT

 public:
  // `defaults` and `center` must outlive the model.
  PrompterModel(UserDefaults& defaults, NotificationCenter& center, QObject* parent = nullptr);
  ~PrompterModel() override;

  // The user defaults the layouts are stored in; the prompter's other display settings too.
  UserDefaults& defaults() const { return storage_.defaults(); }

  // The layout in force for the form.
  PrompterLayout layout(AnswerDisplayMode mode) const;
  // Normalises and stores; an equal layout changes and announces nothing.
  void setLayout(const PrompterLayout& layout, AnswerDisplayMode mode);
  // Back to the form's defaults, removing what is stored; always announces.
  void resetLayout(AnswerDisplayMode mode);

  // The report of the form's latest fit owner; none without owners or before it reported.
  std::optional<PrompterFitReport> fitReport(AnswerDisplayMode mode) const;
  // Heights that are not finite and above zero are ignored; changes below one point too.
  void reportFit(const QUuid& owner, AnswerDisplayMode mode, double natural, double viewport);
  void removeFitOwner(const QUuid& owner, AnswerDisplayMode mode);

  // Held weakly: none once the store is gone.
  TranslationSessionStore* session() const;
  void setSession(TranslationSessionStore* session);
  // While true the answer views show their sample content.
  bool forcesSample() const { return forcesSample_; }
  void setForcesSample(bool forces) { forcesSample_ = forces; }

  const NotchAnswerSelection& selection() const { return selection_; }
  // Every write signals: a tab key pressed again still closes the rescue phrase.
  void setSelection(const NotchAnswerSelection& selection);

  bool controlsVisible() const { return controlsVisible_; }
  void setControlsVisible(bool visible);

  const CaptureClock& captureClock() const { return clock_; }
  void updateCaptureClock(bool isRunning, bool isPaused, TimePoint now);

 signals:
  void layoutsChanged();
  void selectionChanged();
  void controlsVisibleChanged();
  void captureClockChanged();

 private:
  void post(const char* name, AnswerDisplayMode mode);

  PrompterLayoutStorage storage_;
  NotificationCenter& center_;
  QPointer<TranslationSessionStore> session_;
  std::map<AnswerDisplayMode, PrompterLayout> layouts_;
  CaptureClock clock_;
  NotchAnswerSelection selection_;
  bool forcesSample_ = false;
  std::map<AnswerDisplayMode, std::vector<std::pair<QUuid, std::optional<PrompterFitReport>>>>
      fitOwners_;
  bool controlsVisible_ = false;
};

}  // namespace orvane
