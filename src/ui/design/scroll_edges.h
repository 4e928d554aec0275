#pragma once

// What the scrolling views share: edges faded to transparent where content is cut off, and the
// user's scrolls of a scroll bar told from the program's.

#include <QGraphicsEffect>
#include <QObject>
#include <functional>

class QPainter;
class QRectF;
class QScrollBar;

namespace orvane {

// Heights of the top and bottom fades, in points; 0: that edge stays sharp.
struct EdgeFades {
  double top = 0;
  double bottom = 0;

  bool operator==(const EdgeFades&) const = default;
};

// Masks what `painter` has drawn in `rect`: clear at the edges to opaque over each fade's height.
void applyEdgeFadeMask(QPainter& painter, const QRectF& rect, const EdgeFades& fades);

// Fades a widget's edges over the heights set; off while both are 0.
class EdgeFadeEffect : public QGraphicsEffect {
 public:
  explicit EdgeFadeEffect(QObject* parent = nullptr);
  void setFades(const EdgeFades& fades);
  const EdgeFades& fades() const { return fades_; }
  // Off for good: a widget drawn inside a graphics scene gets no source picture for the effect.
  void suppress();

 protected:
  void draw(QPainter* painter) override;

 private:
  EdgeFades fades_;
  bool suppressed_ = false;
};

// Calls `userScrolled` for every move of `bar` but those made through `setValue`.
class UserScrollWatch : public QObject {
 public:
  UserScrollWatch(QScrollBar& bar, std::function<void()> userScrolled, QObject* parent = nullptr);
  // Moves the bar as the program does; `extendTo` first widens a range the bar has not caught up
  // with yet (content laid out on this turn).
  void setValue(int value, int extendTo = 0);

 private:
  QScrollBar& bar_;
  bool programScroll_ = false;
};

}  // namespace orvane
