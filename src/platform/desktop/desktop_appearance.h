#pragma once

#include <QObject>

namespace orvane::platform {

// What the desktop asks of the application's look: a dark or light scheme and whether motion is
// to be reduced. Views take these from the one object handed down to them and redraw on
// `changed`. Main thread only.
class DesktopAppearance : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~DesktopAppearance() override;

  virtual bool prefersDark() const = 0;
  virtual bool reducesMotion() const = 0;

 signals:
  // Either setting changed; emitted only on a real change.
  void changed();
};

}  // namespace orvane::platform
