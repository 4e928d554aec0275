#pragma once

// A briefing's minutes as a document: a flat list of typed blocks, rendered as Markdown or as
// styled text printed to an A4 PDF. The fixed texts are Chinese with some Japanese headings in
// every interface language; a Traditional Chinese interface gets the marked ones converted.

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <expected>
#include <memory>

#include "briefing/briefing_minutes.h"
#include "briefing/briefing_record.h"
#include "foundation/files.h"

class QTextDocument;

namespace orvane::BriefingDocument {

struct Block {
  enum class Kind { title, meta, heading, paragraph, bullet, quote, bar, timeline, link };
  Kind kind = Kind::paragraph;
  QString text;         // the text; the label of a bar; the title of a link
  double fraction = 0;  // bar: 0 to 1
  QStringList steps;    // timeline
  QString url;          // link
  QString note;         // link

  bool operator==(const Block&) const = default;
};

// The blocks of the record's minutes; dates in `locale` and the local time zone.
QList<Block> blocks(const BriefingRecord& record, const BriefingMinutes& minutes,
                    const QLocale& locale);

QString markdown(const BriefingRecord& record, const BriefingMinutes& minutes);

// "<company>_説明会_<first start as a UTC date>.<extension>", with "/" and ":" made full-width.
QString fileName(const BriefingRecord& record, const QString& extension);

// `width` cells: the filled share "█", the rest "░".
QString barText(int width, double fraction);

// The styled text of the PDF. Main thread.
std::unique_ptr<QTextDocument> styledText(const QList<Block>& blocks);

// Prints the styled text on A4 pages with 52 pt margins into `path`, replaced in one step; on any
// failure nothing is left there. Main thread.
std::expected<void, files::FileError> writePdf(const BriefingRecord& record,
                                               const BriefingMinutes& minutes, const QString& path);

}  // namespace orvane::BriefingDocument
