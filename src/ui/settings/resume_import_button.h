#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <expected>
#include <functional>
#include <optional>

#include "interview/records/resume_text_extractor.h"
#include "platform/desktop/desktop_appearance.h"

class QLabel;
class QProgressBar;

namespace orvane {

class WorkbenchCapsuleButton;

namespace platform {
class FileChooser;
}

// What the résumé button shows and does between the chooser's answer and the extractor's:
// idle, or reading (a second read refused), with the message of the last failed read until the
// next read starts. A cancelled or failing chooser changes nothing.
class ResumeImportState {
 public:
  bool isBusy() const { return isBusy_; }
  const std::optional<QString>& error() const { return error_; }

  // A file was chosen: reading starts and an earlier error goes; false while a read runs.
  bool begin();
  // The extractor answered: the text on success (and no message), else none and the error in
  // the extractor's own words or the general read failure.
  std::optional<QString> finish(const std::expected<QString, ResumeExtractionFailure>& result);

 private:
  bool isBusy_ = false;
  std::optional<QString> error_;
};

// A capsule that picks one résumé file, reads its text on this computer and hands the text with
// the file's name to its owner; it stores nothing itself. "Reading…" with a spinner while the
// read runs, a failure in red under it. Shared by the profile page and the onboarding.
class ResumeImportButton : public QWidget {
  Q_OBJECT

 public:
  using Extraction = std::expected<QString, ResumeExtractionFailure>;
  // Reads the file at a path; the answer comes on the main thread.
  using Extract = std::function<QCoro::Task<Extraction>(QString path)>;
  // The text and the file's name with its extension.
  using OnText = std::function<void(const QString& text, const QString& fileName)>;

  ResumeImportButton(const QString& title, bool prominent, OnText onText,
                     platform::FileChooser& chooser, Extract extract,
                     platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  const ResumeImportState& state() const { return state_; }
  WorkbenchCapsuleButton& button() const { return *button_; }
  QLabel& errorLabel() const { return *error_; }

  // Reads `path` as if it had been chosen.
  void read(const QString& path);

 private:
  void choose();
  QCoro::Task<void> run(QString path);
  void render();

  QString title_;
  OnText onText_;
  platform::FileChooser& chooser_;
  Extract extract_;
  platform::DesktopAppearance& appearance_;
  ResumeImportState state_;
  WorkbenchCapsuleButton* button_ = nullptr;
  QProgressBar* spinner_ = nullptr;
  QLabel* error_ = nullptr;
};

}  // namespace orvane
