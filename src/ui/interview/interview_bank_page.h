#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <memory>
#include <optional>

#include "interview/bank/interview_bank.h"
#include "platform/desktop/desktop_appearance.h"

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace orvane {

class BackgroundPool;
class Clipboard;
class ReplyAssistStore;
class Scheduler;
class UserDefaults;
class WorkbenchCapsuleButton;
namespace platform {
class FileChooser;
class ReadingService;
class Workspace;
}  // namespace platform

// The prepared answers of one company (or of the general bank): its quick notes and its
// numbered, expandable entries, with the header that makes it the interview company, opens the
// bank folder, starts the custom bank import and chooses another bank folder. It reads the bank
// on the background pool and writes no bank file itself.
class InterviewBankPage : public QWidget {
  Q_OBJECT

 public:
  struct Dependencies {
    ReplyAssistStore* assist = nullptr;  // none: no interview-company control
    UserDefaults& defaults;
    const platform::ReadingService& readings;
    const Scheduler& clock;
    BackgroundPool& pool;
    platform::DesktopAppearance& appearance;
    platform::Workspace* workspace = nullptr;
    platform::FileChooser* fileChooser = nullptr;
    Clipboard* clipboard = nullptr;
  };

  InterviewBankPage(Dependencies dependencies, std::optional<QString> company,
                    QWidget* parent = nullptr);
  ~InterviewBankPage() override;

  const std::optional<QString>& company() const { return company_; }
  // Loads the bank of another company; a load still running for the former one is dropped.
  void setCompany(const std::optional<QString>& company);
  const InterviewBank& bank() const { return bank_; }
  const QSet<qint64>& expandedEntries() const { return expanded_; }
  // Loads done since the page was made.
  int loadCount() const { return loadCount_; }
  // The open custom bank sheet's dialog, none while closed.
  QDialog* customBankSheet() const { return sheet_; }

  void openBankFolder();
  void chooseFolder();
  void openCustomBankSheet();
  void toggleEntry(qint64 id);

 signals:
  void bankLoaded();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void load(bool clearsExpansion);
  void refreshHeader();
  void rebuildBody();
  QWidget* makeNotes(QWidget* parent);
  QWidget* makeEntries(QWidget* parent);
  void saved(const QString& company);

  Dependencies deps_;
  std::optional<QString> company_;
  InterviewBank bank_;
  QSet<qint64> expanded_;
  quint64 generation_ = 0;
  int loadCount_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  QLabel* currentCompany_ = nullptr;
  WorkbenchCapsuleButton* setCompany_ = nullptr;
  QLabel* count_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QVBoxLayout* bodyLayout_ = nullptr;
  QWidget* body_ = nullptr;
  QPointer<QDialog> sheet_;
};

}  // namespace orvane
