/*
 * Holds the personas that shape the assistance: their fixed texts, the speech recognition
 * glossary, the built-in presets, and the library that selects, groups, binds and stores them. The
 * library refers to personas by ID for the selection, the default and the company bindings, and
 * resolves these through profile(), so an ID without a persona reads as absent. Editing methods
 * keep those references in step with the list. Reading JSON is lenient, with fallbacks for single
 * fields, while encode and decode wrap the same conversion in bytes.
 */
#include "interview/persona/assist_profile.h"

#include <QHash>
#include <algorithm>

#include <QSet>
#include "foundation/regex.h"
#include "foundation/text.h"
#include "interview/persona/persona_text_trim.h"
#include "model/company_key.h"
#include "model/text/ui_text_profiles.h"

namespace orvane {

namespace {

// Two-way lookup between an enum and its text by linear search. The order of the rows is also the
// order that all() returns.
template <class E>
struct RawTable {
  QList<std::pair<E, QString>> rows;
  QString raw(E value) const {
    for (const auto& [e, text] : rows) {
      if (e == value) return text;
    }
    // A value without a row gives an empty string, so a new enumerator needs a row or it can't be
    // read back after saving.
    return {};
  }
  std::optional<E> from(const QString& raw) const {
    for (const auto& [e, text] : rows) {
      if (text == raw) return e;
    }
    return std::nullopt;
  }
  QList<E> all() const {
    QList<E> result;
    for (const auto& row : rows) result.append(row.first);
    return result;
  }
};

// These texts are written to JSON as they stand. Changing one makes stored personas fail the
// lookup and fall back to the default in fromJson.
const RawTable<PolitenessLevel>& politenessTable() {
  static const RawTable<PolitenessLevel> table{
      {{PolitenessLevel::teineigo, QStringLiteral("丁寧語（です・ます）")},
       {PolitenessLevel::keigo, QStringLiteral("敬語・謙譲語")},
       {PolitenessLevel::casual, QStringLiteral("カジュアル")}}};
  return table;
}

// The stage text is stored and is also part of what AssistProfile::matches searches.
const RawTable<InterviewStage>& stageTable() {
  static const RawTable<InterviewStage> table{{{InterviewStage::casual, QStringLiteral("休闲面谈")},
                                               {InterviewStage::first, QStringLiteral("一面")},
                                               {InterviewStage::second, QStringLiteral("二面")},
                                               {InterviewStage::final, QStringLiteral("终面")}}};
  return table;
}

const RawTable<AnswerLength>& lengthTable() {
  static const RawTable<AnswerLength> table{
      {{AnswerLength::shortLength, QStringLiteral("简短 20秒")},
       {AnswerLength::standard, QStringLiteral("标准 45秒")},
       {AnswerLength::detailed, QStringLiteral("详细 60秒")}}};
  return table;
}

// Fixed because saved libraries refer to them. With other values, a stored built-in would no
// longer be recognised and restoreBuiltIns would add a second one.
const QUuid kJobInterviewId = QUuid::fromString(u"6A0C0F51-0001-4000-8000-000000000001");
const QUuid kBusinessId = QUuid::fromString(u"6A0C0F51-0002-4000-8000-000000000002");
const QUuid kBilingualId = QUuid::fromString(u"6A0C0F51-0003-4000-8000-000000000003");

// The 36-character form only, either case.
std::optional<QUuid> uuidFrom(const QJsonValue& value) {
  if (!value.isString()) return std::nullopt;
  const QString text = value.toString();
  // Checked before parsing because QUuid::fromString also accepts other spellings, such as the
  // form in braces.
  static const Regex kForm(QStringLiteral(
      "[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}"));
  if (!kForm.matchesWhole(text)) return std::nullopt;
  const QUuid id = QUuid::fromString(text);
  // A failed parse gives the null ID too, so null is accepted just when the text really spells it.
  if (id.isNull() && text != QStringLiteral("00000000-0000-0000-0000-000000000000")) {
    return std::nullopt;
  }
  return id;
}

// All or nothing: one item that is not a string voids the whole list, and the callers here then
// take an empty one.
std::optional<QStringList> stringList(const QJsonObject& object, const char* key) {
  const std::optional<QJsonArray> array = json::optionalArray(object, QString::fromLatin1(key));
  if (!array) return std::nullopt;
  QStringList result;
  for (const QJsonValue& item : *array) {
    if (!item.isString()) return std::nullopt;
    result.append(item.toString());
  }
  return result;
}

QJsonArray jsonArray(const QStringList& items) {
  QJsonArray array;
  for (const QString& item : items) array.append(item);
  return array;
}

// One malformed entry voids the whole glossary, which fromJson then reads as empty.
std::optional<QList<ASRGlossaryEntry>> glossaryFrom(const QJsonObject& object) {
  const std::optional<QJsonArray> array =
      json::optionalArray(object, QStringLiteral("asrGlossary"));
  if (!array) return std::nullopt;
  QList<ASRGlossaryEntry> entries;
  for (const QJsonValue& item : *array) {
    if (!item.isObject()) return std::nullopt;
    const QJsonObject entry = item.toObject();
    const auto term = json::requireString(entry, QStringLiteral("term"));
    const auto misheard = stringList(entry, "misheard");
    if (!term || !misheard) return std::nullopt;
    entries.append({*term, *misheard});
  }
  return entries;
}

// Removes JLPT marks from N1 to N5, with or without brackets and in either width. Each becomes a
// space, not nothing, so its neighbours don't run together: "日语（N2）口语" gives "日语 口语". Splitting
// and joining then leaves single spaces.
QString cleanedLanguageLevel(const QString& stored) {
  static const Regex kLevelMark(QStringLiteral("[（(]?\\s*[NＮ][1-5１-５]\\s*[)）]?"));
  const QString spaced = kLevelMark.replaceAll(stored, QStringLiteral(" "));
  const QStringList pieces = spaced.split(u' ', Qt::SkipEmptyParts);
  return persona_text::trimSpacesAndTabs(pieces.join(u' '));
}

// Orders by Unicode code point. Comparing QStrings directly goes by UTF-16 unit, which puts
// characters beyond U+FFFF before those from U+E000 on. A prefix sorts before the longer text.
int compareScalars(const QString& a, const QString& b) {
  const QList<uint> x = a.toUcs4();
  const QList<uint> y = b.toUcs4();
  const auto [ix, iy] = std::mismatch(x.begin(), x.end(), y.begin(), y.end());
  if (ix == x.end()) return iy == y.end() ? 0 : -1;
  if (iy == y.end()) return 1;
  return *ix < *iy ? -1 : 1;
}

}  // namespace

// Upper case without braces, a form that uuidFrom reads back.
QString uuidText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

QList<PolitenessLevel> allPolitenessLevels() { return politenessTable().all(); }
QList<InterviewStage> allInterviewStages() { return stageTable().all(); }
QList<AnswerLength> allAnswerLengths() { return lengthTable().all(); }
QString toRaw(PolitenessLevel level) { return politenessTable().raw(level); }
QString toRaw(InterviewStage stage) { return stageTable().raw(stage); }
QString toRaw(AnswerLength length) { return lengthTable().raw(length); }
std::optional<PolitenessLevel> politenessLevelFromRaw(const QString& raw) {
  return politenessTable().from(raw);
}
std::optional<InterviewStage> interviewStageFromRaw(const QString& raw) {
  return stageTable().from(raw);
}
std::optional<AnswerLength> answerLengthFromRaw(const QString& raw) {
  return lengthTable().from(raw);
}

QString sentenceHint(AnswerLength length) {
  switch (length) {
    case AnswerLength::shortLength:
      return UIText::shortAnswerSentenceHint();
    case AnswerLength::standard:
      return UIText::standardAnswerSentenceHint();
    case AnswerLength::detailed:
      return UIText::detailedAnswerSentenceHint();
  }
  // Reached just by a value outside the enumerators, such as one made by a cast.
  return UIText::standardAnswerSentenceHint();
}

// --- glossary ----------------------------------------------------------------------------------

QString ASRGlossaryEntry::applyCorrections(const QString& text,
                                           const QList<ASRGlossaryEntry>& entries) {
  struct Correction {
    QString misheard;
    QString term;
  };
  QList<Correction> pairs;
  for (const ASRGlossaryEntry& entry : entries) {
    for (const QString& form : entry.misheard) {
      // An empty form would match without advancing, and the replacement loop below would never
      // end.
      if (!form.isEmpty()) pairs.append({form, entry.term});
    }
  }
  // Longer misheard forms go first, so a short form can't break up a longer one that contains it.
  // Forms of equal length keep the order of the glossary.
  std::stable_sort(pairs.begin(), pairs.end(), [](const Correction& a, const Correction& b) {
    return text::graphemeCount(a.misheard) > text::graphemeCount(b.misheard);
  });

  QString result = text;
  // Each pass works on the previous pass's output, so a shorter form later in the list also sees
  // the terms already put in.
  for (const Correction& pair : pairs) {
    // Where the term already stands, its misheard part is no mistake (ソニー holds ソニ).
    QList<std::pair<qsizetype, qsizetype>> termSpans;
    // With the term ソニー and the form ソニ, "ソニとソニー" has one span, 3 to 6. The match at 0 is
    // replaced, the one at 3 lies inside the span and stays, giving "ソニーとソニー".
    if (!pair.term.isEmpty() && pair.term.contains(pair.misheard)) {
      for (qsizetype at = result.indexOf(pair.term); at >= 0;
           at = result.indexOf(pair.term, at + 1)) {
        termSpans.append({at, at + pair.term.size()});
      }
    }
    QString next;
    // Start of the text not yet copied to next. The pass leaves result itself alone, which keeps
    // the positions in termSpans valid.
    qsizetype from = 0;
    for (qsizetype at = result.indexOf(pair.misheard); at >= 0;
         at = result.indexOf(pair.misheard, at)) {
      const qsizetype end = at + pair.misheard.size();
      const bool insideTerm = std::any_of(termSpans.begin(), termSpans.end(), [&](const auto& s) {
        return s.first <= at && end <= s.second;
      });
      if (insideTerm) {
        // Moves on by one instead of past the term, so a match that starts inside the term but
        // runs beyond its end is still found.
        at += 1;
        continue;
      }
      next += QStringView(result).mid(from, at - from);
      next += pair.term;
      from = end;
      // Goes on behind the replaced text. The inserted term is in next, not in result, so this
      // pass can't match it again.
      at = end;
    }
    next += QStringView(result).mid(from);
    result = next;
  }
  return result;
}

// Lists the company first, then the glossary, one line each. Without any line it returns a fixed
// placeholder, so the prompt never has an empty section here.
QString ASRGlossaryEntry::promptText(const std::optional<QString>& company,
                                     const QList<ASRGlossaryEntry>& entries) {
  QStringList lines;
  if (company) {
    const QString trimmed = persona_text::trimSpaces(*company);
    if (!trimmed.isEmpty()) {
      lines.append(QStringLiteral("- ") + trimmed +
                   QStringLiteral("（今回の応募先。音が近い言葉はこの社名として扱う）"));
    }
  }
  for (const ASRGlossaryEntry& entry : entries) {
    // The company already has its line above; an equal term would name it twice.
    if (company && entry.term == *company) continue;
    if (entry.misheard.isEmpty()) {
      lines.append(QStringLiteral("- ") + entry.term);
    } else {
      lines.append(QStringLiteral("- ") + entry.term + QStringLiteral("（誤認識の例：") +
                   entry.misheard.join(QStringLiteral("、")) + QStringLiteral("）"));
    }
  }
  if (lines.isEmpty()) return QStringLiteral("（无）");
  return lines.join(u'\n');
}

// Writes "term = form, form", or the bare term without forms, which is the syntax parseLine reads.
QString ASRGlossaryEntry::editorText(const QList<ASRGlossaryEntry>& entries) {
  QStringList lines;
  for (const ASRGlossaryEntry& entry : entries) {
    lines.append(entry.misheard.isEmpty() ? entry.term
                                          : entry.term + QStringLiteral(" = ") +
                                                entry.misheard.join(QStringLiteral(", ")));
  }
  return lines.join(u'\n');
}

// Lines that parseLine rejects are dropped without a report, so comments and blank lines don't
// survive a trip through the entries.
QList<ASRGlossaryEntry> ASRGlossaryEntry::parseEditorText(const QString& text) {
  QList<ASRGlossaryEntry> entries;
  for (const QString& line : persona_text::splitLines(text)) {
    if (auto entry = parseLine(line)) entries.append(*entry);
  }
  return entries;
}

// Reads "ソニー = ソニ, ソニイ" as the term ソニー with two misheard forms. Blank lines and lines starting
// with # give no entry.
std::optional<ASRGlossaryEntry> ASRGlossaryEntry::parseLine(const QString& line) {
  const QString trimmed = persona_text::trimSpaces(line);
  if (trimmed.isEmpty() || trimmed.startsWith(u'#')) return std::nullopt;

  const auto isSeparator = [](QChar c) { return c == u'=' || c == u'＝'; };
  // Leading separators are skipped, so "= ソニー = ソニ" still finds its term. A line of separators
  // alone gives no entry.
  qsizetype start = 0;
  while (start < trimmed.size() && isSeparator(trimmed[start])) ++start;
  if (start == trimmed.size()) return std::nullopt;
  qsizetype end = start;
  while (end < trimmed.size() && !isSeparator(trimmed[end])) ++end;
  const QString first = trimmed.mid(start, end - start);
  // Just the separator after the term is cut; later ones belong to the forms.
  const QString rest = end < trimmed.size() ? trimmed.mid(end + 1) : QString();

  ASRGlossaryEntry entry;
  entry.term = persona_text::trimSpaces(first);
  if (entry.term.isEmpty()) return std::nullopt;
  QString piece;
  // Stores the form gathered so far. Empty pieces from doubled commas are dropped, and so is a
  // form equal to the term, which would correct nothing.
  const auto flush = [&] {
    const QString form = persona_text::trimSpaces(piece);
    if (!form.isEmpty() && form != entry.term) entry.misheard.append(form);
    piece.clear();
  };
  for (QChar c : rest) {
    if (c == u',' || c == u'、' || c == u'，') {
      flush();
    } else {
      piece.append(c);
    }
  }
  // The last form has no comma after it and would be lost without this call.
  flush();
  return entry;
}

// --- persona -----------------------------------------------------------------------------------

namespace {

// Fields not passed in, such as identity and background, keep the defaults of AssistProfile.
AssistProfile preset(const QUuid& id, const char* name, const char* languageLevel,
                     PolitenessLevel politeness, InterviewStage stage, AnswerLength length,
                     bool furigana, QStringList guardrails, QStringList tags) {
  AssistProfile profile;
  profile.id = id;
  profile.name = QString::fromUtf8(name);
  profile.languageLevel = QString::fromUtf8(languageLevel);
  profile.politeness = politeness;
  profile.stage = stage;
  profile.answerLength = length;
  profile.furiganaEnabled = furigana;
  profile.guardrails = std::move(guardrails);
  profile.tags = std::move(tags);
  return profile;
}

}  // namespace

// The name and tags double as keys: displayName and displayTag compare stored values with them to
// decide what to show in the interface language.
AssistProfile AssistProfile::jobInterviewPreset() {
  return preset(
      kJobInterviewId, "日本求职面试", "日语 简明口语", PolitenessLevel::teineigo,
      InterviewStage::first, AnswerLength::standard, true,
      {QStringLiteral("不要夸大日语水平"), QStringLiteral("不要编造没做过的经历、数字、资格、获奖"),
       QStringLiteral("不要贬低前公司、学校或其他候选企业"),
       QStringLiteral("不要当场承诺薪资、入社日等条件")},
      {QStringLiteral("総合職"), QStringLiteral("日语")});
}

AssistProfile AssistProfile::businessPreset() {
  return preset(
      kBusinessId, "日企商务/客户沟通", "日语 商务敬语", PolitenessLevel::keigo,
      InterviewStage::first, AnswerLength::shortLength, false,
      {QStringLiteral("不要当场承诺最终价格、工期、合同条件"),
       QStringLiteral("没确认的数字和实绩一律不说，改用「確認してからご連絡いたします」")},
      {QStringLiteral("営業"), QStringLiteral("日语")});
}

AssistProfile AssistProfile::bilingualMeetingPreset() {
  return preset(kBilingualId, "通用双语会议", "日语 简明口语", PolitenessLevel::teineigo,
                InterviewStage::casual, AnswerLength::shortLength, false,
                {QStringLiteral("不要替别人做决定或承诺对方没同意的事")},
                {QStringLiteral("事務・運営"), QStringLiteral("日语")});
}

// This is also the order of the personas in a new library.
QList<AssistProfile> AssistProfile::builtInPresets() {
  return {jobInterviewPreset(), businessPreset(), bilingualMeetingPreset()};
}

// Goes by ID alone, so a built-in stays one after being renamed or edited, while a copy with a new
// ID is none.
bool AssistProfile::isBuiltInId(const QUuid& id) {
  return id == kJobInterviewId || id == kBusinessId || id == kBilingualId;
}

namespace {

std::optional<AssistProfile> seededAs(const QUuid& id) {
  if (id == kJobInterviewId) return AssistProfile::jobInterviewPreset();
  if (id == kBusinessId) return AssistProfile::businessPreset();
  if (id == kBilingualId) return AssistProfile::bilingualMeetingPreset();
  return std::nullopt;
}

}  // namespace

// Shows the interface language's name just as long as the stored name equals the preset's. Once
// the user renames a built-in, the chosen name is shown as it is.
QString AssistProfile::displayName() const {
  const std::optional<AssistProfile> seed = seededAs(id);
  if (!seed || seed->name != name) return name;
  if (id == kJobInterviewId) return UIText::jobInterviewProfileName();
  if (id == kBusinessId) return UIText::businessProfileName();
  // The lookup of the seed has ruled out other IDs, so this can only be the bilingual preset.
  return UIText::bilingualMeetingProfileName();
}

QString AssistProfile::displayTag(const QString& tag) const {
  // The built-ins' tags are the application's words wherever they went: a persona the guide
  // copied from a built-in carries them too.
  const QList<AssistProfile> seeds = builtInPresets();
  const bool seedTag = std::any_of(seeds.cbegin(), seeds.cend(), [&](const AssistProfile& seed) {
    return seed.tags.contains(tag);
  });
  // A tag the user typed is returned unchanged.
  if (!seedTag) return tag;
  return UIText::builtInProfileTag(tag).value_or(tag);
}

// Gets a new random ID, so two blank personas with the same name remain distinct.
AssistProfile AssistProfile::blank(const QString& name) {
  AssistProfile profile;
  profile.id = QUuid::createUuid();
  profile.name = name;
  profile.languageLevel = QString::fromUtf8(kDefaultLanguageLevel);
  return profile;
}

// Trims the tags and drops empty and repeated ones. Repeats are found without regard to case and
// the first spelling is kept: "React", " react" gives "React".
QStringList AssistProfile::normalizedTags(const QStringList& items) {
  QStringList kept;
  QSet<QString> seen;
  for (const QString& item : items) {
    const QString trimmed = item.trimmed();
    if (trimmed.isEmpty()) continue;
    const QString lower = text::lowercased(trimmed);
    if (seen.contains(lower)) continue;
    seen.insert(lower);
    kept.append(trimmed);
  }
  return kept;
}

// Splits the search at white space and 、 and requires every word to occur somewhere in the
// persona, not all in one field. A search without words matches everything.
bool AssistProfile::matches(const QString& search) const {
  QStringList tokens;
  QString token;
  for (char32_t c : text::scalars(text::lowercased(search))) {
    if (text::isWhitespace(c) || c == U'、') {
      if (!token.isEmpty()) tokens.append(token);
      token.clear();
    } else {
      token.append(QString::fromUcs4(&c, 1));
    }
  }
  if (!token.isEmpty()) tokens.append(token);
  if (tokens.isEmpty()) return true;

  // Holds both the stored and the displayed name, and tags in both forms, so a built-in is found
  // by either.
  QStringList parts{name,       displayName(), identity,    persona,
                    background, languageLevel, toRaw(stage)};
  parts += tags;
  for (const QString& tag : tags) parts += displayTag(tag);
  parts += strengths;
  parts += guardrails;
  // The line breaks keep the end of one field from joining the start of the next into a false
  // match.
  const QString haystack = text::lowercased(parts.join(u'\n'));
  // Both sides are already in lower case, so an exact comparison is enough.
  return std::all_of(tokens.begin(), tokens.end(),
                     [&](const QString& t) { return haystack.contains(t, Qt::CaseSensitive); });
}

// The keys must match those in fromJson, which replaces a key it can't find with a default instead
// of reporting it.
QJsonObject AssistProfile::toJson() const {
  QJsonArray glossary;
  for (const ASRGlossaryEntry& entry : asrGlossary) {
    glossary.append(QJsonObject{{QStringLiteral("term"), entry.term},
                                {QStringLiteral("misheard"), jsonArray(entry.misheard)}});
  }
  return QJsonObject{
      {QStringLiteral("id"), uuidText(id)},
      {QStringLiteral("name"), name},
      {QStringLiteral("identity"), identity},
      {QStringLiteral("languageLevel"), languageLevel},
      {QStringLiteral("politeness"), toRaw(politeness)},
      {QStringLiteral("stage"), toRaw(stage)},
      {QStringLiteral("answerLength"), toRaw(answerLength)},
      {QStringLiteral("furiganaEnabled"), furiganaEnabled},
      {QStringLiteral("guardrails"), jsonArray(guardrails)},
      {QStringLiteral("asrGlossary"), glossary},
      {QStringLiteral("persona"), persona},
      {QStringLiteral("strengths"), jsonArray(strengths)},
      {QStringLiteral("tags"), jsonArray(tags)},
      {QStringLiteral("background"), background},
  };
}

// Never fails: a missing or unusable field falls back by itself and leaves the others intact.
AssistProfile AssistProfile::fromJson(const QJsonObject& object) {
  const auto string = [&](const char* key) {
    return json::optionalString(object, QString::fromLatin1(key));
  };
  AssistProfile profile;
  // Without a valid ID the persona gets a new random one, so a stored selection, default or
  // binding can't point to it.
  profile.id = uuidFrom(object.value(QStringLiteral("id"))).value_or(QUuid::createUuid());
  profile.name = string("name").value_or(QStringLiteral("未命名"));
  // Brings this spelling in line with the preset's name; otherwise displayName would take it for a
  // name the user chose.
  profile.name.replace(QStringLiteral("日本求职面试（N2）"), QStringLiteral("日本求职面试"));
  profile.identity = string("identity").value_or(QString());
  // The placeholder earlier versions stored in place of an identity.
  if (profile.identity.startsWith(QStringLiteral("（在这里写你"))) profile.identity.clear();
  // The default passes through the cleaning as well, so both sources end up in the same form.
  profile.languageLevel = cleanedLanguageLevel(
      string("languageLevel").value_or(QString::fromUtf8(kDefaultLanguageLevel)));
  // A missing text becomes an empty one, which no row has, so missing and unknown values both end
  // at the default. Stage and length work the same way.
  profile.politeness = politenessLevelFromRaw(string("politeness").value_or(QString()))
                           .value_or(PolitenessLevel::teineigo);
  profile.stage =
      interviewStageFromRaw(string("stage").value_or(QString())).value_or(InterviewStage::first);
  profile.answerLength = answerLengthFromRaw(string("answerLength").value_or(QString()))
                             .value_or(AnswerLength::standard);
  profile.furiganaEnabled =
      json::optionalBool(object, QStringLiteral("furiganaEnabled")).value_or(false);
  profile.guardrails = stringList(object, "guardrails").value_or(QStringList());
  // Replaces one stored wording by the one the job interview preset uses. Trimming is for the
  // comparison; other lines keep their white space.
  for (QString& line : profile.guardrails) {
    if (line.trimmed() == QStringLiteral("不要说成 N1 或夸大日语水平")) {
      line = QStringLiteral("不要夸大日语水平");
    }
  }
  profile.asrGlossary = glossaryFrom(object).value_or(QList<ASRGlossaryEntry>());
  profile.persona = string("persona").value_or(QString());
  profile.strengths = stringList(object, "strengths").value_or(QStringList());
  // Normalised on reading, so the first tag, which groups() files by, is not blank even if the
  // stored list starts with blanks.
  profile.tags = normalizedTags(stringList(object, "tags").value_or(QStringList()));
  profile.background = string("background").value_or(QString());
  return profile;
}

// --- library -----------------------------------------------------------------------------------

AssistProfileLibrary AssistProfileLibrary::builtInDefault() {
  AssistProfileLibrary library;
  library.profiles = AssistProfile::builtInPresets();
  // No default is set, so defaultProfile() gives nothing until setDefault is called.
  library.selectedID = kJobInterviewId;
  return library;
}

// Returns a copy. Changes to it reach the library only through update().
std::optional<AssistProfile> AssistProfileLibrary::profile(const QUuid& id) const {
  for (const AssistProfile& candidate : profiles) {
    if (candidate.id == id) return candidate;
  }
  return std::nullopt;
}

// Gives a persona in every case: the selected one, else the first, else the job interview preset.
// The preset is not added to the list, so an update() to it would find nothing there.
AssistProfile AssistProfileLibrary::selectedProfile() const {
  if (selectedID) {
    if (auto selected = profile(*selectedID)) return *selected;
  }
  if (!profiles.isEmpty()) return profiles.first();
  return AssistProfile::jobInterviewPreset();
}

std::optional<AssistProfile> AssistProfileLibrary::defaultProfile() const {
  if (!defaultID) return std::nullopt;
  return profile(*defaultID);
}

// bind() stores under the same normalised key, so spellings that normalise alike find the same
// persona.
std::optional<AssistProfile> AssistProfileLibrary::boundProfile(const QString& company) const {
  const auto it = companyBindings.constFind(normalizedCompanyKey(company));
  if (it == companyBindings.constEnd()) return std::nullopt;
  return profile(*it);
}

QList<AssistProfile> AssistProfileLibrary::filteredProfiles(const QString& search) const {
  QList<AssistProfile> result;
  for (const AssistProfile& candidate : profiles) {
    if (candidate.matches(search)) result.append(candidate);
  }
  return result;
}

// Files each matching persona once, under its first tag, with groups in order of first appearance.
// Further tags don't create entries.
QList<AssistProfileLibrary::Group> AssistProfileLibrary::groups(const QString& search) const {
  QList<Group> result;
  // Kept apart so that it comes last, wherever its first persona stands in the list.
  std::optional<Group> untagged;
  for (const AssistProfile& candidate : filteredProfiles(search)) {
    if (candidate.tags.isEmpty()) {
      if (!untagged) untagged = Group{UIText::untaggedProfileGroupTitle(), QString(), {}};
      untagged->profiles.append(candidate);
      continue;
    }
    const QString& tag = candidate.tags.first();
    auto group =
        std::find_if(result.begin(), result.end(), [&](const Group& g) { return g.tag == tag; });
    if (group == result.end()) {
      result.append({tag, tag, {}});
      // Appending may move the list's storage, so the iterator is taken anew.
      group = result.end() - 1;
    }
    // A built-in persona seeded with this tag names the group in the interface language.
    if (group->title == tag) group->title = candidate.displayTag(tag);
    group->profiles.append(candidate);
  }
  if (untagged) result.append(*untagged);
  // Puts the default first inside its own group. The order of the groups stays as it is.
  if (defaultID) {
    for (Group& group : result) {
      const auto it = std::find_if(group.profiles.begin(), group.profiles.end(),
                                   [&](const AssistProfile& p) { return p.id == *defaultID; });
      if (it != group.profiles.end()) {
        // Copied before the erase, which destroys the element the iterator points to.
        AssistProfile moved = *it;
        group.profiles.erase(it);
        group.profiles.prepend(moved);
      }
    }
  }
  return result;
}

// Most used tags first, equal counts by code point, so the result does not depend on the order of
// the personas.
QStringList AssistProfileLibrary::allTags() const {
  QHash<QString, int> counts;
  QStringList order;
  for (const AssistProfile& candidate : profiles) {
    for (const QString& tag : candidate.tags) {
      // Must run before the count is raised, as the missing count is what marks a tag as new.
      if (!counts.contains(tag)) order.append(tag);
      counts[tag] += 1;
    }
  }
  std::stable_sort(order.begin(), order.end(), [&](const QString& a, const QString& b) {
    if (counts[a] != counts[b]) return counts[a] > counts[b];
    return compareScalars(a, b) < 0;
  });
  return order;
}

// Numbers from 2: if "面试" is taken it tries "面试 2", then "面试 3". The loop ends because the list is
// finite. Stored names are compared, not displayed ones.
QString AssistProfileLibrary::uniqueName(const QString& name) const {
  const auto taken = [&](const QString& candidate) {
    return std::any_of(profiles.begin(), profiles.end(),
                       [&](const AssistProfile& p) { return p.name == candidate; });
  };
  if (!taken(name)) return name;
  for (int n = 2;; ++n) {
    const QString candidate = name + u' ' + QString::number(n);
    if (!taken(candidate)) return candidate;
  }
}

void AssistProfileLibrary::select(const QUuid& id) {
  // An unknown ID leaves the present selection alone.
  if (profile(id)) selectedID = id;
}

// Replaces the persona with the same ID in place, keeping its position. Without one nothing
// happens; a new persona goes through add().
void AssistProfileLibrary::update(const AssistProfile& changed) {
  for (AssistProfile& candidate : profiles) {
    if (candidate.id == changed.id) {
      candidate = changed;
      return;
    }
  }
}

// No ID clears the default, while an unknown ID keeps the former one.
void AssistProfileLibrary::setDefault(const std::optional<QUuid>& id) {
  if (!id) {
    defaultID.reset();
  } else if (profile(*id)) {
    defaultID = *id;
  }
}

void AssistProfileLibrary::bind(const QString& company, const std::optional<QUuid>& profileId) {
  const QString key = normalizedCompanyKey(company);
  // A name that normalises to nothing would give all such companies one shared binding.
  if (key.isEmpty()) return;
  // Unlike setDefault, an unknown ID here removes the existing binding, just as no ID does.
  if (!profileId || !profile(*profileId)) {
    companyBindings.remove(key);
  } else {
    companyBindings.insert(key, *profileId);
  }
}

// Appends a persona and selects it. With a template it copies all fields but the ID and the name;
// without one it starts blank.
void AssistProfileLibrary::add(const std::optional<AssistProfile>& templateProfile,
                               const std::optional<QString>& name) {
  AssistProfile added;
  if (templateProfile) {
    added = *templateProfile;
    // The new ID makes the copy independent: changes to it don't touch the template, and
    // isBuiltInId is false for it.
    added.id = QUuid::createUuid();
    added.name = uniqueName(name.value_or(templateProfile->name));
  } else {
    added = AssistProfile::blank(uniqueName(name.value_or(UIText::newProfileName())));
  }
  profiles.append(added);
  selectedID = added.id;
}

void AssistProfileLibrary::duplicate(const QUuid& id) {
  const std::optional<AssistProfile> original = profile(id);
  if (!original) return;
  AssistProfile copy = *original;
  copy.id = QUuid::createUuid();
  // A second copy of "面试" finds "面试 副本" taken and becomes "面试 副本 2".
  copy.name = uniqueName(original->name + QStringLiteral(" 副本"));
  profiles.append(copy);
  selectedID = copy.id;
}

// Removes the persona together with the references to it. The last one can't be removed, so a
// library with personas never becomes empty this way.
void AssistProfileLibrary::remove(const QUuid& id) {
  if (profiles.size() <= 1) return;
  const auto it = std::find_if(profiles.begin(), profiles.end(),
                               [&](const AssistProfile& p) { return p.id == id; });
  if (it == profiles.end()) return;
  // Taken before the erase, which invalidates the iterator.
  const qsizetype position = it - profiles.begin();
  profiles.erase(it);
  if (defaultID == id) defaultID.reset();
  // A company bound to the removed persona loses its binding. Erasing returns the next element, so
  // the loop must not advance a second time.
  for (auto binding = companyBindings.begin(); binding != companyBindings.end();) {
    binding = *binding == id ? companyBindings.erase(binding) : std::next(binding);
  }
  if (selectedID == id) {
    // The next persona has moved into the freed position and is selected. After removing the last
    // of three, position 2 is limited to 1, the new last one.
    selectedID = profiles[std::min(position, profiles.size() - 1)].id;
  }
}

// Appends the presets whose IDs are missing. Built-ins that are still there keep the user's
// changes, and the selection does not move.
void AssistProfileLibrary::restoreBuiltIns() {
  for (const AssistProfile& builtIn : AssistProfile::builtInPresets()) {
    if (!profile(builtIn.id)) profiles.append(builtIn);
  }
}

QJsonObject AssistProfileLibrary::toJson() const {
  QJsonArray list;
  for (const AssistProfile& entry : profiles) list.append(entry.toJson());
  QJsonObject bindings;
  for (auto it = companyBindings.constBegin(); it != companyBindings.constEnd(); ++it) {
    bindings.insert(it.key(), uuidText(it.value()));
  }
  QJsonObject object{{QStringLiteral("profiles"), list},
                     {QStringLiteral("companyBindings"), bindings}};
  // An unset ID is left out instead of being written as null, and fromJson reads the missing key
  // as unset.
  if (selectedID) object.insert(QStringLiteral("selectedID"), uuidText(*selectedID));
  if (defaultID) object.insert(QStringLiteral("defaultID"), uuidText(*defaultID));
  return object;
}

QByteArray AssistProfileLibrary::encode() const {
  // Only strings, booleans and containers: writing cannot fail.
  return json::writePretty(toJson(), {.escapeSlashes = false}).value_or(QByteArray());
}

AssistProfileLibrary AssistProfileLibrary::fromJson(const QJsonObject& object) {
  AssistProfileLibrary library;
  if (const auto list = json::optionalArray(object, QStringLiteral("profiles"))) {
    // One item that is not an object discards the whole list. selectedProfile() then falls back to
    // the job interview preset.
    const bool allObjects =
        std::all_of(list->begin(), list->end(), [](const QJsonValue& v) { return v.isObject(); });
    if (allObjects) {
      for (const QJsonValue& item : *list) {
        library.profiles.append(AssistProfile::fromJson(item.toObject()));
      }
    }
  }
  // Not checked against the profiles here. An ID without a persona is kept and resolved to
  // nothing, or to the fallback, when it is looked up.
  library.selectedID = uuidFrom(object.value(QStringLiteral("selectedID")));
  library.defaultID = uuidFrom(object.value(QStringLiteral("defaultID")));
  if (const auto bindings = json::optionalObject(object, QStringLiteral("companyBindings"))) {
    for (auto it = bindings->constBegin(); it != bindings->constEnd(); ++it) {
      const std::optional<QUuid> id = uuidFrom(it.value());
      if (!id) {
        // One bad ID discards all bindings, including those already read.
        library.companyBindings.clear();
        break;
      }
      // The key is taken as stored and not normalised again, so a saved key that differs from
      // today's normalised form is not found by boundProfile().
      library.companyBindings.insert(it.key(), *id);
    }
  }
  return library;
}

// Reports an error just when the bytes don't parse as a JSON object. An object with unusable
// content still gives a library, at worst an empty one.
std::expected<AssistProfileLibrary, json::JsonError> AssistProfileLibrary::decode(
    const QByteArray& bytes) {
  const auto object = json::parseObject(bytes);
  if (!object) return std::unexpected(object.error());
  return fromJson(*object);
}

}  // namespace orvane
