#pragma once

#include <QList>
#include <QStringView>
#include <QTextEdit>
#include <functional>

#include "ui/briefing/briefing_record_page.h"

namespace orvane {

namespace platform {
class DesktopAppearance;
}
class BriefingPageHeader;

// What the transcript page shows of a record.
struct TranscriptPageModel {
  // The company with the page's name, converted as a whole under Traditional Chinese.
  static QString title(const BriefingRecord& record);
  // Never converted.
  static QString text(const BriefingRecord& record) { return record.fullTranscript(); }

  // The texts that make up `text` in order, without copying them: each segment's trimmed text,
  // the empty ones left out; `segments` are in start order. Joined by a blank line they are it.
  static QList<QStringView> parts(const QList<BriefingSegment>& segments);

  // UTF-16 units the page lays out at a time.
  static constexpr qsizetype kChunkLength = 4'000;
  // Where the piece of `text` that starts at `from` ends: after the last line break in the second
  // half of the next `length` units, else after `length` units, never inside a surrogate pair.
  static qsizetype chunkEnd(QStringView text, qsizetype from, qsizetype length = kChunkLength);
};

// The whole transcript of one record, read-only and selectable, under a fixed header.
class TranscriptPage : public BriefingRecordPage {
 public:
  TranscriptPage(const BriefingRecord& record, std::function<void()> close,
                 const platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  BriefingPageHeader* header() const { return header_; }
  QTextEdit* transcript() const { return text_; }
  // UTF-16 units of the transcript in the document so far: a long one is filled in as the reader
  // nears its end, so that opening it never lays out the whole text at once.
  qsizetype shownLength() const { return shown_; }
  qsizetype fullLength() const { return total_; }

 protected:
  void recordChanged() override;

 private:
  void applyColors();
  // Adds pieces while less than two screens of text lie below the visible part.
  void fillAhead();
  void appendChunk();

  const platform::DesktopAppearance& appearance_;
  BriefingPageHeader* header_;
  QTextEdit* text_;
  // The record's segments in start order: the parts are views of their texts, never copies, so
  // that a long transcript is held once, by the record, and goes with the page.
  QList<BriefingSegment> segments_;
  QList<QStringView> parts_;
  qsizetype part_ = 0;    // the part being filled in
  qsizetype offset_ = 0;  // units of it in the document
  qsizetype shown_ = 0;   // units in the document, blank lines between parts included
  qsizetype total_ = 0;
};

}  // namespace orvane
