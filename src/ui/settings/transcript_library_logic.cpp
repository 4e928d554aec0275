/*
 * Decides what the saved-transcript library shows: symbols, copied text, selection, layout by
 * width and the notice after an action. These decisions are pure functions of their arguments, and
 * isTwoPart is the shared test behind both the row symbol and the headings in copied text.
 * CopyFeedback is the one part with state: it switches a flag on at each copy and lets a scheduled
 * callback switch it off.
 */
#include "ui/settings/transcript_library_logic.h"

#include <algorithm>

#include "model/text/ui_text_library.h"

namespace orvane {
namespace transcript_library {

namespace {

QString trimmedText(const QString& text) { return text.trimmed(); }

}  // namespace

// Presence counts, not content: a text without a file, or a file without a text, is still a
// one-part transcript.
bool isTwoPart(const SavedTranscript& transcript) {
  return transcript.translatedText.has_value() && transcript.translationFileName.has_value();
}

bool hasDraftText(const QString& source, const QString& translation) {
  // Stops at the first visible character: it runs on every key of a draft of any size.
  const auto visible = [](const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return !c.isSpace(); });
  };
  return visible(source) || visible(translation);
}

QString copyText(const std::optional<SavedTranscript>& selected, const QString& source,
                 const QString& translation) {
  const QString original = trimmedText(source);
  const QString translated = trimmedText(translation);
  // The translation that counts here is the draft passed in, not the saved one. When it is blank
  // the original goes out alone, without headings.
  if (selected && isTwoPart(*selected) && !translated.isEmpty()) {
    return UIText::libraryOriginalHeading() + QLatin1Char('\n') + original +
           QStringLiteral("\n\n") + UIText::libraryTranslationHeading() + QLatin1Char('\n') +
           translated;
  }
  return original;
}

std::optional<QString> selectionToRestore(const QList<SavedTranscript>& listed,
                                          const std::optional<QString>& selectedId) {
  if (selectedId && std::any_of(listed.cbegin(), listed.cend(),
                                [&](const SavedTranscript& e) { return e.id == *selectedId; })) {
    // Nothing to change: the caller gets the same nullopt as for an empty list.
    return std::nullopt;
  }
  if (listed.isEmpty()) return std::nullopt;
  // The first is the newest only if the caller lists the newest first; nothing is sorted here.
  return listed.first().id;
}

bool editorsSideBySide(int detailWidth) { return detailWidth >= kSideBySideWidth; }

bool toolbarIsWide(int width) { return width >= kWideToolbarWidth; }

QString rowSymbolName(const SavedTranscript& transcript, bool isSelected) {
  if (isTwoPart(transcript)) return QStringLiteral("doc.on.doc.fill");
  return isSelected ? QStringLiteral("doc.text.fill") : QStringLiteral("doc.text");
}

Notice saveNotice(bool saved, const std::optional<QString>& failure) {
  // Success is tested first, so a failure passed along with it is not shown.
  if (saved) return {UIText::libraryEditsSaved()};
  if (failure) return {*failure, true};
  return {UIText::libraryNothingToSave(), true};
}

std::optional<Notice> openFolderNotice(bool opened, const QString& folder,
                                       const std::optional<QString>& failure) {
  if (opened) return std::nullopt;
  if (failure) return Notice{*failure, true};
  // Only this case fills copyablePath; a reported failure offers no path.
  return Notice{UIText::libraryNoFileManager(folder), true, folder};
}

}  // namespace transcript_library

CopyFeedback::CopyFeedback(Scheduler& scheduler, QObject* parent)
    : QObject(parent), scheduler_(scheduler) {}

void CopyFeedback::show() {
  // Each call takes a new number, and a callback acts only if its number is still the latest. With
  // copies at 0 and 0.5 s, the callback due at 0.9 s finds 2 where it holds 1 and does nothing;
  // the one at 1.4 s hides.
  const int token = ++token_;
  setVisible(true);
  hide_ = scheduler_.after(kVisibleFor, [this, token] {
    if (token_ == token) setVisible(false);
  });
}

void CopyFeedback::setVisible(bool visible) {
  // A repeated copy while visible emits no signal. The flag is set before the signal, so a slot
  // that reads isVisible() gets the new value.
  if (isVisible_ == visible) return;
  isVisible_ = visible;
  emit isVisibleChanged();
}

}  // namespace orvane
