#include "ui/settings/settings_window_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "model/text/ui_text_settings.h"
#include "ui/design/design_font.h"
#include "ui/windows/workbench_model.h"

namespace orvane {

QList<SettingsSection> SettingsWindowView::listedSections() {
  QList<SettingsSection> sections;
  for (SettingsSection section : allSettingsSections()) {
    if (!isRetired(section)) sections.append(section);
  }
  return sections;
}

SettingsWindowView::SettingsWindowView(WorkbenchModel& workbench,
                                       std::function<void()> reviewOnboarding, PageFactories pages,
                                       QWidget* parent)
    : QWidget(parent),
      workbench_(workbench),
      reviewOnboarding_(std::move(reviewOnboarding)),
      pages_(std::move(pages)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("orvane.settings.sectionList"));
  list_->setFixedWidth(220);
  list_->setFont(DesignFont::body.font());
  list_->setSpacing(2);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setStyleSheet(QStringLiteral(
      "QListWidget { padding: 12px 8px; } QListWidget::item { padding-left: 10px; "
      "border-radius: 6px; } QListWidget::item:selected { background: palette(highlight); "
      "color: palette(highlighted-text); }"));
  for (SettingsSection section : listedSections()) {
    auto* item = new QListWidgetItem(UIText::settingsSectionTitle(section), list_);
    item->setData(Qt::UserRole, static_cast<int>(section));
    item->setSizeHint(QSize(0, 32));
  }
  row->addWidget(list_);

  auto* page = new QWidget(this);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(32, 28, 32, 28);
  column->setSpacing(8);
  title_ = new QLabel(page);
  title_->setFont(DesignFont::title.font());
  subtitle_ = new QLabel(page);
  subtitle_->setFont(DesignFont::body.withWeight(QFont::Normal).font());
  subtitle_->setWordWrap(true);
  column->addWidget(title_);
  column->addWidget(subtitle_);

  guideRow_ = new QWidget(page);
  auto* guide = new QVBoxLayout(guideRow_);
  guide->setContentsMargins(0, 16, 0, 0);
  guide->setSpacing(6);
  replayGuide_ = new QPushButton(UIText::replayGuideText(), guideRow_);
  replayGuide_->setObjectName(QStringLiteral("orvane.settings.replayGuideButton"));
  replayGuide_->setFont(DesignFont::body.font());
  auto* guideHint = new QLabel(UIText::replayGuideHintText(), guideRow_);
  guideHint->setFont(DesignFont::footnote.font());
  guideHint->setWordWrap(true);
  guide->addWidget(replayGuide_, 0, Qt::AlignLeft);
  guide->addWidget(guideHint);
  column->addWidget(guideRow_);
  pageHost_ = new QWidget(page);
  auto* host = new QVBoxLayout(pageHost_);
  host->setContentsMargins(0, 8, 0, 0);
  column->addWidget(pageHost_, 1);
  row->addWidget(page, 1);

  connect(replayGuide_, &QPushButton::clicked, this, [this] {
    if (reviewOnboarding_) reviewOnboarding_();
  });
  connect(list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (!item) return;
    workbench_.setSettingsSection(static_cast<SettingsSection>(item->data(Qt::UserRole).toInt()));
  });
  connect(&workbench_, &WorkbenchModel::settingsSectionChanged, this,
          [this] { showSection(workbench_.settingsSection()); });
  showSection(workbench_.settingsSection());
}

void SettingsWindowView::showSection(SettingsSection section) {
  // A retired section is shown as the one that took it over.
  const SettingsSection shown = currentSection(section);
  const bool changed = shown != shown_ || (!page_ && pages_.contains(shown));
  shown_ = shown;
  if (changed) {
    // A page lives while its section is shown: leaving it drops what it held.
    if (page_) {
      page_->hide();
      page_->deleteLater();
      page_ = nullptr;
    }
    if (const auto factory = pages_.find(shown_); factory != pages_.end() && factory->second) {
      page_ = factory->second(pageHost_);
      if (page_) {
        pageHost_->layout()->addWidget(page_);
        page_->show();
      }
    }
  }
  title_->setText(UIText::settingsSectionTitle(shown_));
  subtitle_->setText(UIText::settingsSectionSubtitle(shown_));
  guideRow_->setVisible(shown_ == currentSection(SettingsSection::general));
  const QSignalBlocker blocker(list_);
  for (int i = 0; i < list_->count(); ++i) {
    if (list_->item(i)->data(Qt::UserRole).toInt() == static_cast<int>(shown_)) {
      list_->setCurrentRow(i);
      break;
    }
  }
}

QString SettingsWindowView::shownTitle() const { return title_->text(); }
QString SettingsWindowView::shownSubtitle() const { return subtitle_->text(); }

}  // namespace orvane
