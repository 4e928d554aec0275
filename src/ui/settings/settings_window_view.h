#pragma once

#include <QWidget>
#include <functional>
#include <map>

#include "model/workbench_navigation.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace orvane {

class WorkbenchModel;

// The content of the settings window: the list of the current sections with their titles, the
// shown section's title and subtitle, and the action that replays the guide. The shown section
// follows the work window's model both ways. A section with a page factory shows that page under
// its title, made anew each time the section is shown; the other pages arrive with the settings
// views.
class SettingsWindowView final : public QWidget {
  Q_OBJECT

 public:
  // Makes a section's page as a child of `parent`.
  using PageFactory = std::function<QWidget*(QWidget* parent)>;
  using PageFactories = std::map<SettingsSection, PageFactory>;

  // `workbench` must outlive the view.
  SettingsWindowView(WorkbenchModel& workbench, std::function<void()> reviewOnboarding,
                     PageFactories pages = {}, QWidget* parent = nullptr);

  // The sections in the list, in list order.
  static QList<SettingsSection> listedSections();

  SettingsSection shownSection() const { return shown_; }
  QListWidget& sectionList() const { return *list_; }
  QPushButton& replayGuideButton() const { return *replayGuide_; }
  QString shownTitle() const;
  QString shownSubtitle() const;
  // The page of the shown section; null when it has no factory.
  QWidget* shownPage() const { return page_; }

 private:
  void showSection(SettingsSection section);

  WorkbenchModel& workbench_;
  std::function<void()> reviewOnboarding_;
  PageFactories pages_;
  SettingsSection shown_ = SettingsSection::language;
  QListWidget* list_;
  QLabel* title_;
  QLabel* subtitle_;
  QWidget* guideRow_;
  QPushButton* replayGuide_;
  QWidget* pageHost_;
  QWidget* page_ = nullptr;
};

}  // namespace orvane
