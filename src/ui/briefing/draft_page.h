#pragma once

#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

#include "briefing/briefing_store.h"
#include "briefing/company_interview_draft.h"
#include "ui/design/design_color.h"

namespace orvane {

namespace platform {
class DesktopAppearance;
}
class BriefingPageButton;
class BriefingPageHeader;
class BriefingPageLabel;
class BriefingWorkflow;
class RewriteEffortPicker;

// What the draft page decides. It keeps no copy of the draft: every read goes to the store, so
// a save anywhere (a card here or the draft job) shows at once.
class DraftPageModel : public QObject {
  Q_OBJECT

 public:
  DraftPageModel(BriefingStore::Company company, BriefingStore& store, BriefingWorkflow& workflow,
                 QObject* parent = nullptr);

  const BriefingStore::Company& company() const { return company_; }
  std::optional<CompanyInterviewDraft> draft() const;
  QString title() const;
  // "Generate" while no draft can be read, "generate again" once one can (also without items).
  QString generateTitle() const;
  bool isWorking() const;
  // The draft job's failure; none while it works or has not failed.
  std::optional<QString> failure() const;
  const QString& saveError() const;

  const std::optional<QUuid>& editing() const { return editing_; }
  const QString& editText() const { return editText_; }
  void setEditText(const QString& text) { editText_ = text; }

  // Each re-reads the stored draft first and does nothing when the draft or the item is gone.
  void setStatus(CompanyDraftItem::Status status, const QUuid& id);
  void beginEditing(const CompanyDraftItem& item);
  // The text exactly as typed, also empty.
  void saveEditedText(const QString& text, const QUuid& id);
  // Saves the editor's text, then closes the editor whatever happened.
  void finishEditing(const QUuid& id);
  void cancelEditing();
  void generate();

  static QString badge(CompanyDraftItem::Status status);
  static ColorToken badgeColor(CompanyDraftItem::Status status);
  static QString shownSuggestion(const CompanyDraftItem& item);
  static bool canAdopt(const CompanyDraftItem& item);
  static bool canKeepOriginal(const CompanyDraftItem& item);

 signals:
  // The stored draft, the job's phase or the store's save message changed.
  void changed();
  void editingChanged();

 private:
  BriefingStore::Company company_;
  BriefingStore& store_;
  BriefingWorkflow& workflow_;
  std::optional<QUuid> editing_;
  QString editText_;
};

// A company's tailored interview draft: generate it, then adopt, edit or decline each item.
class DraftPage : public QWidget {
 public:
  DraftPage(BriefingStore::Company company, BriefingStore& store, BriefingWorkflow& workflow,
            std::function<void()> close, const platform::DesktopAppearance& appearance,
            QWidget* parent = nullptr);

  DraftPageModel& model() { return model_; }
  BriefingPageHeader* header() const { return header_; }
  BriefingPageButton* generateButton() const { return generate_; }
  RewriteEffortPicker* effortPicker() const { return picker_; }
  // The cards as shown now, in stored order.
  QList<QWidget*> cards() const;
  // The open editor; null when none.
  QPlainTextEdit* editor() const { return editor_; }

 private:
  void rebuild();
  QWidget* makeCard(const CompanyDraftItem& item, QWidget* parent);

  DraftPageModel model_;
  const platform::DesktopAppearance& appearance_;
  BriefingPageHeader* header_;
  RewriteEffortPicker* picker_;
  BriefingPageButton* generate_;
  QWidget* working_;
  BriefingPageLabel* failure_;
  BriefingPageLabel* saveError_;
  QWidget* cardList_;
  QList<QPointer<QWidget>> cards_;
  bool built_ = false;
  std::optional<CompanyInterviewDraft> shownDraft_;
  std::optional<QUuid> shownEditing_;
  QPointer<QPlainTextEdit> editor_;
};

}  // namespace orvane
