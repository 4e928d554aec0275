/*
 * Turns one draft item into JSON and back, and picks the text it stands for. There are two
 * readers: fromReplyItem fills gaps in an AI reply with defaults, while fromJson rejects a stored
 * item at the first key that is missing or of the wrong type. toJson writes what fromJson accepts,
 * and both go through the same table of status texts.
 */
#include "briefing/company_draft_item.h"

#include <array>

#include "briefing/reply_json.h"
#include "briefing/stored_json.h"
#include "foundation/raw_values.h"

namespace orvane {

namespace {

// These texts are in saved drafts. Changing one makes fromJson reject items saved with the old
// text, and with them the whole draft.
constexpr auto kStatusRawValues = std::to_array<RawValue<CompanyDraftItem::Status>>({
    {CompanyDraftItem::Status::pending, u"pending"},
    {CompanyDraftItem::Status::adopted, u"adopted"},
    {CompanyDraftItem::Status::edited, u"edited"},
});

QString key(const char* name) { return QString::fromLatin1(name); }

}  // namespace

QList<CompanyDraftItem::Status> allCompanyDraftItemStatuses() {
  return {CompanyDraftItem::Status::pending, CompanyDraftItem::Status::adopted,
          CompanyDraftItem::Status::edited};
}

QString toRaw(CompanyDraftItem::Status status) { return rawValueOf(kStatusRawValues, status); }

std::optional<CompanyDraftItem::Status> companyDraftItemStatusFromRaw(const QString& raw) {
  return valueOfRaw(kStatusRawValues, raw);
}

// An edited text that is present but empty is returned as empty; only an absent one falls back to
// the suggestion.
QString CompanyDraftItem::currentText() const {
  switch (status) {
    case Status::pending:
      return original;
    case Status::adopted:
      return suggestion;
    case Status::edited:
      return editedText.value_or(suggestion);
  }
  return original;
}

// Status, id and edited text in the reply are not read, so a reply cannot mark its own item as
// decided.
std::optional<CompanyDraftItem> CompanyDraftItem::fromReplyItem(const QJsonObject& object) {
  const QString suggestion = lenientText(object, key("suggestion"));
  // Only a truly empty text is refused; a suggestion of two spaces still makes an item.
  if (suggestion.isEmpty()) return std::nullopt;
  CompanyDraftItem item;
  item.id = QUuid::createUuid();
  item.kind = lenientText(object, key("kind"), QStringLiteral("其他"));
  item.original = lenientText(object, key("original"));
  item.suggestion = suggestion;
  item.reason = lenientText(object, key("reason"));
  item.evidence = lenientText(object, key("evidence"));
  return item;
}

QJsonObject CompanyDraftItem::toJson() const {
  QJsonObject object{{"id", stored_json::uuidText(id)}, {"kind", kind},     {"original", original},
                     {"suggestion", suggestion},        {"reason", reason}, {"evidence", evidence},
                     {"status", toRaw(status)}};
  if (editedText) object.insert(key("editedText"), *editedText);
  return object;
}

std::expected<CompanyDraftItem, json::JsonError> CompanyDraftItem::fromJson(
    const QJsonValue& value) {
  if (!value.isObject()) {
    return std::unexpected(stored_json::wrongType({}, QStringLiteral("object expected")));
  }
  const QJsonObject object = value.toObject();
  CompanyDraftItem item;
  const auto id = stored_json::requireUuid(object, key("id"));
  if (!id) return std::unexpected(id.error());
  item.id = *id;
  // Each pair ties a member to its key. All five must be strings, but they may be empty, as
  // "original" is when the user has no answer yet.
  for (auto [field, name] :
       {std::pair{&item.kind, "kind"}, std::pair{&item.original, "original"},
        std::pair{&item.suggestion, "suggestion"}, std::pair{&item.reason, "reason"},
        std::pair{&item.evidence, "evidence"}}) {
    const auto text = json::requireString(object, key(name));
    if (!text) return std::unexpected(text.error());
    *field = *text;
  }
  const auto status = json::requireString(object, key("status"));
  if (!status) return std::unexpected(status.error());
  const auto parsedStatus = companyDraftItemStatusFromRaw(*status);
  if (!parsedStatus) {
    return std::unexpected(stored_json::wrongType(
        key("status"), QStringLiteral("\"pending\", \"adopted\" or \"edited\" expected")));
  }
  item.status = *parsedStatus;
  const QJsonValue edited = object.value(key("editedText"));
  // A null reads like a missing key, although toJson never writes one.
  if (!edited.isUndefined() && !edited.isNull()) {
    if (!edited.isString()) {
      return std::unexpected(
          stored_json::wrongType(key("editedText"), QStringLiteral("string expected")));
    }
    item.editedText = edited.toString();
  }
  return item;
}

}  // namespace orvane
