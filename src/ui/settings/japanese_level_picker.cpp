/*
 * Fills a combo box with the level entries, keeping each level as an integer in its item's data,
 * so the current item is the only record of the choice.
 */
#include "ui/settings/japanese_level_picker.h"

#include <QSignalBlocker>

#include "model/text/ui_text_settings_pages.h"
#include "ui/settings/simple_settings_rules.h"

namespace orvane {

JapaneseLevelPicker::JapaneseLevelPicker(JapaneseLevel level, const QString& objectName,
                                         QWidget* parent)
    : QComboBox(parent) {
  setObjectName(objectName);
  setAccessibleName(UIText::japaneseLevelTitleText());
  setToolTip(UIText::japaneseLevelTitleText());
  for (const JapaneseLevelEntry& entry : japaneseLevelEntries()) {
    addItem(entry.label, static_cast<int>(entry.level));
  }
  setSizeAdjustPolicy(QComboBox::AdjustToContents);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setLevel(level);
  // Qt emits activated only for a choice by the user, so setLevel() is never reported as one.
  connect(this, &QComboBox::activated, this, [this] { emit levelChosen(this->level()); });
}

JapaneseLevel JapaneseLevelPicker::level() const {
  return static_cast<JapaneseLevel>(currentData().toInt());
}

void JapaneseLevelPicker::setLevel(JapaneseLevel level) {
  const QSignalBlocker quiet(this);
  // A level without an entry gives index -1, which leaves no item selected.
  setCurrentIndex(findData(static_cast<int>(level)));
}

}  // namespace orvane
