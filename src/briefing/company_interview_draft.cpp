/*
 * Reads and writes a company's whole draft and condenses it to a text. parseReply makes a new
 * draft out of an AI reply, toJson and fromJson carry it to storage and back, and backgroundDigest
 * lists what the user has decided. Item details are left to CompanyDraftItem; the rules for the
 * list as a whole are here.
 */
#include "briefing/company_interview_draft.h"

#include <QJsonArray>
#include <QStringList>

#include "briefing/briefing_text.h"
#include "briefing/reply_json.h"
#include "briefing/stored_json.h"

namespace orvane {

namespace {

QString key(const char* name) { return QString::fromLatin1(name); }

}  // namespace

QJsonObject CompanyInterviewDraft::toJson() const {
  QJsonArray itemArray;
  for (const CompanyDraftItem& item : items) itemArray.append(item.toJson());
  return {
      {"company", company}, {"items", itemArray}, {"updatedAt", stored_json::dateText(updatedAt)}};
}

std::expected<CompanyInterviewDraft, json::JsonError> CompanyInterviewDraft::fromJson(
    const QJsonValue& value) {
  if (!value.isObject()) {
    json::JsonError error;
    error.kind = json::JsonError::Kind::notAnObject;
    return std::unexpected(error);
  }
  const QJsonObject object = value.toObject();
  CompanyInterviewDraft draft;
  const auto company = json::requireString(object, key("company"));
  if (!company) return std::unexpected(company.error());
  draft.company = *company;
  // The first item that cannot be read fails the list, so a draft is never loaded with items
  // silently missing.
  auto items =
      stored_json::requireList<CompanyDraftItem>(object, key("items"), CompanyDraftItem::fromJson);
  if (!items) return std::unexpected(items.error());
  draft.items = std::move(*items);
  const auto updatedAt = stored_json::requireDate(object, key("updatedAt"));
  if (!updatedAt) return std::unexpected(updatedAt.error());
  draft.updatedAt = *updatedAt;
  return draft;
}

std::optional<CompanyInterviewDraft> CompanyInterviewDraft::parseReply(const QString& reply,
                                                                       const QString& company,
                                                                       const QDateTime& now) {
  const auto object = replyJsonObject(reply);
  if (!object) return std::nullopt;
  const QJsonValue items = object->value(key("items"));
  if (!items.isArray()) return std::nullopt;
  // Company and time come from the caller; the reply's own values for them are not looked at.
  CompanyInterviewDraft draft{company, {}, now};
  for (const QJsonValue& element : items.toArray()) {
    if (!element.isObject()) return std::nullopt;  // one stray element rejects the reply
    // An object without a usable suggestion is merely skipped, unlike the stray element above.
    if (auto item = CompanyDraftItem::fromReplyItem(element.toObject())) {
      draft.items.append(std::move(*item));
    }
  }
  if (draft.items.isEmpty()) return std::nullopt;
  return draft;
}

QString CompanyInterviewDraft::backgroundDigest(int limit) const {
  QStringList lines;
  for (const CompanyDraftItem& item : items) {
    if (item.status == CompanyDraftItem::Status::pending) continue;
    const QString text = item.currentText();
    // A user may have edited an answer down to nothing; such an item gets no line.
    if (text.isEmpty()) continue;
    lines.append(u'【' + item.kind + u'】' + text);
  }
  // The limit covers the joined text, brackets and line breaks included, so it can end inside a
  // kind: a limit of 5 turns 【志望动机】建议 into 【志望动机.
  return briefing_text::cutToCharacters(lines.join(u'\n'), limit);
}

}  // namespace orvane
