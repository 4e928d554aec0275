#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <optional>

#include "model/workbench_navigation.h"
#include "ui/settings/settings_pages.h"

class QAbstractButton;
class QLabel;
class QPushButton;

namespace orvane {

class SettingsView;
class WorkbenchModel;

namespace platform {
class DesktopAppearance;
}

// What the settings window shows beyond its pages.
struct SettingsWindowOptions {
  // Makes the settings view (a SettingsView in the application).
  using SettingsViewFactory = std::function<QWidget*(QWidget* parent)>;

  // Makes the settings view; none: a section shows only its handed page.
  SettingsViewFactory settingsView = {};
  // The scheme the window paints in; none: the light values.
  platform::DesktopAppearance* appearance = nullptr;
  std::optional<QString> shortVersion = std::nullopt;
  std::optional<QString> build = std::nullopt;
  // The quit button's action; none: no quit button.
  std::function<void()> requestQuit = {};
  // Presents the saved-transcript library over the window it is handed; none (or no appearance):
  // no library button.
  std::function<void(QWidget* window)> showLibrary = {};
};

// The content of the settings window: a sidebar of the six sections with the library button, the
// quit button and the version at its foot, and a detail column with the page header (title and
// subtitle of the current section) over the page. The shown section follows the work window's model
// both ways; a retired section is folded into the one that took it over. The `layout` and `persona`
// sections show the pages the composition root hands for them in place of the settings view;
// every other section shows the one settings view, which lives while no such page shows.
class SettingsWindowView final : public QWidget {
  Q_OBJECT

 public:
  using PageFactory = SettingsPageFactory;
  using PageFactories = SettingsPageFactories;
  using SettingsViewFactory = SettingsWindowOptions::SettingsViewFactory;

  using Options = SettingsWindowOptions;

  static constexpr int kSidebarWidth = 250;

  // `workbench` must outlive the view.
  SettingsWindowView(WorkbenchModel& workbench, std::function<void()> reviewOnboarding,
                     PageFactories pages = {}, Options options = {}, QWidget* parent = nullptr);

  // The sidebar's sections, in order.
  static QList<SettingsSection> listedSections();

  SettingsSection shownSection() const { return shown_; }
  // The highlighted row's section.
  SettingsSection highlightedRow() const;
  QAbstractButton* rowButton(SettingsSection section) const;
  QString shownTitle() const;
  QString shownSubtitle() const;
  // The page shown under the header: the settings view or a handed page; null when neither.
  QWidget* shownPage() const { return page_; }
  SettingsView* settingsView() const;
  QLabel& versionLabel() const { return *version_; }
  // Replays the guide (the about block's button runs it too).
  void reviewOnboarding() const;
  // Whether the layout or persona editor shows in place of the settings view.
  bool showsEditor() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void showSection(SettingsSection section);
  void applyColors();

  WorkbenchModel& workbench_;
  std::function<void()> reviewOnboarding_;
  PageFactories pages_;
  Options options_;
  SettingsSection shown_ = SettingsSection::language;
  QWidget* sidebar_;
  std::map<SettingsSection, QPushButton*> rows_;
  QLabel* title_;
  QLabel* subtitle_;
  QLabel* version_;
  QWidget* pageHost_;
  QWidget* page_ = nullptr;
  bool pageIsSettingsView_ = false;
};

}  // namespace orvane
