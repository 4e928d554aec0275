#pragma once

#include <QWidget>

#include "model/language_option.h"

class QLabel;

namespace orvane {

// What a caption of the pair looks like: the sample sentence of the target big over the one of
// the source small, in the notch panel's fixed colours on its black. Shared by the language
// page and the onboarding.
class LanguageSampleCard : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPadding = 16;
  static constexpr int kCornerRadius = 12;

  LanguageSampleCard(const LanguageOption& source, const LanguageOption& target,
                     QWidget* parent = nullptr);

  void setLanguages(const LanguageOption& source, const LanguageOption& target);
  QLabel& bigLine() const { return *big_; }
  QLabel& smallLine() const { return *small_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* big_;
  QLabel* small_;
};

}  // namespace orvane
