/*
 * Tells whether the desktop prefers dark colours and reduced motion, starting from the palette and
 * then following the desktop portal over D-Bus. The constructor sets a first answer, subscribes to
 * changes and sends two asynchronous reads. Replies and change signals both end in apply(), which
 * picks the setting by namespace and key and converts its value. update() then stores the result
 * and emits changed() if something differs. Values of an unexpected type or range leave the
 * current state alone.
 */
#include "platform/desktop/portal_desktop_appearance.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QPalette>

namespace orvane::platform {
namespace {

constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettingsInterface = "org.freedesktop.portal.Settings";

// Older portals answer Read with the value wrapped in one more variant.
QVariant unwrap(QVariant value) {
  // A loop, not a single step, so a value wrapped any number of times, or not at all, comes out
  // the same.
  while (value.metaType() == QMetaType::fromType<QDBusVariant>()) {
    value = value.value<QDBusVariant>().variant();
  }
  return value;
}

// Guards the conversion to a number: QVariant would also turn the text "1" or the bool true into
// 1, which would then pass for "prefer dark".
bool isUnsignedOrInteger(const QVariant& value) {
  switch (value.metaType().id()) {
    case QMetaType::UInt:
    case QMetaType::Int:
    case QMetaType::UShort:
    case QMetaType::Short:
    case QMetaType::UChar:
    case QMetaType::ULongLong:
    case QMetaType::LongLong:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<bool> prefersDarkFromColorScheme(const QVariant& rawValue) {
  const QVariant value = unwrap(rawValue);
  if (!isUnsignedOrInteger(value)) return std::nullopt;
  switch (value.toLongLong()) {
    case 1:
      return true;
    // No preference counts as an answer of "not dark", so it overrides a dark palette.
    case 0:
    case 2:
      return false;
    default:
      return std::nullopt;
  }
}

std::optional<bool> reducesMotionFromEnableAnimations(const QVariant& rawValue) {
  const QVariant value = unwrap(rawValue);
  // The type must match exactly; an integer 0 gives no answer instead of being read as "animations
  // off".
  if (value.metaType() != QMetaType::fromType<bool>()) return std::nullopt;
  return !value.toBool();
}

// Lightness is the mean of the largest and smallest channel: 0x20 grey gives 32 / 255, about 0.13,
// and is dark. Exactly 0.5 counts as light.
bool paletteLooksDark(const QColor& windowColor) { return windowColor.lightnessF() < 0.5; }

PortalDesktopAppearance::PortalDesktopAppearance(QDBusConnection bus,
                                                 std::optional<QColor> paletteWindowColor,
                                                 QObject* parent)
    : DesktopAppearance(parent), bus_(std::move(bus)) {
  // value_or() evaluates its argument even when a colour was passed, so the palette is asked for
  // only if an application object exists. White, and so a light scheme, is the last resort.
  const QColor window = paletteWindowColor.value_or(
      QGuiApplication::instance() ? QGuiApplication::palette().color(QPalette::Window)
                                  : QColor(Qt::white));
  prefersDark_ = paletteLooksDark(window);
  if (!bus_.isConnected()) return;
  // Subscribed before the reads are sent, so a change made in between is not missed.
  bus_.connect(QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
               QString::fromLatin1(kSettingsInterface), QStringLiteral("SettingChanged"), this,
               SLOT(onSettingChanged(QDBusMessage)));
  readSetting(PortalSettingKey::kAppearanceNamespace, PortalSettingKey::kColorScheme);
  readSetting(PortalSettingKey::kInterfaceNamespace, PortalSettingKey::kEnableAnimations);
}

void PortalDesktopAppearance::readSetting(const char* nameSpace, const char* key) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
      QString::fromLatin1(kSettingsInterface), QStringLiteral("Read"));
  const QString ns = QString::fromLatin1(nameSpace);
  const QString name = QString::fromLatin1(key);
  call << ns << name;
  // The watcher is a child of this object, so a reply that comes after destruction calls nothing.
  // The reply carries just the value, hence the captured namespace and key.
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, ns, name](QDBusPendingCallWatcher* finished) {
            // Deferred because the watcher is still emitting its signal here.
            finished->deleteLater();
            const QDBusPendingReply<QVariant> reply = *finished;
            // No portal, or a portal without the key: the start-up values stay.
            if (reply.isError()) return;
            apply(ns, name, reply.value());
          });
}

void PortalDesktopAppearance::onSettingChanged(const QDBusMessage& message) {
  const QList<QVariant> arguments = message.arguments();
  // The namespace, key and value are indexed below, so a shorter message is dropped.
  if (arguments.size() < 3) return;
  apply(arguments[0].toString(), arguments[1].toString(), arguments[2]);
}

void PortalDesktopAppearance::apply(const QString& nameSpace, const QString& key,
                                    const QVariant& value) {
  if (nameSpace == QLatin1String(PortalSettingKey::kAppearanceNamespace) &&
      key == QLatin1String(PortalSettingKey::kColorScheme)) {
    if (const std::optional<bool> dark = prefersDarkFromColorScheme(value)) {
      // Set before update() so that a listener of changed() already sees it. It is also set when
      // the portal agrees with the palette and no signal follows.
      portalAnswered_ = true;
      update(*dark, reducesMotion_);
    }
  } else if (nameSpace == QLatin1String(PortalSettingKey::kInterfaceNamespace) &&
             key == QLatin1String(PortalSettingKey::kEnableAnimations)) {
    if (const std::optional<bool> reduce = reducesMotionFromEnableAnimations(value)) {
      update(prefersDark_, *reduce);
    }
  }
}

void PortalDesktopAppearance::update(bool prefersDark, bool reducesMotion) {
  // Repeated values emit nothing, and the fields are written before the signal so that listeners
  // read the new state.
  if (prefersDark == prefersDark_ && reducesMotion == reducesMotion_) return;
  prefersDark_ = prefersDark;
  reducesMotion_ = reducesMotion;
  emit changed();
}

}  // namespace orvane::platform
