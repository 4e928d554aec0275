/*
 * Checks the two ways a draft is read, leniently from an AI reply and strictly from storage, and
 * the texts taken from it. Both readers are tested by tables of rows, where a row states its input
 * and whether a draft must come out. The stored sample serves as the valid input that rows damage
 * and as the exact output expected of toJson.
 */
#include "briefing/company_interview_draft.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QTimeZone>
#include <functional>

#include "support/qt_printing.h"

namespace orvane {
namespace {

using Status = CompanyDraftItem::Status;

const QDateTime kNow(QDate(2025, 3, 5), QTime(6, 0), QTimeZone::utc());

// Company and time are fixed here and appear in no reply, so finding them in the draft shows they
// came from the arguments.
std::optional<CompanyInterviewDraft> parse(const char* reply) {
  return CompanyInterviewDraft::parseReply(QString::fromUtf8(reply), QStringLiteral("トヨタ"),
                                           kNow);
}

// Lenient about the fields of an item, not about the shape of the list: odd fields get defaults,
// but a non-object element or a list without a single usable item gives no draft.
TEST(CompanyInterviewDraftTest, RepliesReadLeniently) {
  struct Row {
    const char* name;
    const char* reply;
    std::function<void(const CompanyInterviewDraft&)> check;  // null: nothing read
  };
  const Row rows[] = {
      {"two objects, one with an empty suggestion",
       "好的：{\"items\": [{\"kind\": \"自我介绍\", \"suggestion\": \"\"},"
       " {\"kind\": \"志望动机\", \"original\": \"旧\", \"suggestion\": \"新\", \"reason\": \"r\","
       " \"evidence\": \"e\"}]}",
       [](const CompanyInterviewDraft& d) {
         // The text before the brace is passed over, and the first object is dropped for its empty
         // suggestion, which leaves one item of two.
         ASSERT_EQ(d.items.size(), 1);
         const CompanyDraftItem& item = d.items[0];
         EXPECT_EQ(item.kind, QStringLiteral("志望动机"));
         EXPECT_EQ(item.original, QStringLiteral("旧"));
         EXPECT_EQ(item.suggestion, QStringLiteral("新"));
         EXPECT_EQ(item.reason, QStringLiteral("r"));
         EXPECT_EQ(item.evidence, QStringLiteral("e"));
         EXPECT_EQ(d.company, QStringLiteral("トヨタ"));
         EXPECT_EQ(d.updatedAt, kNow);
       }},
      {"an object and a text", "{\"items\": [{\"suggestion\": \"新\"}, \"x\"]}", nullptr},
      {"no items", "{\"other\": []}", nullptr},
      {"empty items", "{\"items\": []}", nullptr},
      {"items not an array", "{\"items\": {\"suggestion\": \"新\"}}", nullptr},
      {"no object", "没有建议", nullptr},
      {"kind missing, empty or a number",
       "{\"items\": [{\"suggestion\": \"a\"}, {\"kind\": \"\", \"suggestion\": \"b\"},"
       " {\"kind\": 3, \"suggestion\": \"c\"}]}",
       [](const CompanyInterviewDraft& d) {
         // The default kind stands in for a missing key and for the number 3; an empty string is a
         // valid text and stays empty.
         ASSERT_EQ(d.items.size(), 3);
         EXPECT_EQ(d.items[0].kind, QStringLiteral("其他"));
         EXPECT_EQ(d.items[1].kind, QString());
         EXPECT_EQ(d.items[2].kind, QStringLiteral("其他"));
       }},
      {"a numeric reason", "{\"items\": [{\"suggestion\": \"a\", \"reason\": 1}]}",
       [](const CompanyInterviewDraft& d) { EXPECT_EQ(d.items[0].reason, QString()); }},
      {"a suggestion of spaces", "{\"items\": [{\"suggestion\": \"  \"}]}",
       [](const CompanyInterviewDraft& d) {
         EXPECT_EQ(d.items[0].suggestion, QStringLiteral("  "));
       }},
      {"status and id in the reply are ignored",
       "{\"items\": [{\"id\": \"6F9619FF-8B86-D011-B42D-00C04FC964FF\", \"status\": \"adopted\","
       " \"editedText\": \"x\", \"suggestion\": \"a\"},"
       " {\"id\": \"6F9619FF-8B86-D011-B42D-00C04FC964FF\", \"suggestion\": \"b\"}]}",
       [](const CompanyInterviewDraft& d) {
         // Both objects carry the same id, so keeping it would give two items with one identity.
         // Each must get a new one instead.
         ASSERT_EQ(d.items.size(), 2);
         for (const CompanyDraftItem& item : d.items) {
           EXPECT_EQ(item.status, Status::pending);
           EXPECT_FALSE(item.editedText);
           EXPECT_FALSE(item.id.isNull());
           EXPECT_NE(item.id,
                     QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF")));
         }
         EXPECT_NE(d.items[0].id, d.items[1].id);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto draft = parse(row.reply);
    // Ties the result to the row: a draft must exist exactly when the row has a check. It is an
    // assert because calling an empty std::function would throw.
    ASSERT_EQ(draft.has_value(), row.check != nullptr);
    if (draft) row.check(*draft);
  }
}

// Original and suggestion differ, so a test can tell from the text alone which of them was chosen.
// Edited text is absent unless given.
CompanyDraftItem item(Status status, const char* kind, std::optional<QString> edited = {}) {
  CompanyDraftItem i;
  i.id = QUuid::createUuid();
  i.kind = QString::fromUtf8(kind);
  i.original = QStringLiteral("原文");
  i.suggestion = QStringLiteral("建议");
  i.status = status;
  i.editedText = std::move(edited);
  return i;
}

TEST(CompanyInterviewDraftTest, CurrentText) {
  EXPECT_EQ(item(Status::pending, "k").currentText(), QStringLiteral("原文"));
  EXPECT_EQ(item(Status::adopted, "k").currentText(), QStringLiteral("建议"));
  EXPECT_EQ(item(Status::edited, "k").currentText(), QStringLiteral("建议"));
  EXPECT_EQ(item(Status::edited, "k", QStringLiteral("自己的")).currentText(),
            QStringLiteral("自己的"));
  // A null QString inside the optional still counts as an edited text, so the result is empty and
  // not the suggestion.
  EXPECT_EQ(item(Status::edited, "k", QString()).currentText(), QString());
  // The status decides, not the presence of an edited text: a pending item ignores it.
  EXPECT_EQ(item(Status::pending, "k", QStringLiteral("自己的")).currentText(),
            QStringLiteral("原文"));
}

// Two kinds of item get no line: a pending one, and a decided one whose current text is empty.
TEST(CompanyInterviewDraftTest, DigestOfDecidedItems) {
  CompanyInterviewDraft draft{QStringLiteral("トヨタ"), {}, kNow};
  draft.items = {item(Status::pending, "自我介绍")};
  EXPECT_EQ(draft.backgroundDigest(100), QString());

  // Of the four items, 自我介绍 is pending and 强项 was edited to an empty text, so two lines remain.
  // With the line break they come to 16 characters, well under the limit of 100.
  draft.items = {item(Status::adopted, "志望动机"), item(Status::pending, "自我介绍"),
                 item(Status::edited, "强项", QString()),
                 item(Status::edited, "弱点", QStringLiteral("自己的"))};
  EXPECT_EQ(draft.backgroundDigest(100), QStringLiteral("【志望动机】建议\n【弱点】自己的"));
  // "【" counts as one character.
  EXPECT_EQ(draft.backgroundDigest(5), QStringLiteral("【志望动机"));
  EXPECT_EQ(draft.backgroundDigest(0), QString());
}

// Spelled the way toJson writes it, with upper-case ids and a UTC time ending in Z, because the
// round trip compares against it. The first item has an edited text and the second has none, which
// covers both forms. Each call returns a new object that a row can alter freely.
QJsonObject storedDraft() {
  return QJsonDocument::fromJson(R"({
    "company": "トヨタ",
    "updatedAt": "2025-03-05T06:00:00Z",
    "items": [
      {"id": "6F9619FF-8B86-D011-B42D-00C04FC964FF", "kind": "志望动机", "original": "",
       "suggestion": "新", "reason": "r", "evidence": "e", "status": "edited",
       "editedText": "自己的"},
      {"id": "1C2D3E4F-5A6B-4C7D-8E9F-0A1B2C3D4E5F", "kind": "自我介绍", "original": "旧",
       "suggestion": "新", "reason": "", "evidence": "", "status": "pending"}
    ]
  })")
      .object();
}

// Each row makes one change to a valid draft, so an unreadable result can be put down to that
// change. Unknown keys and a null edited text are tolerated; the other changes fail the whole
// draft, even when they touch a single item.
TEST(CompanyInterviewDraftTest, StoredDraftsReadStrictly) {
  struct Row {
    const char* name;
    std::function<void(QJsonObject&)> change;
    bool readable;
  };
  // Wraps a change to one item as a change to the draft. Qt's JSON values are copies, so the
  // altered item has to be put back into the array and the array back into the draft, or the
  // change would be lost.
  const auto changeItem = [](int index, std::function<void(QJsonObject&)> change) {
    return [index, change](QJsonObject& draft) {
      QJsonArray items = draft.value(QStringLiteral("items")).toArray();
      QJsonObject changed = items.at(index).toObject();
      change(changed);
      items.replace(index, changed);
      draft.insert(QStringLiteral("items"), items);
    };
  };
  const Row rows[] = {
      {"as written", [](QJsonObject&) {}, true},
      {"a status of another spelling",
       changeItem(1, [](QJsonObject& i) { i.insert(QStringLiteral("status"), "declined"); }),
       false},
      {"null edited text",
       changeItem(0, [](QJsonObject& i) { i.insert(QStringLiteral("editedText"), QJsonValue()); }),
       true},
      {"edited text a number",
       changeItem(0, [](QJsonObject& i) { i.insert(QStringLiteral("editedText"), 1); }), false},
      {"no reason", changeItem(1, [](QJsonObject& i) { i.remove(QStringLiteral("reason")); }),
       false},
      {"null kind",
       changeItem(1, [](QJsonObject& i) { i.insert(QStringLiteral("kind"), QJsonValue()); }),
       false},
      {"no updatedAt", [](QJsonObject& d) { d.remove(QStringLiteral("updatedAt")); }, false},
      {"items a text", [](QJsonObject& d) { d.insert(QStringLiteral("items"), "x"); }, false},
      {"an unknown key", [](QJsonObject& d) { d.insert(QStringLiteral("extra"), 1); }, true},
  };
  for (const Row& row : rows) {
    // A fresh sample for each row keeps one row's damage out of the next.
    QJsonObject object = storedDraft();
    row.change(object);
    EXPECT_EQ(CompanyInterviewDraft::fromJson(object).has_value(), row.readable) << row.name;
  }
}

TEST(CompanyInterviewDraftTest, StoredFormRoundTrips) {
  // Reading and writing are checked in both directions: the sample must come back from toJson
  // unchanged, and the written form must read as an equal draft.
  const auto draft = CompanyInterviewDraft::fromJson(storedDraft());
  ASSERT_TRUE(draft) << qPrintable(draft.error().message());
  EXPECT_EQ(draft->items[0].editedText, QStringLiteral("自己的"));
  EXPECT_FALSE(draft->items[1].editedText);
  EXPECT_EQ(draft->updatedAt, kNow);
  const QJsonObject written = draft->toJson();
  // Compares keys and values, not their order in the text. A "null" written for the missing edited
  // text would show up here as a difference.
  EXPECT_EQ(written, storedDraft());
  EXPECT_FALSE(written.value(QStringLiteral("items"))
                   .toArray()
                   .at(1)
                   .toObject()
                   .contains(QStringLiteral("editedText")));
  EXPECT_EQ(CompanyInterviewDraft::fromJson(written), draft);
  // Goes through the list of statuses, so one added there without a matching text in the table is
  // caught here.
  for (Status status : allCompanyDraftItemStatuses()) {
    EXPECT_EQ(companyDraftItemStatusFromRaw(toRaw(status)), status);
  }
}

}  // namespace
}  // namespace orvane
