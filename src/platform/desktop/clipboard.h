#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace orvane {

// The desktop clipboard, for one plain text at a time.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Replaces whatever the clipboard held.
  virtual void putPlainText(const QString& text) = 0;
};

class QtClipboard : public Clipboard {
 public:
  void putPlainText(const QString& text) override;
};

class RecordingClipboard : public Clipboard {
 public:
  void putPlainText(const QString& text) override { texts.push_back(text); }
  QStringList texts;
};

// Spoken notices for assistive tools.
class Announcer {
 public:
  virtual ~Announcer() = default;
  virtual void announce(const QString& message) = 0;
};

// Qt has no announcement call: the message goes on a status label and raises an alert event
// on it, which screen readers speak. `statusLabelParent` owns the hidden label.
class QtAnnouncer : public Announcer {
 public:
  explicit QtAnnouncer(QWidget* statusLabelParent);
  void announce(const QString& message) override;

 private:
  QWidget* label_;
};

class RecordingAnnouncer : public Announcer {
 public:
  void announce(const QString& message) override { messages.push_back(message); }
  QStringList messages;
};

}  // namespace orvane
