#pragma once

#include <QWidget>

#include "model/answer_display_mode.h"
#include "platform/desktop/desktop_appearance.h"

class QLabel;
class QSlider;
class QSpinBox;

namespace orvane {

class PrompterModel;
class SettingsControlRow;

// The text size and caption sentence rows of one display form. Every move writes the form's
// layout through the model at once; a layout changed elsewhere shows at once.
class PrompterTextSettingsRows final : public QWidget {
  Q_OBJECT

 public:
  // `model` and `appearance` must outlive the rows.
  PrompterTextSettingsRows(AnswerDisplayMode mode, PrompterModel& model,
                           platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  QSlider& fontSlider() const { return *fontSlider_; }
  QLabel& fontValueLabel() const { return *fontValue_; }
  QSpinBox& linesStepper() const { return *lines_; }
  SettingsControlRow& textSizeRow() const { return *textSizeRow_; }
  SettingsControlRow& captionSentencesRow() const { return *captionRow_; }

 private:
  void refresh();
  void applyColors();

  AnswerDisplayMode mode_;
  PrompterModel& model_;
  platform::DesktopAppearance& appearance_;
  QSlider* fontSlider_;
  QLabel* fontValue_;
  QSpinBox* lines_;
  SettingsControlRow* textSizeRow_;
  SettingsControlRow* captionRow_;
};

}  // namespace orvane
