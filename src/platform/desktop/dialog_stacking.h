#pragma once

#include <QObject>

class QWidget;

namespace orvane::platform {

// Every dialog the application opens (a question, a chooser, a sheet in a window of its own)
// shows above the application's own always-on-top panels and takes the keyboard: it is kept
// above other windows, made transient for the window the user worked in when it has no parent
// of its own, and activated as soon as it is mapped. A window manager puts a transient window in
// its parent's layer at least, and a parentless one in the normal layer, under the panels. One
// filter on the application sees every window that shows; main thread.
class DialogStacking final : public QObject {
 public:
  // Installs the one filter on the application; later calls change nothing.
  static void install();

  // What the filter does to `dialog` just before it is mapped.
  static void lift(QWidget& dialog);
  // Whether `window` is one the filter lifts: a top-level dialog or sheet.
  static bool isDialog(const QWidget& window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  DialogStacking() = default;
};

}  // namespace orvane::platform
