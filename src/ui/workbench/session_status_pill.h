#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "model/start_failure_recovery.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/design/chip.h"

namespace orvane {

class TranslationSessionStore;

// The chip that tells whether capture is starting, listening, paused or idle; the store's status
// is its tooltip and its spoken value. Follows the store.
class SessionStatusPill : public Chip {
  Q_OBJECT

 public:
  SessionStatusPill(TranslationSessionStore& session, platform::DesktopAppearance& appearance,
                    QWidget* parent = nullptr);

 private:
  void refresh();

  TranslationSessionStore& session_;
};

// The reason a save failed, with its path, whole and selectable in amber under the status;
// hidden while everything is saved. Follows the session's save-failure state.
class SaveFailureNotice : public QLabel {
  Q_OBJECT

 public:
  SaveFailureNotice(TranslationSessionStore& session, platform::DesktopAppearance& appearance,
                    QWidget* parent = nullptr);

 private:
  void refresh();

  TranslationSessionStore& session_;
  platform::DesktopAppearance& appearance_;
};

// "Open Sound Settings", shown only while the store's status speaks of a missing permission and
// the desktop has the page the capture in use needs; it opens that page.
class PermissionActionButton : public QAbstractButton {
  Q_OBJECT

 public:
  // Whether the desktop has a settings page for a pane.
  using HasPane = std::function<bool(PrivacySettingsPane pane)>;

  PermissionActionButton(TranslationSessionStore& session, HasPane hasPane,
                         platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  static bool shows(const QString& statusMessage, bool desktopHasPane);
  PrivacySettingsPane pane() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void refresh();

  TranslationSessionStore& session_;
  HasPane hasPane_;
  platform::DesktopAppearance& appearance_;
};

// The read-only capsule in place of a console setting while a session runs or starts; spoken as
// one element: its title, then its value and the lock note.
class LockedConsoleSummary : public QWidget {
  Q_OBJECT

 public:
  static constexpr double kHeight = 32;
  static constexpr double kSidePadding = 8;
  static constexpr double kOpacity = 0.7;

  LockedConsoleSummary(const QString& title, platform::DesktopAppearance& appearance,
                       QWidget* parent = nullptr);

  void setContent(const QString& value, const QString& symbolName,
                  std::optional<QString> spokenValue = std::nullopt);
  const QString& value() const { return value_; }
  const QString& symbolName() const { return symbolName_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString value_;
  QString symbolName_;
  platform::DesktopAppearance& appearance_;
};

}  // namespace orvane
