#pragma once

// The open missed questions of a company or of the current interview: tick or skip them, have
// the cloud AI draft answers, copy a prompt for the user's own AI, preview the drafts against
// the company's bank file and add them to it. The rules live in MissedQuestionsModel.

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "platform/desktop/desktop_appearance.h"
#include "ui/interview/missed_questions_model.h"

class QVBoxLayout;

namespace orvane {

class FieldFrame;

// What a save would write: the titles added and replaced and the drafts' bank text. Escape
// cancels, Return saves. Window-modal over the panel's window.
class MissedQuestionsPreviewDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kWidth = 560;
  static constexpr int kHeight = 520;
  static constexpr int kListMinimumHeight = 220;

  MissedQuestionsPreviewDialog(MissedQuestionsModel& model, platform::DesktopAppearance& appearance,
                               QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void rebuild();

  MissedQuestionsModel& model_;
  platform::DesktopAppearance& appearance_;
  QWidget* body_ = nullptr;
};

class MissedQuestionsPanel : public QWidget {
  Q_OBJECT

 public:
  using Scope = MissedQuestionsModel::Scope;

  MissedQuestionsPanel(Scope scope, MissedQuestionsModel::Services services,
                       platform::DesktopAppearance& appearance, QWidget* parent = nullptr);
  // Takes an open preview with it: the preview works on this panel's model.
  ~MissedQuestionsPanel() override;

  MissedQuestionsModel& model() const { return *model_; }
  // The preview while it is up.
  MissedQuestionsPreviewDialog* previewDialog() const { return dialog_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void rebuild();
  QWidget* buildRow(const MissedQuestion& question, QWidget* parent);
  QWidget* buildActions(QWidget* parent);
  void followPreview();

  platform::DesktopAppearance& appearance_;
  MissedQuestionsModel* model_;
  QVBoxLayout* outer_;
  FieldFrame* body_ = nullptr;
  QPointer<MissedQuestionsPreviewDialog> dialog_;
};

}  // namespace orvane
