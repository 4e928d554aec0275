#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <expected>
#include <optional>

#include "foundation/json.h"
#include "model/answer_display_mode.h"
#include "platform/desktop/rect.h"

namespace orvane {

// The parts the prompter panel stacks, in their canonical order (used wherever missing modules
// are added).
enum class PrompterModule { status, transcript, answer, bankPager, tabs, rescue };

inline QList<PrompterModule> allPrompterModules() {
  return {PrompterModule::status,    PrompterModule::transcript, PrompterModule::answer,
          PrompterModule::bankPager, PrompterModule::tabs,       PrompterModule::rescue};
}

QString toRaw(PrompterModule module);
std::optional<PrompterModule> prompterModuleFromRaw(const QString& raw);

// Whether `mode` can show `module`: the caption bar offers only the transcript and the answer.
bool isPrompterModuleAvailable(PrompterModule module, AnswerDisplayMode mode);

struct PrompterModuleSetting {
  PrompterModule module = PrompterModule::status;
  bool isEnabled = false;

  bool operator==(const PrompterModuleSetting&) const = default;
};

// The limits normalisation holds a layout of one form to.
struct PrompterLayoutBounds {
  double minWidth, maxWidth;
  double minHeight, maxHeight;
  static constexpr double minFontSize = 14, maxFontSize = 40;
  static constexpr int minTranscriptLines = 1, maxTranscriptLines = 12;
  static constexpr double minOpacity = 0.2, maxOpacity = 1;
  static constexpr double minMaxHeightPercent = 30, maxMaxHeightPercent = 90;

  static PrompterLayoutBounds of(AnswerDisplayMode mode);
};

// What the prompter panel of one display form shows and how large it is.
struct PrompterLayout {
  QList<PrompterModuleSetting> modules;  // top to bottom; normalised: each module once
  double answerFontSize = 21;            // points
  int transcriptLines = 2;               // recent caption lines shown
  double width = 704;                    // points
  double height = 340;
  double opacity = 1;            // of the background, 0.2 to 1
  bool autoFit = true;           // the height follows the content (the notch form only)
  double maxHeightPercent = 60;  // with autoFit: the largest share of the screen height

  bool operator==(const PrompterLayout&) const = default;

  static PrompterLayout defaults(AnswerDisplayMode mode);

  // Each module once (first entry wins, missing ones appended in canonical order), numbers
  // finite and within the form's bounds, autoFit only for the notch form. Idempotent.
  PrompterLayout normalized(AnswerDisplayMode mode) const;

  // The switch of the module's first entry; false without an entry.
  bool isEnabled(PrompterModule module) const;
  // Sets the switch of the module's first entry; nothing without an entry.
  void setModule(PrompterModule module, bool enabled);

  // The enabled modules in list order.
  QList<PrompterModule> enabledModules() const;
  // What the panel stacks in `mode`: the enabled modules, for the caption bar only the
  // transcript and the answer.
  QList<PrompterModule> visibleModules(AnswerDisplayMode mode) const;

  // A drag-and-drop reorder: the entries at `fromOffsets` (any order, duplicates counted once)
  // move, in their order, to `toOffset` as counted before the move. Nothing moves when an
  // offset lies outside the list.
  void moveModules(const QList<qsizetype>& fromOffsets, qsizetype toOffset);

  // Height of the caption area of the window form for an available screen height and a height
  // reserved by the host.
  double transcriptHeight(double available, double reserved) const;

  platform::Size size() const { return {width, height}; }

  // The stored JSON form. Reading needs "modules" (each "module" one of the six raw values and
  // "isEnabled"), "answerFontSize", an integer "transcriptLines", "width", "height" and
  // "opacity"; "autoFit" defaults to true and "maxHeightPercent" to 60. Not normalised.
  static std::optional<PrompterLayout> fromJson(const QByteArray& bytes);
  // Fails only for numbers JSON cannot hold.
  std::expected<QByteArray, json::JsonError> toJson() const;
};

}  // namespace orvane
