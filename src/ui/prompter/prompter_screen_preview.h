#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "foundation/scheduler.h"
#include "model/answer_display_mode.h"
#include "model/prompter_layout.h"
#include "ui/prompter/screen_preview_geometry.h"

class QGraphicsProxyWidget;
class QGraphicsScene;
class QGraphicsView;

namespace orvane {

namespace platform {
class DesktopAppearance;
class ScreenList;
}  // namespace platform

class PrompterContentView;
class PrompterModel;
class ScreenPreviewDesktopItem;

// A scaled picture of the main screen with the prompter panel of one display form where the real
// panel would appear, filled with sample content and the layout being edited; in the notch form
// it refits the panel from its own content's fit reports as the notch answer window would. It
// only shows: it takes no input, writes no layout and never reports fits to the model.
class PrompterScreenPreview final : public QWidget {
  Q_OBJECT

 public:
  struct Dependencies {
    // Read for the sample content's switches and shared for the tabs' selection.
    PrompterModel& model;
    Scheduler& scheduler;
    platform::DesktopAppearance& appearance;
    // None: the 1512 × 982 picture.
    const platform::ScreenList* screens = nullptr;
  };

  PrompterScreenPreview(Dependencies dependencies, AnswerDisplayMode mode,
                        const PrompterLayout& layout, const QString& sample,
                        QWidget* parent = nullptr);
  ~PrompterScreenPreview() override;

  void setMode(AnswerDisplayMode mode);
  void setLayout(const PrompterLayout& layout);
  void setSample(const QString& sample);

  const ScreenPreviewGeometry& geometry() const { return geometry_; }
  // The panel as placed on the full-size screen picture, in its coordinates.
  QRectF panelRectOnScreen() const;
  double scale() const;
  // The notch form's content; none in the other forms.
  PrompterContentView* notchContent() const { return notchContent_; }
  // The panel widget drawn in the picture.
  QWidget* panel() const { return panel_; }

  QSize sizeHint() const override { return {480, 320}; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuildPanel();
  void placePanel();
  void fitReported(std::optional<PrompterFitReport> report);

  Dependencies deps_;
  ScreenPreviewGeometry geometry_;
  QString sample_;
  QGraphicsScene* scene_;
  QGraphicsView* view_;
  ScreenPreviewDesktopItem* desktop_;
  QGraphicsProxyWidget* proxy_ = nullptr;
  QWidget* panel_ = nullptr;
  PrompterContentView* notchContent_ = nullptr;
  // Outlives the panels it was handed to: a report from a retired panel is dropped.
  std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

}  // namespace orvane
