// Proposes rows of the Traditional Chinese phrase table for the Simplified Chinese pieces of the
// source code that the table does not hold yet, converted by OpenCC ("s2twp": Taiwan usage) with
// the table's reviewed words kept in their reviewed form. A person reviews the proposals;
// `--write` appends them to the table. A row edited by hand carries a third field "reviewed",
// which the table check then accepts against OpenCC.

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <cstdio>

#include "han_literals.h"
#include "opencc_converter.h"
#include "simplified_pieces.h"

using namespace orvane;
using namespace orvane::zh_hant_tool;

namespace {

void printError(const QString& message) {
  std::fprintf(stderr, "zh_hant_table: %s\n", qUtf8Printable(message));
}

int usage() {
  std::fprintf(stderr,
               "usage: zh_hant_table [--source DIR] [--table FILE] [--write]\n"
               "  --source DIR  source tree to scan (default: the project's src/)\n"
               "  --table FILE  phrase table (default: src/model/text/zh_hant_table.tsv)\n"
               "  --write       append the proposed rows to the table\n"
               "Proposed rows go to standard output in the table's format.\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QString source = QStringLiteral(ORVANE_SOURCE_DIR "/src");
  QString tablePath = QStringLiteral(ORVANE_SOURCE_DIR "/src/model/text/zh_hant_table.tsv");
  bool write = false;
  const QStringList args = app.arguments();
  for (qsizetype i = 1; i < args.size(); ++i) {
    if (args[i] == u"--write") {
      write = true;
    } else if (args[i] == u"--source" && i + 1 < args.size()) {
      source = args[++i];
    } else if (args[i] == u"--table" && i + 1 < args.size()) {
      tablePath = args[++i];
    } else {
      return usage();
    }
  }

  QFile tableFile(tablePath);
  if (!tableFile.open(QIODevice::ReadOnly)) {
    printError(QStringLiteral("cannot read %1: %2").arg(tablePath, tableFile.errorString()));
    return 1;
  }
  const QByteArray tableBytes = tableFile.readAll();
  tableFile.close();
  const ZhHantTable table = parseZhHantTable(tableBytes);
  if (!table.errors.isEmpty()) {
    for (const QString& error : table.errors) printError(tablePath + u':' + error);
    return 1;  // never append to a table we could not read completely
  }

  auto s2twp = OpenccConverter::open("s2twp.json");
  auto s2t = OpenccConverter::open("s2t.json");
  auto t2s = OpenccConverter::open("t2s.json");
  for (const auto* converter : {&s2twp, &s2t, &t2s}) {
    if (!*converter) {
      printError(converter->error());
      return 1;
    }
  }
  const auto literals = hanLiteralsInTree(source);
  if (!literals) {
    printError(literals.error());
    return 1;
  }
  const SimplifiedPieceFilter filter(*s2t, *t2s);
  const std::vector<SourceLiteral> pieces = filter.pieces(*literals);
  const std::vector<ZhHantRow> rows = proposedRows(pieces, table, *s2twp);

  QHash<QString, const SourceLiteral*> where;
  for (const SourceLiteral& piece : pieces) where.insert(piece.text, &piece);
  QByteArray appended;
  for (const ZhHantRow& row : rows) {
    const SourceLiteral* piece = where.value(row.simplified);
    std::fprintf(stderr, "%s:%d\n", qUtf8Printable(piece->file), piece->line);
    const QByteArray line = formatZhHantRow(row) + '\n';
    std::fputs(line.constData(), stdout);
    appended += line;
  }
  std::fprintf(stderr, "%zu Simplified pieces, %zu table rows, %zu proposed\n", pieces.size(),
               table.rows.size(), rows.size());

  if (write && !rows.empty()) {
    QSaveFile out(tablePath);
    QByteArray content = tableBytes;
    if (!content.isEmpty() && !content.endsWith('\n')) content += '\n';
    content += appended;
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit()) {
      printError(QStringLiteral("cannot write %1: %2").arg(tablePath, out.errorString()));
      return 1;
    }
    std::fprintf(stderr, "appended %zu rows to %s\n", rows.size(), qUtf8Printable(tablePath));
  }
  return 0;
}
