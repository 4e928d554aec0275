#pragma once

#include <QComboBox>

#include "model/japanese_level.h"

namespace orvane {

// A pop-up of the six Japanese levels, N1 first and "not sure" last. It holds no level of its
// own: the owner sets it and stores what `levelChosen` reports. Shared by the profile page and
// the onboarding.
class JapaneseLevelPicker : public QComboBox {
  Q_OBJECT

 public:
  // `objectName` is the owner's control name.
  JapaneseLevelPicker(JapaneseLevel level, const QString& objectName, QWidget* parent = nullptr);

  JapaneseLevel level() const;
  void setLevel(JapaneseLevel level);

 signals:
  void levelChosen(JapaneseLevel level);
};

}  // namespace orvane
