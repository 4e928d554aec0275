/*
 * Keeps one JSON layout per display form in the user defaults and carries the settings of earlier
 * forms over. Loading and saving both normalise, so a layout that passes through here meets its
 * form's bounds even if the stored bytes did not. The migration builds on the same load and save:
 * the fold of a legacy form comes first, because the later removal of retired keys deletes the
 * layout it reads.
 */
#include "model/prompter_layout_storage.h"

#include <algorithm>

#include "foundation/user_defaults.h"

namespace orvane {

QString prompterLayoutKey(AnswerDisplayMode mode) { return prompterLayoutKey(toRaw(mode)); }

QString prompterLayoutKey(const QString& rawMode) {
  return QLatin1String(kPrompterLayoutKeyPrefix) + rawMode;
}

const QStringList& retiredDisplayKeys() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const QStringList keys = [] {
    QStringList result;
    for (const QString& legacy : legacyAnswerDisplayModes()) {
      result.append(prompterLayoutKey(legacy));
    }
    result << QStringLiteral("orvane.display.edgeReveal")
           << QStringLiteral("orvane.display.captionAtTop")
           << QStringLiteral("orvane.display.captionClickThrough")
           << QStringLiteral("orvane.display.captionPosition")
           << QStringLiteral("NSWindow Frame orvane.prompter.window");
    return result;
  }();
  return keys;
}

PrompterLayout PrompterLayoutStorage::load(AnswerDisplayMode mode) const {
  if (const auto bytes = defaults_.dataValue(prompterLayoutKey(mode))) {
    if (const auto layout = PrompterLayout::fromJson(*bytes)) return layout->normalized(mode);
  }
  return PrompterLayout::defaults(mode);
}

void PrompterLayoutStorage::save(const PrompterLayout& layout, AnswerDisplayMode mode) {
  const auto bytes = layout.normalized(mode).toJson();
  if (!bytes) return;
  defaults_.set(prompterLayoutKey(mode), *bytes);
}

namespace {

void foldLegacyLayout(UserDefaults& defaults, const QString& legacyMode) {
  PrompterLayoutStorage storage(defaults);
  PrompterLayout window = storage.load(AnswerDisplayMode::window);
  if (const auto bytes = defaults.dataValue(prompterLayoutKey(legacyMode))) {
    // The legacy layout counts as stored, not normalised; saving normalises the result.
    if (const auto legacy = PrompterLayout::fromJson(*bytes)) {
      // Only these two values carry over: 22 in the window and 26 in the legacy layout give 26,
      // while size, opacity and modules stay the window's.
      window.answerFontSize = std::max(window.answerFontSize, legacy->answerFontSize);
      window.transcriptLines = std::max(window.transcriptLines, legacy->transcriptLines);
    }
  }
  // Saves even when no legacy layout was readable, so the window form has a stored value from here
  // on.
  storage.save(window, AnswerDisplayMode::window);
  replaceLegacyStoredMode(defaults);
}

void raiseToThreeFormDefaults(UserDefaults& defaults, AnswerDisplayMode mode) {
  // A form with nothing stored already loads its defaults. Unreadable bytes do count as stored and
  // are overwritten by the default.
  if (!defaults.dataValue(prompterLayoutKey(mode))) return;
  PrompterLayoutStorage storage(defaults);
  const PrompterLayout fallback = PrompterLayout::defaults(mode);
  PrompterLayout layout = storage.load(mode);
  // Loading has added any missing module, so there is an entry to switch on.
  layout.setModule(PrompterModule::transcript, true);
  layout.answerFontSize = std::max(layout.answerFontSize, fallback.answerFontSize);
  layout.transcriptLines = std::max(layout.transcriptLines, fallback.transcriptLines);
  layout.width = std::max(layout.width, fallback.width);
  layout.height = std::max(layout.height, fallback.height);
  storage.save(layout, mode);
}

}  // namespace

bool migrateDisplayPreferences(UserDefaults& defaults) {
  if (const auto mode = defaults.stringValue(kAnswerDisplayModeKey);
      mode && legacyAnswerDisplayModes().contains(*mode)) {
    foldLegacyLayout(defaults, *mode);
  }

  // A missing flag means the one-time part has not run.
  if (defaults.boolValue(kMigratedToThreeFormsKey).value_or(false)) return false;
  raiseToThreeFormDefaults(defaults, AnswerDisplayMode::window);
  raiseToThreeFormDefaults(defaults, AnswerDisplayMode::captionBar);
  for (const QString& key : retiredDisplayKeys()) defaults.remove(key);
  defaults.set(kMigratedToThreeFormsKey, true);
  return true;
}

}  // namespace orvane
