#pragma once

#include <QListWidget>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>

#include "foundation/scheduler.h"
#include "model/answer_display_mode.h"
#include "ui/prompter/layout_editor_rules.h"

class QAbstractButton;
class QLabel;
class QSlider;
class QSpinBox;
class QVBoxLayout;

namespace orvane {

namespace platform {
class DesktopAppearance;
class ScreenList;
}  // namespace platform

class PrompterModel;
class PrompterScreenPreview;
class SegmentedControl;
class ToggleSwitch;

// The module list of the layout editor: one row per module, dragged to a new place; a drop hands
// the dragged rows and the drop row to `dropped` and moves nothing itself (the list is rebuilt
// from the layout).
class LayoutModuleList final : public QListWidget {
  Q_OBJECT

 public:
  explicit LayoutModuleList(QWidget* parent = nullptr);

  std::function<void(const QList<qsizetype>& rows, qsizetype toRow)> dropped;

 protected:
  void dropEvent(QDropEvent* event) override;
};

// The layout section of the settings: which modules one display form shows and in which order,
// its text and panel sizes, beside a live preview on a picture of the screen. Every change goes
// to the model at once; the form edited is not the form in force.
class LayoutEditorView final : public QWidget {
  Q_OBJECT

 public:
  struct Dependencies {
    PrompterModel& model;
    Scheduler& scheduler;
    platform::DesktopAppearance& appearance;
    // Where the form first shown is read and the preview's screen; none: the window form on a
    // 1512 × 982 picture.
    const platform::ScreenList* screens = nullptr;
  };

  explicit LayoutEditorView(Dependencies dependencies, QWidget* parent = nullptr);

  AnswerDisplayMode mode() const { return editor_.mode(); }
  void setMode(AnswerDisplayMode mode);
  PrompterPreviewSample sample() const { return sample_; }
  void setSample(PrompterPreviewSample sample);

  LayoutModuleList& moduleList() const { return *modules_; }
  PrompterScreenPreview& preview() const { return *preview_; }
  QLabel& orderLine() const { return *order_; }
  QAbstractButton& resetButton() const { return *reset_; }
  // The control of a row now shown: a slider, the stepper or the auto-fit switch; none else.
  QWidget* control(LayoutControlRow row) const;
  // The switch of a module's row.
  ToggleSwitch* moduleSwitch(PrompterModule module) const;
  QList<LayoutControlRow> shownRows() const { return rows_; }

 private:
  void refresh();
  void rebuildModules();
  void rebuildControls();
  void updateControls();
  void applyColors();
  QWidget* makeControlRow(LayoutControlRow row);

  Dependencies deps_;
  LayoutEditorModel editor_;
  PrompterPreviewSample sample_;
  SegmentedControl* form_;
  LayoutModuleList* modules_;
  QLabel* hint_;
  QWidget* controls_;
  QVBoxLayout* controlsColumn_;
  QAbstractButton* reset_;
  QLabel* savedNote_;
  SegmentedControl* sampleChoice_;
  PrompterScreenPreview* preview_;
  QLabel* order_;
  QList<LayoutControlRow> rows_;
  std::map<LayoutControlRow, QPointer<QWidget>> controlWidgets_;
  std::map<LayoutControlRow, QPointer<QLabel>> valueLabels_;
  std::map<PrompterModule, QPointer<ToggleSwitch>> switches_;
  QList<PrompterModuleSetting> shownModules_;
  bool shownModulesValid_ = false;
};

}  // namespace orvane
