/*
 * Funnels Qt's screen signals into one, for the screens present at construction and those added
 * later. Without a QGuiApplication nothing is connected and the notifier stays silent.
 */
#include "platform/desktop/screen_change_notifier.h"

#include <QGuiApplication>
#include <QScreen>

namespace orvane::platform {

ScreenChangeNotifier::ScreenChangeNotifier(QObject* parent) : QObject(parent) {
  auto* app = qGuiApp;
  if (!app) return;
  for (QScreen* screen : QGuiApplication::screens()) follow(screen);
  connect(app, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
    // The loop above reached only the screens present at construction; without this, a new
    // screen's later changes would go unseen.
    follow(screen);
    emit screenParametersChanged();
  });
  connect(app, &QGuiApplication::screenRemoved, this,
          &ScreenChangeNotifier::screenParametersChanged);
  connect(app, &QGuiApplication::primaryScreenChanged, this,
          &ScreenChangeNotifier::screenParametersChanged);
}

void ScreenChangeNotifier::follow(QScreen* screen) {
  // Each signal is forwarded on its own, so a change that makes Qt emit both is announced twice.
  connect(screen, &QScreen::geometryChanged, this, &ScreenChangeNotifier::screenParametersChanged);
  connect(screen, &QScreen::availableGeometryChanged, this,
          &ScreenChangeNotifier::screenParametersChanged);
}

}  // namespace orvane::platform
