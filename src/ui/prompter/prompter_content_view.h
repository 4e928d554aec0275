#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "foundation/scheduler.h"
#include "model/answer_display_mode.h"
#include "model/prompter_layout.h"
#include "ui/prompter/prompter_content.h"
#include "windows/prompter_source.h"

class QVBoxLayout;

namespace orvane {

// The prompter's content: the newest captions, each as what was said over its translation, and
// the answer on screen; for the sample source fixed sample lines. In the caption bar it reports
// the height it needs, rounded up, whenever that changes.
class PrompterContentView final : public QWidget {
  Q_OBJECT

 public:
  PrompterContentView(AnswerDisplayMode mode, const PrompterLayout& layout, PrompterSource source,
                      Scheduler& scheduler, std::function<void(double)> reportBarNeed,
                      QWidget* parent = nullptr);

  const PrompterContent& content() const { return content_; }
  // The height the content needs at `width` points.
  double neededHeight(int width) const;
  void refresh();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuild();
  void reportNeed();

  AnswerDisplayMode mode_;
  PrompterLayout layout_;
  PrompterSource source_;
  Scheduler& scheduler_;
  std::function<void(double)> reportBarNeed_;
  PrompterContent content_;
  bool hasContent_ = false;
  QVBoxLayout* column_;
};

}  // namespace orvane
