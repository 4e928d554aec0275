#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

namespace orvane::platform {

class WindowLayers;

// Every window of ours that the user opens or that asks the user something (a question, a
// chooser, a sheet in a window of its own, and windows marked like the settings window) shows
// above the application's always-on-top panels while it is active, and among other programs'
// windows otherwise: the program the user raises over it stays above it. Such a window is
// above while it or a window transient for it has the focus, and activated as soon as it is
// mapped; a dialog without a parent of its own is made transient for the window the user worked
// in, and no dialog is held in a panel's layer by its transient parent. A panel shown meanwhile
// goes under the windows kept above. A filter on the application sees every window that shows;
// main thread.
class DialogStacking final : public QObject {
 public:
  // Installs the application's one instance on the X11 layers; later calls change nothing.
  static void install();
  // Watches the application's windows and focus, asking `layers`, which outlives it.
  explicit DialogStacking(WindowLayers& layers, QObject* parent = nullptr);

  // Marks a top-level window that is no dialog (the settings window) to be kept as dialogs are.
  static void keepLikeADialog(QWidget& window);
  // Whether `window` is one kept: a top-level dialog or sheet, or one marked.
  static bool isDialog(const QWidget& window);
  // Whether `window` belongs above the panels while `focus` is the application's focus window:
  // it is that window or a transient parent of it. Nothing of ours has the focus while another
  // program is active.
  static bool keptAbove(const QWindow& window, const QWindow* focus);
  // Whether `window`'s transient parent stays above every program, so that a window manager
  // would keep `window` there too.
  static bool heldByParentLayer(const QWindow& window);

  // What the filter does to `dialog` just before it is mapped.
  static void lift(QWidget& dialog);
  // Whether `window`, shown, lands in the layer of the windows kept above: it stays on top and is
  // stacked by the window manager (no popup, tooltip or unmanaged window).
  static bool coversWindowsKeptAbove(const QWidget& window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void focusChanged(QWindow* focus);
  void otherWindowShown(const QWidget& window);
  bool isAbove(const QWindow* window) const;

  WindowLayers& layers_;
  // The mapped windows put above, until they are hidden.
  QList<QPointer<QWindow>> above_;
};

}  // namespace orvane::platform
