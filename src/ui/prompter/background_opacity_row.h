#pragma once

#include <QImage>
#include <QWidget>

#include "foundation/scheduler.h"
#include "model/answer_display_mode.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/prompter/prompter_environment.h"

class QLabel;
class QSlider;

namespace orvane {

class PrompterModel;
class PrompterPanelBody;
class SettingsControlRow;

// The sample of the opacity row: the form's panel with sample content, drawn at 0.62 over a
// gradient and stripes so the user sees how readable the text stays over other windows. It takes
// no input and its fit reports go nowhere.
class BackgroundOpacitySample final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 150;
  static constexpr double kScale = 0.62;
  static constexpr int kMaximumPanelWidth = 520;
  // The answer the sample shows in every language, with its readings.
  static QString sampleAnswer();
  // What the sample's panel is handed: the sample texts and a fit sink that drops every report.
  static PrompterEnvironment environment();

  BackgroundOpacitySample(AnswerDisplayMode mode, PrompterModel& model, Scheduler& scheduler,
                          platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  // The panel drawn, rebuilt for every layout change; never shown itself.
  PrompterPanelBody* body() const { return body_; }
  QSize sizeHint() const override { return {560, kHeight}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuild();
  QSize panelSize() const;

  AnswerDisplayMode mode_;
  PrompterModel& model_;
  Scheduler& scheduler_;
  platform::DesktopAppearance& appearance_;
  PrompterPanelBody* body_ = nullptr;
};

// The background transparency row of one form: a slider in steps of 5 % from 20 % to 100 % with
// its per-cent text, and the sample under it. Every step writes the form's layout at once.
class BackgroundOpacityRow final : public QWidget {
  Q_OBJECT

 public:
  BackgroundOpacityRow(AnswerDisplayMode mode, PrompterModel& model, Scheduler& scheduler,
                       platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  QSlider& slider() const { return *slider_; }
  QLabel& percentLabel() const { return *percent_; }
  BackgroundOpacitySample& sample() const { return *sample_; }
  SettingsControlRow& controlRow() const { return *row_; }

 private:
  void refresh();
  void applyColors();

  AnswerDisplayMode mode_;
  PrompterModel& model_;
  platform::DesktopAppearance& appearance_;
  QSlider* slider_;
  QLabel* percent_;
  SettingsControlRow* row_;
  BackgroundOpacitySample* sample_;
};

}  // namespace orvane
