#pragma once

#include <QWidget>
#include <functional>

#include "model/workbench_navigation.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace orvane {

class WorkbenchModel;

// The content of the settings window: the list of the current sections with their titles, the
// shown section's title and subtitle, and the action that replays the guide. The shown section
// follows the work window's model both ways. The sections' pages arrive with the settings views.
class SettingsWindowView final : public QWidget {
  Q_OBJECT

 public:
  // `workbench` must outlive the view.
  SettingsWindowView(WorkbenchModel& workbench, std::function<void()> reviewOnboarding,
                     QWidget* parent = nullptr);

  // The sections in the list, in list order.
  static QList<SettingsSection> listedSections();

  SettingsSection shownSection() const { return shown_; }
  QListWidget& sectionList() const { return *list_; }
  QPushButton& replayGuideButton() const { return *replayGuide_; }
  QString shownTitle() const;
  QString shownSubtitle() const;

 private:
  void showSection(SettingsSection section);

  WorkbenchModel& workbench_;
  std::function<void()> reviewOnboarding_;
  SettingsSection shown_ = SettingsSection::language;
  QListWidget* list_;
  QLabel* title_;
  QLabel* subtitle_;
  QWidget* guideRow_;
  QPushButton* replayGuide_;
};

}  // namespace orvane
