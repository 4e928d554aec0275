#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>
#include <expected>
#include <optional>

#include "foundation/json.h"

namespace orvane {

// One suggested rewrite of the user's interview answer for a company, and what the user made of
// it. Stored strictly: every key but "editedText" required.
struct CompanyDraftItem {
  // Stored by raw value.
  enum class Status { pending, adopted, edited };

  QUuid id;
  QString kind;      // which answer, as the AI names it
  QString original;  // the user's current answer; empty when there is none
  QString suggestion;
  QString reason;
  QString evidence;  // what in the briefing supports it
  Status status = Status::pending;
  std::optional<QString> editedText;

  bool operator==(const CompanyDraftItem&) const = default;

  // What the item stands for now: the original while pending, the suggestion once adopted, the
  // edited text once edited (the suggestion when there is none).
  QString currentText() const;

  // An item of an AI reply, pending with a fresh id; none without a non-empty "suggestion".
  static std::optional<CompanyDraftItem> fromReplyItem(const QJsonObject& object);

  // "editedText" only when present, never as null.
  QJsonObject toJson() const;
  static std::expected<CompanyDraftItem, json::JsonError> fromJson(const QJsonValue& value);
};

QList<CompanyDraftItem::Status> allCompanyDraftItemStatuses();
// "pending", "adopted", "edited".
QString toRaw(CompanyDraftItem::Status status);
std::optional<CompanyDraftItem::Status> companyDraftItemStatusFromRaw(const QString& raw);

}  // namespace orvane
