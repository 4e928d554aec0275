#pragma once

#include <QObject>

class QScreen;

namespace orvane::platform {

// One signal for every change of the screens: one added or removed, the primary one changed,
// or a screen's geometry or usable area changed. Main thread only.
class ScreenChangeNotifier final : public QObject {
  Q_OBJECT

 public:
  explicit ScreenChangeNotifier(QObject* parent = nullptr);

 signals:
  void screenParametersChanged();

 private:
  void follow(QScreen* screen);
};

}  // namespace orvane::platform
