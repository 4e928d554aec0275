/*
 * Turns briefing minutes into one-line facts, compares them with the card in the company's bank
 * file and merges the accepted ones into it. facts() feeds plan(), which only reads the disk; the
 * Plan, with the user's choices in isIncluded, then goes to apply(). apply() reads the file again
 * and finds a conflicting line by its exact text, so if that line was edited in between, the new
 * fact goes to the end of the card. Comparisons use normalized text without source tags, so a line
 * merged earlier is recognised the next time.
 */
#include "interview/bank/company_card_merge.h"

#include <QFileInfo>
#include <QSet>

#include "foundation/regex.h"
#include "foundation/scheduler.h"
#include "foundation/text.h"
#include "interview/bank/bank_markdown.h"
#include "interview/bank/bank_text.h"
#include "interview/bank/custom_bank_import.h"
#include "interview/bank/interview_text.h"
#include "model/company_bank_file.h"
#include "model/company_key.h"
#include "model/safe_file_name.h"
#include "model/text/ui_text.h"
#include "model/text/ui_text_storage.h"

namespace orvane {

namespace {

using Field = CompanyCardMerge::Field;
using Failure = CompanyCardMerge::Failure;
using interview_text::trimmedFully;

QString utf8(const char* s) { return QString::fromUtf8(s); }

// Matches the tags that mergedCardLines() writes, up to the first closing bracket, so the longer
// form with the conflict note goes as a whole too. A change to the tag wording there must be made
// here as well.
const Regex& sourceTagPattern() {
  static const Regex pattern(utf8("（(说明会纪要|原速查卡)[^）]*）"));
  return pattern;
}

QString withoutTags(const QString& text) { return sourceTagPattern().replaceAll(text, QString()); }

QString normalizedText(const QString& text) { return interview_text::normalized(text); }

bool isAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Keeps only the letters and numerals of the untagged text, so spaces and punctuation make no
// difference: "総合商社" and " 総合商社。 " give the same key. Text made of symbols alone gives an empty
// key.
QString comparable(const QString& text) {
  QString out;
  for (const char32_t c : text::scalars(normalizedText(withoutTags(text)))) {
    if (interview_text::isLetter(c) || interview_text::isNumeric(c)) {
      out += QString::fromUcs4(&c, 1);
    }
  }
  return out;
}

// Normalizing first lets a full-width digit count, as in "週２日".
bool hasDigit(const QString& text) {
  return text::containsWhere(normalizedText(text), isAsciiDigit);
}

QString lineBody(const QString& line) {
  QString body = interview_bank::cleanAnswerLine(line);
  qsizetype colon = -1;
  for (const QString& mark : {utf8("："), QStringLiteral(":")}) {
    const qsizetype at = body.indexOf(mark);
    // The earlier of the two colon kinds wins: in "A：B:C" the label is A. Text of more than 12
    // graphemes before it is taken for part of the sentence and kept.
    if (at >= 0 && (colon < 0 || at < colon)) colon = at;
  }
  if (colon >= 0 && text::graphemeCount(body.left(colon)) <= 12) body = body.mid(colon + 1);
  return interview_text::trimmed(body);
}

// Names what a number measures: the letters before the first digit, less trailing particles. "従業員数
// 約4,800名" gives "従業員数約" and then "従業員数". Without a digit, or with fewer than two graphemes left,
// there is no label, so a bare "約4,800名" cannot conflict with anything.
std::optional<QString> numberLabel(const QString& body) {
  const QString normal = normalizedText(body);
  QString label;
  bool foundDigit = false;
  for (const char32_t c : text::scalars(normal)) {
    if (isAsciiDigit(c)) {
      foundDigit = true;
      break;
    }
    if (interview_text::isLetter(c)) label += QString::fromUcs4(&c, 1);
  }
  if (!foundDigit) return std::nullopt;
  // Each ending is tried once, in this order. 約 has to come before the particles: "売上は約" loses 約
  // first and は after it, leaving "売上".
  for (const char* ending : {"約", "およそ", "は", "が", "も", "で", "の"}) {
    const QString suffix = utf8(ending);
    if (label.endsWith(suffix)) label.chop(suffix.size());
  }
  if (text::graphemeCount(label) < 2) return std::nullopt;
  return label;
}

// Tags go first because their dates would add digits. The rest run together, so "約5,000名" gives
// "5000" with or without the comma.
QString numberDigits(const QString& text) {
  QString digits;
  for (const QChar c : normalizedText(withoutTags(text))) {
    if (isAsciiDigit(c.unicode())) digits += c;
  }
  return digits;
}

// existingDate is held in UTC; converting to local time decides which day the tag shows.
QString dayText(const QDateTime& date) {
  return date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd"));
}

std::unexpected<Failure> failure(Failure::Kind kind) {
  Failure made;
  made.kind = kind;
  return std::unexpected(std::move(made));
}

// The company names that have a bank file, sorted.
QStringList companyBankNames(const QString& bankFolder) {
  QStringList names;
  const auto entries = files::listDirectory(
      bankFolder + u'/' + QString::fromUtf8(CompanyBankFile::kFolderName), true);
  // A folder that cannot be listed counts as one without bank files, so plan() keeps the name as
  // given.
  if (!entries) return names;
  for (const files::DirEntry& entry : *entries) {
    if (entry.isDirectory || !entry.name.endsWith(QLatin1String(".md"))) continue;
    const QString name = entry.name.chopped(3);
    if (isCompanyFileComponent(name)) names.append(name);
  }
  return names;
}

QStringList mergedCardLines(QStringList lines, const CompanyCardMerge::Plan& plan) {
  // markdown() writes this placeholder again for an empty card, so removing it here does not by
  // itself change the file.
  lines.removeIf([](const QString& line) { return line.contains(utf8("公司信息还没有补充")); });
  const QString source = utf8("说明会纪要 ") + dayText(plan.sourceDate);
  QString original = utf8("原速查卡");
  if (plan.existingDate) original += u' ' + dayText(*plan.existingDate);
  QStringList atEnd;
  for (const CompanyCardMerge::Change& change : plan.changes) {
    if (!change.isIncluded) continue;
    const QString head = utf8("- **") + CompanyCardMerge::cardLabel(change.fact.field) +
                         utf8("**：") + change.fact.text + utf8("（") + source;
    // The whole line must match. Tagging the old line below changes it, so a second change against
    // the same line is not found and goes to the end without the conflict note. A line that
    // already has the tag stays as it is and is found again.
    const qsizetype at = change.conflictsWith ? lines.indexOf(*change.conflictsWith) : -1;
    if (at >= 0) {
      if (!lines[at].contains(utf8("原速查卡"))) {
        lines[at] += utf8("（") + original + utf8("）");
      }
      lines.insert(at + 1, head + utf8("；与上一条不一致，两条都保留）"));
    } else {
      atEnd.append(head + utf8("）"));
    }
  }
  // Blank lines at the end go first, so the new lines follow the last card line directly. With
  // nothing to add, the spacing is left alone and the text can still equal the file's.
  if (!atEnd.isEmpty()) {
    while (!lines.isEmpty() && interview_text::trimmed(lines.last()).isEmpty()) lines.removeLast();
    lines += atEnd;
  }
  return lines;
}

}  // namespace

QString CompanyCardMerge::toRaw(Field field) {
  switch (field) {
    case Field::business:
      return QStringLiteral("business");
    case Field::philosophy:
      return QStringLiteral("philosophy");
    case Field::idealPerson:
      return QStringLiteral("idealPerson");
    case Field::recent:
      return QStringLiteral("recent");
    case Field::numbers:
      return QStringLiteral("numbers");
  }
  return {};
}

// Searches through toRaw(), so both directions share one set of strings. A new Field must also be
// added to this list, or its raw text gives nullopt.
std::optional<Field> CompanyCardMerge::fromRaw(const QString& raw) {
  for (const Field field :
       {Field::business, Field::philosophy, Field::idealPerson, Field::recent, Field::numbers}) {
    if (toRaw(field) == raw) return field;
  }
  return std::nullopt;
}

// A label must stay within the 12 graphemes that lineBody() accepts, or written lines would be
// compared with their label; the longest here, 求める人物像, has 6.
QString CompanyCardMerge::cardLabel(Field field) {
  switch (field) {
    case Field::business:
      return utf8("事業内容");
    case Field::philosophy:
      return utf8("理念・社風");
    case Field::idealPerson:
      return utf8("求める人物像");
    case Field::recent:
      return utf8("最近の動き");
    case Field::numbers:
      return utf8("数字");
  }
  return {};
}

QString CompanyCardMerge::Failure::localizedDescription() const {
  switch (kind) {
    case Kind::unreadableExisting:
      return UIText::bankCardMergeWouldDropContent(kept, original);
    case Kind::invalidCompanyName:
      return UIText::bankInvalidCompanyName();
    case Kind::existingNotText:
      return UIText::bankCardExistingFileUnreadable();
    case Kind::fileSystem:
      return UIText::fileErrorText(fileError);
  }
  return {};
}

QString CompanyCardMerge::lineValue(const QString& line) { return lineBody(line); }

// Gathers the candidates in field order and then removes duplicates in that order, so the first
// field keeps a shared text: a line in both culture and idealPersonWanted becomes a philosophy
// fact.
QList<CompanyCardMerge::Fact> CompanyCardMerge::facts(const Minutes& minutes) {
  QList<std::pair<Field, QString>> candidates;
  for (const QString& line : minutes.business) {
    // Business lines with a digit wait for the numbers loop below, so a line is not offered under
    // both fields.
    if (!hasDigit(line)) candidates.append({Field::business, line});
  }
  for (const QString& line : minutes.culture) candidates.append({Field::philosophy, line});
  for (const QString& line : minutes.idealPersonWanted) {
    candidates.append({Field::idealPerson, line});
  }
  if (minutes.research) {
    for (const Minutes::ResearchItem& item : *minutes.research) {
      if (item.fact.isEmpty()) continue;
      QString line = item.topic.isEmpty() ? item.fact : item.topic + utf8("：") + item.fact;
      if (!item.sourceUrl.isEmpty()) line += utf8("（") + item.sourceUrl + utf8("）");
      candidates.append({Field::recent, line});
    }
  }
  // Work style and training have no field of their own; only their lines with a digit reach the
  // card.
  for (const QStringList* lines : {&minutes.business, &minutes.workStyle, &minutes.training}) {
    for (const QString& line : *lines) {
      if (hasDigit(line)) candidates.append({Field::numbers, line});
    }
  }

  QList<Fact> found;
  QSet<QString> seen;
  for (const auto& [field, line] : candidates) {
    // A card line is one line: a break inside a fact would start a line of its own in the file.
    QString text = trimmedFully(line);
    for (QChar& c : text) {
      if (interview_text::isNewline(c.unicode())) c = u' ';
    }
    // A line that contains 未提及 ("not mentioned") anywhere is dropped, as is one of a single
    // character.
    if (text::graphemeCount(text) < 2 || text.contains(utf8("未提及"))) continue;
    const QString key = comparable(text);
    if (seen.contains(key)) continue;
    seen.insert(key);
    found.append(Fact{field, text});
  }
  return found;
}

CompanyCardMerge::Plan CompanyCardMerge::plan(const Minutes& minutes, const QString& company,
                                              const QDateTime& sourceDate,
                                              const QString& bankFolder) {
  Plan result;
  const QString key = normalizedCompanyKey(company);
  result.company = trimmedFully(company);
  // An existing file with the same key decides the spelling, so "株式会社ミライ " finds ミライ.md instead of
  // starting a second file.
  for (const QString& name : companyBankNames(bankFolder)) {
    if (normalizedCompanyKey(name) == key) {
      result.company = name;
      break;
    }
  }
  result.targetPath = CompanyBankFile::fileFor(bankFolder, result.company).value_or(QString());
  result.sourceDate = sourceDate;

  QStringList cardLines;
  if (!result.targetPath.isEmpty()) {
    const QFileInfo info(result.targetPath);
    result.fileExists = info.exists();
    if (result.fileExists && info.lastModified().isValid()) {
      result.existingDate = info.lastModified().toUTC();
    }
    // A file that cannot be read leaves the card empty and the plan is still made; apply() is the
    // step that refuses it.
    if (const auto text = files::readText(result.targetPath)) {
      cardLines = CustomBankImport::check(*text, result.company).document.notes;
    }
  }

  for (const Fact& fact : facts(minutes)) {
    const QString f = comparable(fact.text);
    // Checked in both directions, so a card line that says more than the fact, or less, counts as
    // the same. Empty lines are left out because every string contains the empty one, which would
    // hide all facts.
    const bool onCard = std::any_of(cardLines.cbegin(), cardLines.cend(), [&](const QString& line) {
      const QString e = comparable(lineBody(line));
      return !e.isEmpty() && (e.contains(f) || f.contains(e));
    });
    if (onCard) continue;
    std::optional<QString> conflict;
    if (hasDigit(fact.text)) {
      const QString factBody = lineBody(fact.text);
      const std::optional<QString> label = numberLabel(factBody);
      const QString digits = numberDigits(fact.text);
      // The first line with the same label but other digits is the conflict: "従業員数 約5,000名" and
      // "従業員数 約4,800名" share 従業員数, and 5000 differs from 4800.
      for (const QString& line : cardLines) {
        const QString body = lineBody(line);
        if (!hasDigit(body)) continue;
        const std::optional<QString> lineLabel = numberLabel(body);
        // lineLabel is tested on its own because two missing labels would compare equal.
        if (lineLabel && lineLabel == label && numberDigits(line) != digits) {
          conflict = line;
          break;
        }
      }
    }
    result.changes.append(Change{QUuid::createUuid(), fact, conflict, true});
  }
  return result;
}

// Checks that can refuse the merge come before the first write, and the backup comes before the
// overwrite, so a refusal or a failed backup leaves the bank file as it was.
std::expected<QString, CompanyCardMerge::Failure> CompanyCardMerge::apply(const Plan& plan,
                                                                          const QString& bankFolder,
                                                                          const Scheduler& clock) {
  if (!CustomBankImport::isValidCompanyName(plan.company)) {
    return failure(Failure::Kind::invalidCompanyName);
  }
  const std::optional<QString> path = CompanyBankFile::fileFor(bankFolder, plan.company);
  if (!path) return failure(Failure::Kind::invalidCompanyName);

  CustomBankDocument document;
  document.company = plan.company;
  std::optional<QByteArray> oldBytes;
  std::optional<QString> oldText;
  // Only a missing file starts empty; one that cannot be read is never replaced.
  if (std::expected<QByteArray, files::FileError> bytes = files::readAll(*path); bytes) {
    // Decoding would replace invalid bytes, and writing the text back would then lose the
    // originals.
    if (!files::isValidUtf8(*bytes)) return failure(Failure::Kind::existingNotText);
    // The backup gets these exact bytes, while oldText has no byte order mark, so a mark alone
    // causes no rewrite.
    oldBytes = *bytes;
    QString text = QString::fromUtf8(*bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    const CustomBankDocument checked = CustomBankImport::check(text, plan.company).document;
    // Counts the entries in the file and again after a round trip through check() and markdown().
    // A drop, say from 2 to 1, means the rewrite would lose content.
    const qsizetype original = interview_bank::parseMarkdown(text, plan.company).entries.size();
    const qsizetype kept =
        interview_bank::parseMarkdown(checked.markdown(), plan.company).entries.size();
    if (kept < original) {
      auto refused = failure(Failure::Kind::unreadableExisting);
      refused.error().kept = kept;
      refused.error().original = original;
      return refused;
    }
    document.notes = checked.notes;
    document.entries = checked.entries;
    document.reverseQuestions = checked.reverseQuestions;
    oldText = std::move(text);
  } else if (bytes.error().kind != files::FileError::Kind::missing) {
    Failure made;
    // The kind is left at its default, fileSystem.
    made.fileError = bytes.error();
    return std::unexpected(std::move(made));
  }

  document.notes = mergedCardLines(document.notes, plan);
  const QString text = document.markdown();
  // Has to come before the backup, or a merge that adds nothing would still leave a backup copy.
  if (oldText && *oldText == text) return *path;

  const auto fileFailure = [](files::FileError error) {
    Failure made;
    made.fileError = std::move(error);
    return std::unexpected(std::move(made));
  };
  if (auto made = files::makeDirectories(QFileInfo(*path).path()); !made) {
    return fileFailure(made.error());
  }
  // A new file has no old bytes and needs no backup.
  if (oldBytes) {
    auto backup =
        CustomBankImport::backupBeforeOverwrite(*oldBytes, plan.company, bankFolder, clock);
    if (!backup) {
      if (backup.error().kind == CustomBankImport::Failure::Kind::invalidCompanyName) {
        return failure(Failure::Kind::invalidCompanyName);
      }
      return fileFailure(backup.error().fileError);
    }
  }
  if (auto written = files::writeAtomic(*path, text.toUtf8()); !written) {
    return fileFailure(written.error());
  }
  return *path;
}

}  // namespace orvane
