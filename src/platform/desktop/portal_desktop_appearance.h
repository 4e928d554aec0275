#pragma once

#include <QColor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QString>
#include <QVariant>
#include <optional>

#include "platform/desktop/desktop_appearance.h"

namespace orvane::platform {

// The desktop portal's Settings keys this back-end follows.
struct PortalSettingKey {
  static constexpr const char* kAppearanceNamespace = "org.freedesktop.appearance";
  static constexpr const char* kColorScheme = "color-scheme";
  static constexpr const char* kInterfaceNamespace = "org.gnome.desktop.interface";
  static constexpr const char* kEnableAnimations = "enable-animations";
};

// The portal's colour-scheme value: 1 is "prefer dark", 2 "prefer light", 0 "no preference";
// anything else (or a value of another type) is no answer.
std::optional<bool> prefersDarkFromColorScheme(const QVariant& value);
// The desktop's enable-animations value: reduce motion exactly when it is the Bool false.
std::optional<bool> reducesMotionFromEnableAnimations(const QVariant& value);
// Without a portal answer: a window colour darker than mid-grey means a dark scheme.
bool paletteLooksDark(const QColor& windowColor);

// The Linux back-end: the desktop portal's Settings interface on the session bus, read at start
// and followed through SettingChanged. Until the portal answers, and when there is no portal,
// the palette decides the scheme and motion stays on.
class PortalDesktopAppearance : public DesktopAppearance {
  Q_OBJECT

 public:
  // `bus` defaults to the session bus; `paletteWindowColor` to the application palette's.
  explicit PortalDesktopAppearance(QDBusConnection bus = QDBusConnection::sessionBus(),
                                   std::optional<QColor> paletteWindowColor = std::nullopt,
                                   QObject* parent = nullptr);

  bool prefersDark() const override { return prefersDark_; }
  bool reducesMotion() const override { return reducesMotion_; }

  // True once the portal answered the colour-scheme read.
  bool hasPortalAnswer() const { return portalAnswered_; }

 private slots:
  void onSettingChanged(const QDBusMessage& message);

 private:
  void readSetting(const char* nameSpace, const char* key);
  void apply(const QString& nameSpace, const QString& key, const QVariant& value);
  void update(bool prefersDark, bool reducesMotion);

  QDBusConnection bus_;
  bool prefersDark_ = false;
  bool reducesMotion_ = false;
  bool portalAnswered_ = false;
};

}  // namespace orvane::platform
