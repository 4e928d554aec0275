#pragma once

#include <QCheckBox>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

#include "briefing/briefing_minutes.h"
#include "briefing/briefing_record.h"
#include "interview/bank/company_card_merge.h"

namespace orvane {

namespace platform {
class DesktopAppearance;
}
class BriefingPageButton;
class BriefingPageHeader;
class BriefingPageLabel;
class Scheduler;

// What the card merge page decides: the plan, made once, the ticks and the save.
class CardMergePageModel {
 public:
  using Field = CompanyCardMerge::Field;
  using Change = CompanyCardMerge::Change;

  CardMergePageModel(BriefingRecord record, BriefingMinutes minutes, QString root,
                     const Scheduler& clock);

  // What the merge reads of the briefing minutes.
  static CompanyCardMerge::Minutes mergeMinutes(const BriefingMinutes& minutes);
  static QString fieldTitle(Field field);
  // The changes of each field that has any, fields in their fixed order.
  static QList<std::pair<Field, QList<Change>>> sections(const CompanyCardMerge::Plan& plan);

  // Does nothing once there is a plan.
  void preparePlan();
  const std::optional<CompanyCardMerge::Plan>& plan() const { return plan_; }
  const BriefingRecord& record() const { return record_; }
  QString title() const;
  void setIncluded(bool included, const QUuid& id);
  bool canSave() const;
  void save();
  const std::optional<QString>& error() const { return error_; }
  const std::optional<QString>& saved() const { return saved_; }

 private:
  BriefingRecord record_;
  BriefingMinutes minutes_;
  QString root_;
  const Scheduler& clock_;
  std::optional<CompanyCardMerge::Plan> plan_;
  std::optional<QString> error_;
  std::optional<QString> saved_;
};

// Carries one briefing's facts into the company card of the company's bank file.
class CardMergePage : public QWidget {
 public:
  CardMergePage(const BriefingRecord& record, const BriefingMinutes& minutes, QString root,
                const Scheduler& clock, std::function<void()> close,
                const platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  CardMergePageModel& model() { return model_; }
  BriefingPageHeader* header() const { return header_; }
  BriefingPageButton* cancelButton() const { return cancel_; }
  BriefingPageButton* saveButton() const { return save_; }
  // The checkboxes of the rows, in shown order.
  QList<QCheckBox*> checkboxes() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void buildPlan();
  void refresh();

  CardMergePageModel model_;
  const platform::DesktopAppearance& appearance_;
  QWidget* content_;
  BriefingPageHeader* header_;
  BriefingPageLabel* target_;
  BriefingPageLabel* backup_;
  QWidget* list_;
  BriefingPageLabel* everything_;
  BriefingPageLabel* error_;
  BriefingPageLabel* saved_;
  BriefingPageButton* cancel_;
  BriefingPageButton* save_;
};

}  // namespace orvane
