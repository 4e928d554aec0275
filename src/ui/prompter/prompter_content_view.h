#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "foundation/scheduler.h"
#include "model/answer_display_mode.h"
#include "model/display_frames.h"
#include "model/prompter_layout.h"
#include "ui/prompter/prompter_content.h"
#include "ui/windows/prompter_source.h"

class QScrollArea;
class QVBoxLayout;

namespace orvane {

class PrompterModel;

// The prompter's content: the newest captions, each as what was said over its translation, and
// the answer on screen; for the sample source fixed sample lines. In the caption bar it reports
// the height it needs, rounded up, whenever that changes. In the notch form the content scrolls
// and its natural and visible heights go to the fit sink, so the notch window can refit to it;
// the view withdraws its report when it goes.
class PrompterContentView final : public QWidget {
  Q_OBJECT

 public:
  // Receives the notch form's fit reports; none withdraws the last one.
  using FitSink = std::function<void(std::optional<PrompterFitReport>)>;

  PrompterContentView(AnswerDisplayMode mode, const PrompterLayout& layout, PrompterSource source,
                      Scheduler& scheduler, std::function<void(double)> reportBarNeed,
                      QWidget* parent = nullptr);
  ~PrompterContentView() override;

  const PrompterContent& content() const { return content_; }
  // The height the content needs at `width` points.
  double neededHeight(int width) const;
  void refresh();
  // Notch form only: reports at once and whenever the heights change.
  void setFitSink(FitSink sink);
  // The notch form's heights now: the content's natural height, rounded up, and the visible
  // height of its scroll area; none before the view has a size.
  std::optional<PrompterFitReport> measuredFit() const;
  QScrollArea* scrollArea() const { return scroll_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuild();
  void reportNeed();
  void reportFit();

  AnswerDisplayMode mode_;
  PrompterLayout layout_;
  PrompterSource source_;
  Scheduler& scheduler_;
  std::function<void(double)> reportBarNeed_;
  PrompterContent content_;
  bool hasContent_ = false;
  QScrollArea* scroll_ = nullptr;  // the notch form's
  QWidget* body_;
  QVBoxLayout* column_;
  FitSink fitSink_;
};

// A fit sink that reports to the model's notch form under an owner of its own.
PrompterContentView::FitSink prompterModelFitSink(PrompterModel& model);

}  // namespace orvane
