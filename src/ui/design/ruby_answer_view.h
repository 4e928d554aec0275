#pragma once

// An answer with furigana: bold base text wrapping like ordinary text, each reading in a smaller
// accent-coloured row above its base. The units, the flow arrangement and the layout are plain
// code; the widget paints what they compute.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <functional>
#include <limits>
#include <optional>

#include "ui/design/ruby_text.h"

namespace orvane {

// One unbreakable piece of a line.
struct RubyUnit {
  int id = 0;  // position in its line's units
  QString base;
  std::optional<QString> ruby;
  bool emphasized = false;

  bool operator==(const RubyUnit&) const = default;
};

// Closing punctuation and small kana that never open a row after a plain character.
bool isNoLineStartCharacter(const QString& character);

// The group cut into units; `company` and the highlighter's own phrases are emphasised.
QList<RubyUnit> rubyUnits(const RubyText::Group& group, const std::optional<QString>& company);

// A wrapping row layout: a child goes to a new row when it would overshoot the width by more
// than half a point; children keep their ideal sizes and share their row's top edge.
struct RubyFlowLayout {
  double rowSpacing = 0;

  struct Arrangement {
    QList<QPointF> positions;
    QSizeF size;
  };
  Arrangement arrange(const QList<QSizeF>& sizes,
                      double width = std::numeric_limits<double>::infinity()) const;
};

// Text widths by text and font. A streamed update measures only the units it has not seen.
class TextWidthCache {
 public:
  using Measure = std::function<double(const QString& text, const QFont& font)>;

  // Measures with QFontMetricsF unless told otherwise.
  explicit TextWidthCache(Measure measure = {});

  double width(const QString& text, const QFont& font);
  int measurements() const { return measurements_; }

 private:
  Measure measure_;
  QHash<QString, double> widths_;
  int measurements_ = 0;
};

struct RubyAnswerContent {
  QString text;
  bool streaming = false;
  double fontSize = 20;
  std::optional<QString> company = std::nullopt;
  QColor color{Qt::white};
};

struct RubyAnswerLayout {
  struct PlacedUnit {
    RubyUnit unit;
    QRectF frame;  // in the view
    double rubyRowHeight = 0;
  };
  struct Line {
    QList<PlacedUnit> units;
    QRectF frame;
  };

  QList<Line> lines;
  QSizeF size;
  bool reservesRuby = false;
  QString accessibleLabel;  // the groups' plain text, readings left out

  static QFont baseFont(double fontSize);
  static QFont rubyFont(double fontSize);
  static double groupSpacing(double fontSize);

  static RubyAnswerLayout build(const RubyAnswerContent& content, double width,
                                TextWidthCache& widths);
};

class RubyAnswerView : public QWidget {
 public:
  explicit RubyAnswerView(QWidget* parent = nullptr);

  void setContent(RubyAnswerContent content);
  const RubyAnswerContent& content() const { return content_; }
  const RubyAnswerLayout& currentLayout() const { return layout_; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void relayout();

  RubyAnswerContent content_;
  mutable TextWidthCache widths_;
  RubyAnswerLayout layout_;
};

}  // namespace orvane
