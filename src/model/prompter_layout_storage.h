#pragma once

#include <QString>
#include <QStringList>

#include "model/answer_display_mode.h"
#include "model/prompter_layout.h"

namespace orvane {

class UserDefaults;

inline constexpr const char* kPrompterLayoutKeyPrefix = "orvane.display.layout.";
inline constexpr const char* kMigratedToThreeFormsKey = "orvane.display.migratedToThreeForms";

// "orvane.display.layout." + the form's raw value (or a legacy form's name).
QString prompterLayoutKey(AnswerDisplayMode mode);
QString prompterLayoutKey(const QString& rawMode);

// Keys of the earlier display forms that the migration removes.
const QStringList& retiredDisplayKeys();

// The per-form prompter layouts in the user defaults, one JSON data value per form.
class PrompterLayoutStorage {
 public:
  // `defaults` must outlive the storage.
  explicit PrompterLayoutStorage(UserDefaults& defaults) : defaults_(defaults) {}

  // The stored layout, normalised; the form's default when nothing readable is stored (an
  // unreadable value is left in place until the next save).
  PrompterLayout load(AnswerDisplayMode mode) const;
  // Normalises and stores; a layout that cannot be encoded leaves the stored value alone.
  void save(const PrompterLayout& layout, AnswerDisplayMode mode);

  UserDefaults& defaults() const { return defaults_; }

 private:
  UserDefaults& defaults_;
};

// Run once at start-up, before any panel: folds a legacy form's layout into the window form and
// replaces the legacy mode (every call), and once only brings stored window and caption-bar
// layouts up to the three-form defaults and removes the retired keys. True when the one-time
// part ran in this call.
bool migrateDisplayPreferences(UserDefaults& defaults);

}  // namespace orvane
