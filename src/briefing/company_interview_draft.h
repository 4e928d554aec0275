#pragma once

// A company's interview draft: the AI's suggested rewrites of the user's answers after the
// company's briefing, and the user's decision on each. One per company. Values; any thread.

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <expected>
#include <optional>

#include "briefing/company_draft_item.h"
#include "foundation/json.h"

namespace orvane {

struct CompanyInterviewDraft {
  QString company;                // as given when the draft was made
  QList<CompanyDraftItem> items;  // in the AI's order
  QDateTime updatedAt;

  bool operator==(const CompanyInterviewDraft&) const = default;

  QJsonObject toJson() const;
  // Strict: a missing or ill-typed key, or one bad item, fails the whole draft.
  static std::expected<CompanyInterviewDraft, json::JsonError> fromJson(const QJsonValue& value);

  // The draft in an AI rewrite reply, made at `now`: its "items" must be an array of objects only,
  // of which at least one gives an item. None otherwise.
  static std::optional<CompanyInterviewDraft> parseReply(const QString& reply,
                                                         const QString& company,
                                                         const QDateTime& now);

  // One line "【kind】text" per decided item with a text, cut to `limit` characters without a
  // marker.
  QString backgroundDigest(int limit) const;
};

}  // namespace orvane
