#include "ui/design/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace orvane {
namespace {

constexpr const char* kHiddenProperty = "orvaneHiddenFromAccessibility";

class HiddenWidgetInterface : public QAccessibleWidget {
 public:
  explicit HiddenWidgetInterface(QWidget* widget)
      : QAccessibleWidget(widget, QAccessible::NoRole) {}

  QAccessible::State state() const override {
    QAccessible::State result = QAccessibleWidget::state();
    result.invisible = true;
    result.focusable = false;
    return result;
  }
  QString text(QAccessible::Text) const override { return {}; }
};

QAccessibleInterface* hiddenWidgetFactory(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget || !widget->property(kHiddenProperty).toBool()) return nullptr;
  return new HiddenWidgetInterface(widget);
}

}  // namespace

void hideFromAccessibility(QWidget* widget) {
  static const bool installed = [] {
    QAccessible::installFactory(&hiddenWidgetFactory);
    return true;
  }();
  (void)installed;
  widget->setProperty(kHiddenProperty, true);
}

bool isHiddenFromAccessibility(const QWidget* widget) {
  return widget->property(kHiddenProperty).toBool();
}

}  // namespace orvane
