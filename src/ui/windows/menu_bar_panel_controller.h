#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "platform/desktop/status_item.h"

class QWidget;
class QWindow;

namespace orvane {

class TranslationSessionStore;
class UserDefaults;

// What the tray item shows of the live session.
enum class TrayState { idle, running, paused };
// Paused wins over running, whether or not a session still runs.
TrayState trayState(bool isRunning, bool isPaused);
// The tooltip for a state in the current interface language.
QString trayTitle(TrayState state);
// The dot's colour; none when the dot is hidden.
std::optional<QColor> trayDotColor(TrayState state);

// The saved place and visibility of a status item under the names macOS gives them. No Linux
// tray writes these, so the repair normally finds nothing; it keeps stale values of a shared
// settings file from hiding the item.
struct StatusItemDefaultsRepair {
  static const QStringList& positionKeys();
  static const QStringList& visibilityKeys();
  // Removes positions that are not finite, negative, beyond the widest screen or unplaceable
  // without screens, and visibilities that hide the item. Returns the removed keys.
  static QStringList repair(UserDefaults& defaults, const QList<double>& screenWidths);
};

// The tray item: an icon with the session's state dot painted in and a tooltip naming the
// state. A left click closes the popover and toggles the notch shell; a right click (or a
// Control-click) opens or closes a popover 360 wide and as high as its content (at most 430)
// under the item, or at the pointer when the tray does not say where the item is. Without a
// tray there is no item; the notch shell still works. Main thread only.
class MenuBarPanelController final : public QObject {
  Q_OBJECT

 public:
  static constexpr int kPopoverWidth = 360;
  static constexpr int kPopoverHeight = 430;
  // The icon's size in points and its dot, 2 points from the right and 3 from the top.
  static constexpr int kIconSize = 18;
  static constexpr int kDotSize = 7;

  using PopoverContentFactory = std::function<std::unique_ptr<QWidget>(TranslationSessionStore*)>;

  struct Dependencies {
    UserDefaults& defaults;
    platform::StatusItemFactory makeItem;
    std::function<QList<double>()> screenWidths;
    std::function<void()> toggleShell;
    PopoverContentFactory makePopoverContent;
    // Where the pointer is now, in Qt's global coordinates.
    std::function<QPoint()> pointer = {};
  };

  explicit MenuBarPanelController(Dependencies dependencies, QObject* parent = nullptr);
  ~MenuBarPanelController() override;

  // Binds the store (rebuilding the popover's content when it is another one), creates the item
  // once, shows the store's state and follows it.
  void install(TranslationSessionStore* session);

  platform::StatusItem* statusItem() const { return item_.get(); }
  QWidget* popover() const;
  bool isPopoverShown() const;
  TrayState shownState() const { return shownState_; }
  bool isObservingSession() const { return observing_; }

  // The icon for a state: our image (or the captions symbol) in a neutral tone with the dot.
  static QIcon iconFor(TrayState state);

  void handleClick(const platform::StatusItemClick& click);
  void showPopover();
  void closePopover();
  // Where the popover goes: centred under the item, else at the pointer; kept on `screen`.
  static QPoint popoverOrigin(std::optional<QRect> item, QPoint pointer, QRect screen);
  // The popover's height for content that wants `contentHeight`: that, at most kPopoverHeight;
  // kPopoverHeight when the content says nothing.
  static int popoverHeight(int contentHeight);

 private:
  void installStatusItem();
  void updateStatusItem();
  void observeSession();
  void fitPopover();
  void popoverFocusMoved(QWindow* focus);
  bool eventFilter(QObject* watched, QEvent* event) override;

  Dependencies deps_;
  std::unique_ptr<platform::StatusItem> item_;
  std::unique_ptr<QWidget> popover_;
  QPointer<TranslationSessionStore> session_;
  bool observing_ = false;
  // Whether the popover shown last has had the focus yet.
  bool popoverHadFocus_ = false;
  TrayState shownState_ = TrayState::idle;
  std::vector<QMetaObject::Connection> connections_;
};

}  // namespace orvane
