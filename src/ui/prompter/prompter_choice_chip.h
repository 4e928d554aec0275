#pragma once

#include <QAbstractButton>

namespace orvane {

// A capsule button of the tabs and the rescue phrases: white on blue when selected, else light
// grey on the raised fill.
class PrompterChoiceChip final : public QAbstractButton {
  Q_OBJECT

 public:
  // `height` none: the text's height and the vertical padding.
  PrompterChoiceChip(const QString& text, int horizontalPadding, int verticalPadding,
                     std::optional<int> height, QWidget* parent = nullptr);

  void setSelected(bool selected);
  bool isSelected() const { return selected_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void nextCheckState() override {}

 private:
  int horizontalPadding_;
  int verticalPadding_;
  std::optional<int> height_;
  bool selected_ = false;
};

}  // namespace orvane
