#pragma once

#include <QWidget>

namespace orvane {

class Clipboard;

// A click-to-copy row on the raised fill: a click anywhere copies its text without readings, and
// the help turns from "click to copy" to "copied" for as long as the row lives. Its content goes
// into `body()`; the content takes no clicks of its own.
class CopyableRow final : public QWidget {
  Q_OBJECT

 public:
  // `clipboard` none: the desktop's.
  CopyableRow(QString text, Clipboard* clipboard, QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  bool isCopied() const { return copied_; }
  // Makes `child` part of the row's content: its clicks copy too.
  void adopt(QWidget* child);

 signals:
  void copied();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  Clipboard* clipboard_;
  bool copied_ = false;
};

}  // namespace orvane
