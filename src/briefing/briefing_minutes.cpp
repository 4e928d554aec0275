/*
 * Turns briefing minutes into JSON and back, reads them out of an AI reply and condenses them into
 * a short text for later prompts. A reply goes through parseReply, which finds the object,
 * rewrites its keys and hands it to fromJson; stored records can enter at fromJson directly. One
 * small reader per nested type builds the values, and a matching encode overload writes them for
 * toJson. The key names stand as literals on both sides, so a renamed key has to change in its
 * reader and its writer together, or stored values read back as defaults.
 */
#include "briefing/briefing_minutes.h"

#include <QJsonArray>
#include <cmath>

#include "briefing/briefing_text.h"
#include "briefing/reply_json.h"
#include "foundation/json.h"

namespace orvane {

namespace {

using Minutes = BriefingMinutes;

// Latin-1 is enough because the JSON keys are plain ASCII. Text with other characters must not go
// through here: each UTF-8 byte would become a character of its own.
QString key(const char* name) { return QString::fromLatin1(name); }

QString text(const QJsonObject& object, const char* name) { return lenientText(object, key(name)); }

// Stricter than the lists of objects: one element that is not a text empties the whole list, so
// ["汽车", 3] reads as no entries instead of one.
QStringList texts(const QJsonObject& object, const char* name) {
  return lenientTextList(object, key(name));
}

// A text that is missing, not a string or empty reads as `fallback`.
QString textOr(const QJsonObject& object, const char* name, const QString& fallback) {
  const QString value = text(object, name);
  return value.isEmpty() ? fallback : value;
}

// A whole number; else a finite number truncated toward zero when that fits 64 bits; else none.
// (A plain cast of 1e300 would be undefined behaviour.)
std::optional<qint64> scoreOf(const QJsonValue& value) {
  // The whole-number reading comes first because a double holds only 53 significant bits.
  // 9223372036854775807 would round up to 2^63 as a double and be turned away by the range check
  // below.
  if (const auto whole = json::integerOf(value)) return whole;
  if (!value.isDouble()) return std::nullopt;
  const double truncated = std::trunc(value.toDouble());
  // The limits are uneven on purpose: -2^63 is a valid qint64 and an exact double, while 2^63 is
  // one too many, so the upper end is excluded. 72.9 becomes 72 and -3.7 becomes -3, but -1e19
  // gives none.
  if (!std::isfinite(truncated) || truncated < -9223372036854775808.0 ||
      truncated >= 9223372036854775808.0) {
    return std::nullopt;
  }
  return static_cast<qint64>(truncated);
}

// These readers fill the struct by position, so the order here must follow the field order in the
// header. Swapped texts would still compile and land in the wrong fields.
Minutes::NameCheck nameCheckOf(const QJsonObject& o) {
  return {text(o, "heard"), text(o, "likely"), text(o, "reason")};
}
Minutes::IdealPerson idealPersonOf(const QJsonObject& o) {
  return {texts(o, "wanted"), texts(o, "fit"), texts(o, "notFit")};
}
Minutes::Step stepOf(const QJsonObject& o) {
  return {text(o, "label"), text(o, "date"), text(o, "note")};
}
Minutes::Selection selectionOf(const QJsonObject& o) {
  return {decodeLossyArray<Minutes::Step>(o, key("steps"), stepOf), texts(o, "notes")};
}
Minutes::Quote quoteOf(const QJsonObject& o) { return {text(o, "quote"), text(o, "use")}; }
Minutes::ReverseQuestion reverseQuestionOf(const QJsonObject& o) {
  return {text(o, "ja"), text(o, "zh"), text(o, "why")};
}
// The fallbacks repeat the header's defaults, because giving a value for a field switches its
// default off. Only an unusable or empty text falls back; an unexpected one such as "maybe" is
// kept.
Minutes::PreparedAnswer preparedAnswerOf(const QJsonObject& o) {
  return {text(o, "question"), textOr(o, "status", QStringLiteral("not_covered")),
          text(o, "answer"), text(o, "quote"), textOr(o, "asked", QStringLiteral("unknown"))};
}
Minutes::MyQuestion myQuestionOf(const QJsonObject& o) {
  return {text(o, "asked"), text(o, "answer"), text(o, "quote")};
}
// A score that cannot be read leaves only the score empty; the reasons and gaps beside it are
// still kept.
Minutes::Fit fitOf(const QJsonObject& o) {
  return {scoreOf(o.value(key("score"))), texts(o, "reasons"), texts(o, "gaps")};
}
Minutes::Card cardOf(const QJsonObject& o) {
  return {text(o, "title"), text(o, "body"), text(o, "tag")};
}
Minutes::ResearchItem researchItemOf(const QJsonObject& o) {
  return {text(o, "topic"), text(o, "fact"), text(o, "sourceUrl"), text(o, "fetched")};
}
Minutes::Research researchOf(const QJsonObject& o) {
  return {decodeLossyArray<Minutes::ResearchItem>(o, key("items"), researchItemOf),
          texts(o, "notFound")};
}

// An object under `name` made into a T; none when it is not an object.
template <class T, class Decode>
std::optional<T> optionalObjectOf(const QJsonObject& o, const char* name, Decode decode) {
  // A missing key gives an undefined value, which is not an object either, so missing, null, text
  // and array all end in none.
  const QJsonValue value = o.value(key(name));
  if (!value.isObject()) return std::nullopt;
  return decode(value.toObject());
}

// The callable is a parameter because a bare overloaded name such as encode cannot be deduced as a
// template argument; callers wrap it in a lambda that picks the overload.
template <class T, class Encode>
QJsonArray arrayOf(const QList<T>& values, Encode encode) {
  QJsonArray array;
  for (const T& value : values) array.append(encode(value));
  return array;
}

// A new encode overload has to stand above encodeAll. Functions in an unnamed namespace are not
// found by argument-dependent lookup, so the template sees only those declared before it.
QJsonObject encode(const Minutes::NameCheck& v) {
  return {{"heard", v.heard}, {"likely", v.likely}, {"reason", v.reason}};
}
QJsonObject encode(const Minutes::IdealPerson& v) {
  return {{"wanted", QJsonArray::fromStringList(v.wanted)},
          {"fit", QJsonArray::fromStringList(v.fit)},
          {"notFit", QJsonArray::fromStringList(v.notFit)}};
}
QJsonObject encode(const Minutes::Step& v) {
  return {{"label", v.label}, {"date", v.date}, {"note", v.note}};
}
QJsonObject encode(const Minutes::Selection& v) {
  return {{"steps", arrayOf(v.steps, [](const auto& s) { return encode(s); })},
          {"notes", QJsonArray::fromStringList(v.notes)}};
}
QJsonObject encode(const Minutes::Quote& v) { return {{"quote", v.quote}, {"use", v.use}}; }
QJsonObject encode(const Minutes::ReverseQuestion& v) {
  return {{"ja", v.ja}, {"zh", v.zh}, {"why", v.why}};
}
QJsonObject encode(const Minutes::PreparedAnswer& v) {
  return {{"question", v.question},
          {"status", v.status},
          {"answer", v.answer},
          {"quote", v.quote},
          {"asked", v.asked}};
}
QJsonObject encode(const Minutes::MyQuestion& v) {
  return {{"asked", v.asked}, {"answer", v.answer}, {"quote", v.quote}};
}
QJsonObject encode(const Minutes::Fit& v) {
  QJsonObject object{{"reasons", QJsonArray::fromStringList(v.reasons)},
                     {"gaps", QJsonArray::fromStringList(v.gaps)}};
  // An unknown score leaves its key out, which reads back as none; writing 0 would turn it into a
  // real score. The value goes in as a 64-bit integer, so large numbers are not rounded.
  if (v.score) object.insert(key("score"), QJsonValue(*v.score));
  return object;
}
QJsonObject encode(const Minutes::Card& v) {
  return {{"title", v.title}, {"body", v.body}, {"tag", v.tag}};
}
QJsonObject encode(const Minutes::ResearchItem& v) {
  return {{"topic", v.topic}, {"fact", v.fact}, {"sourceUrl", v.sourceUrl}, {"fetched", v.fetched}};
}
QJsonObject encode(const Minutes::Research& v) {
  return {{"items", arrayOf(v.items, [](const auto& i) { return encode(i); })},
          {"notFound", QJsonArray::fromStringList(v.notFound)}};
}

template <class T>
QJsonArray encodeAll(const QList<T>& values) {
  return arrayOf(values, [](const T& v) { return encode(v); });
}

// The first `n` items joined with `separator`; empty when there are none.
QString firstJoined(const QStringList& items, qsizetype n, const QString& separator) {
  // mid accepts a count beyond the end, so a list of two asked for three gives both.
  return items.mid(0, n).join(separator);
}

}  // namespace

std::optional<BriefingMinutes> BriefingMinutes::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  BriefingMinutes m;
  m.company = text(o, "company");
  m.position = text(o, "position");
  m.summary = text(o, "summary");
  m.nameCheck = decodeLossyArray<NameCheck>(o, key("nameCheck"), nameCheckOf);
  m.business = texts(o, "business");
  // Here a missing object becomes an empty value, since the field is not optional. fit and
  // research below stay none instead, so that toJson can tell absent from empty.
  m.idealPerson =
      optionalObjectOf<IdealPerson>(o, "idealPerson", idealPersonOf).value_or(IdealPerson{});
  m.training = texts(o, "training");
  m.workStyle = texts(o, "workStyle");
  m.culture = texts(o, "culture");
  m.selection = optionalObjectOf<Selection>(o, "selection", selectionOf).value_or(Selection{});
  m.quotable = decodeLossyArray<Quote>(o, key("quotable"), quoteOf);
  m.reverseQuestions =
      decodeLossyArray<ReverseQuestion>(o, key("reverseQuestions"), reverseQuestionOf);
  m.preparedQuestions =
      decodeLossyArray<PreparedAnswer>(o, key("preparedQuestions"), preparedAnswerOf);
  m.myQuestions = decodeLossyArray<MyQuestion>(o, key("myQuestions"), myQuestionOf);
  m.positionFocus = texts(o, "positionFocus");
  m.fit = optionalObjectOf<Fit>(o, "fit", fitOf);
  m.cards = decodeLossyArray<Card>(o, key("cards"), cardOf);
  m.research = optionalObjectOf<Research>(o, "research", researchOf);
  return m;
}

QJsonObject BriefingMinutes::toJson() const {
  // The order of the entries has no effect on the result, since QJsonObject keeps its keys sorted.
  QJsonObject o{{"company", company},
                {"position", position},
                {"summary", summary},
                {"nameCheck", encodeAll(nameCheck)},
                {"business", QJsonArray::fromStringList(business)},
                {"idealPerson", encode(idealPerson)},
                {"training", QJsonArray::fromStringList(training)},
                {"workStyle", QJsonArray::fromStringList(workStyle)},
                {"culture", QJsonArray::fromStringList(culture)},
                {"selection", encode(selection)},
                {"quotable", encodeAll(quotable)},
                {"reverseQuestions", encodeAll(reverseQuestions)},
                {"preparedQuestions", encodeAll(preparedQuestions)},
                {"myQuestions", encodeAll(myQuestions)},
                {"positionFocus", QJsonArray::fromStringList(positionFocus)},
                {"cards", encodeAll(cards)}};
  // These two keys appear only when there is a value, so none survives a round trip; an empty
  // object would come back as a present but empty fit.
  if (fit) o.insert(key("fit"), encode(*fit));
  if (research) o.insert(key("research"), encode(*research));
  return o;
}

std::optional<BriefingMinutes> BriefingMinutes::parseReply(const QString& reply) {
  const auto object = replyJsonObject(reply);
  if (!object) return std::nullopt;
  // The keys must be rewritten first, because fromJson knows only the field names: an unconverted
  // name_check would be passed over and its list left empty.
  auto minutes = fromJson(withKeysFromSnakeCase(*object));
  if (!minutes) return std::nullopt;
  // A "correction" that changes nothing is noise in a reply; stored records keep what they have.
  minutes->nameCheck.removeIf(
      [](const NameCheck& check) { return check.likely.isEmpty() || check.likely == check.heard; });
  return minutes;
}

// Empty sections leave no line, not even a label. The cut takes from the end, so the order of the
// lines is also their priority: with a tight limit the selection steps go first and the summary
// last.
QString BriefingMinutes::backgroundDigest(int limit) const {
  QStringList lines;
  // The labels hold Chinese and Japanese characters, so they are decoded as UTF-8 and not with
  // key().
  const auto add = [&lines](const char* label, const QString& body) {
    lines.append(QString::fromUtf8(label) + body);
  };
  if (!summary.isEmpty()) add("概要：", summary);
  if (!positionFocus.isEmpty())
    add("职位侧重：", firstJoined(positionFocus, 3, QStringLiteral("；")));
  if (!idealPerson.wanted.isEmpty()) {
    add("求める人物像：", firstJoined(idealPerson.wanted, 5, QStringLiteral("、")));
  }
  if (!idealPerson.fit.isEmpty())
    add("适合的人：", firstJoined(idealPerson.fit, 3, QStringLiteral("；")));
  if (!business.isEmpty()) add("事业：", firstJoined(business, 4, QStringLiteral("；")));
  if (!quotable.isEmpty()) {
    QStringList quotes;
    // Only the remark itself is shown; its `use` is left out.
    for (const Quote& q : quotable.mid(0, 4)) quotes.append(u'「' + q.quote + u'」');
    add("可呼应的原话：", quotes.join(u' '));
  }
  if (!workStyle.isEmpty()) add("働き方：", firstJoined(workStyle, 3, QStringLiteral("；")));
  if (!selection.steps.isEmpty()) {
    QStringList steps;
    // At most six steps are shown, without their notes. A step with neither label nor date still
    // adds an empty text, so its place stays visible as a gap between two arrows.
    for (const Step& step : selection.steps.mid(0, 6)) {
      QStringList parts;
      if (!step.label.isEmpty()) parts.append(step.label);
      if (!step.date.isEmpty()) parts.append(step.date);
      steps.append(parts.join(u' '));
    }
    add("选考：", steps.join(QStringLiteral(" → ")));
  }
  // The limit counts characters as a reader sees them, not UTF-16 units, so a joined emoji is kept
  // or dropped as a whole.
  return briefing_text::cutToCharacters(lines.join(u'\n'), limit);
}

}  // namespace orvane
