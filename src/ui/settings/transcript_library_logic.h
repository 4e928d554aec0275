#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

#include "foundation/scheduler.h"
#include "model/saved_transcript.h"

namespace orvane {

// What the saved-transcript library decides, apart from its widgets.
namespace transcript_library {

// The library wants at least this width; the wide toolbar at least `kWideToolbarWidth`.
inline constexpr int kMinimumWidth = 820;
inline constexpr int kMinimumHeight = 520;
inline constexpr int kWideToolbarWidth = 700;
// Two editors stand side by side from this detail width; below it they stack.
inline constexpr int kSideBySideWidth = 620;
inline constexpr int kListWidth = 260;
inline constexpr int kRowMinimumHeight = 56;

// Has a translation text and a translation file.
bool isTwoPart(const SavedTranscript& transcript);
// Either draft holds something other than white space.
bool hasDraftText(const QString& source, const QString& translation);
// The trimmed original, with both parts under their headings for a two-part transcript whose
// translation is not blank; empty when there is nothing to copy.
QString copyText(const std::optional<SavedTranscript>& selected, const QString& source,
                 const QString& translation);
// The transcript to select when the library appears or its count changes: the newest when the
// selection is not listed; none when the selection stands or the list is empty.
std::optional<QString> selectionToRestore(const QList<SavedTranscript>& listed,
                                          const std::optional<QString>& selectedId);
bool editorsSideBySide(int detailWidth);
bool toolbarIsWide(int width);
// The row's symbol: "doc.on.doc.fill" for a two-part transcript, else "doc.text.fill" when
// selected and "doc.text" when not.
QString rowSymbolName(const SavedTranscript& transcript, bool isSelected);

// The notice line under the header: what the last action did, so that no button is silent.
struct Notice {
  QString text;
  bool isError = false;
  // A folder no file manager could show: the line offers to copy its path.
  std::optional<QString> copyablePath = std::nullopt;
  bool operator==(const Notice&) const = default;
};
// After Save Edits: saved, the store's failure (set by the save), or an empty original.
Notice saveNotice(bool saved, const std::optional<QString>& failure);
// After Open Save Folder: nothing when the folder opened, else why not.
std::optional<Notice> openFolderNotice(bool opened, const QString& folder,
                                       const std::optional<QString>& failure);

}  // namespace transcript_library

// The copy button's "Copied" state: shown at each copy and hidden 0.9 s after the latest one.
class CopyFeedback : public QObject {
  Q_OBJECT

 public:
  static constexpr Duration kVisibleFor = std::chrono::milliseconds(900);

  explicit CopyFeedback(Scheduler& scheduler, QObject* parent = nullptr);

  bool isVisible() const { return isVisible_; }
  int token() const { return token_; }
  void show();

 signals:
  void isVisibleChanged();

 private:
  void setVisible(bool visible);

  Scheduler& scheduler_;
  bool isVisible_ = false;
  int token_ = 0;
  TimerHandle hide_;
};

}  // namespace orvane
