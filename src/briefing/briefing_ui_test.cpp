/*
 * Checks the shared page state through signal counts and the values read back. The spies show that
 * equal writes stay silent, and the notice tests show that one stored notice is visible in one
 * place at a time. The date test runs the same patterns under several interface languages and
 * expects the same Chinese text.
 */
#include "briefing/briefing_ui.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimeZone>

#include "support/qt_printing.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

using Modal = BriefingUI::Modal;

TEST(BriefingUITest, AnEqualWriteNotifiesNobody) {
  BriefingUI ui;
  QSignalSpy modal(&ui, &BriefingUI::modalChanged);
  const QUuid first = QUuid::createUuid();
  const QUuid second = QUuid::createUuid();
  EXPECT_FALSE(ui.modal());
  ui.setModal(Modal::transcript(first));
  ui.setModal(Modal::transcript(first));
  // The second write builds a new but equal Modal, so it is the values that are compared.
  EXPECT_EQ(modal.count(), 1);
  ui.setModal(Modal::transcript(second));
  EXPECT_EQ(modal.count(), 2);
  EXPECT_EQ(ui.modal()->recordId, second);
  // Another case with the same record is another page.
  ui.setModal(Modal::deleteRecord(second));
  EXPECT_EQ(modal.count(), 3);
  ui.setModal(Modal::draft(u"acme"_qs));
  ui.setModal(Modal::draft(u"globex"_qs));
  // The two drafts have the same kind and a null record id; the company key alone sets them apart,
  // so 3 + 2 = 5.
  EXPECT_EQ(modal.count(), 5);
  ui.setModal(Modal::importer());
  ui.setModal(Modal::importer());
  EXPECT_EQ(modal.count(), 6);
  ui.setModal(std::nullopt);
  ui.setModal(std::nullopt);
  // Closing counts once; closing when nothing is open is an equal write too.
  EXPECT_EQ(modal.count(), 7);

  QSignalSpy key(&ui, &BriefingUI::selectedCompanyKeyChanged);
  ui.setSelectedCompanyKey(u"acme"_qs);
  ui.setSelectedCompanyKey(u"acme"_qs);
  ui.setSelectedCompanyKey(std::nullopt);
  // Three writes, two signals: the repeated key is silent, while going back to no company is a
  // change.
  EXPECT_EQ(key.count(), 2);
  EXPECT_FALSE(ui.selectedCompanyKey());

  QSignalSpy message(&ui, &BriefingUI::noticeChanged);
  const QUuid id = QUuid::createUuid();
  ui.setNotice(BriefingUI::Notice::ofRecord(id, u"saved"_qs));
  ui.setNotice(BriefingUI::Notice::ofRecord(id, u"saved"_qs));
  ui.setNotice(BriefingUI::Notice::ofCompanies(u"moved"_qs));
  // The repeated "saved" is silent; "moved" replaces it without a clear in between.
  EXPECT_EQ(message.count(), 2);
  EXPECT_EQ(ui.notice(), BriefingUI::Notice::ofCompanies(u"moved"_qs));
}

TEST(BriefingUITest, ANoticeShowsOnlyWhereItsActionWasAndGoesWithAnotherCompany) {
  BriefingUI ui;
  const QUuid exported = QUuid::createUuid();
  const QUuid other = QUuid::createUuid();
  ui.setSelectedCompanyKey(u"acme"_qs);
  ui.setNotice(BriefingUI::Notice::ofRecord(exported, u"exported"_qs));
  EXPECT_EQ(ui.noticeFor(exported), BriefingUI::Notice::ofRecord(exported, u"exported"_qs));
  EXPECT_FALSE(ui.noticeFor(other)) << "another record's card";
  EXPECT_FALSE(ui.noticeFor(QUuid())) << "no record at all";
  EXPECT_FALSE(ui.companiesNotice()) << "a card's notice is not the companies page's";

  ui.setNotice(BriefingUI::Notice::ofCompanies(u"moved"_qs));
  EXPECT_FALSE(ui.noticeFor(exported)) << "a removal is no card's";
  // The stored notice has a null id here, so this would match if the ids were simply compared.
  EXPECT_FALSE(ui.noticeFor(QUuid()));
  EXPECT_EQ(ui.companiesNotice(), BriefingUI::Notice::ofCompanies(u"moved"_qs));

  // Choosing the same company again changes nothing; another one ends the notice.
  QSignalSpy notices(&ui, &BriefingUI::noticeChanged);
  ui.setSelectedCompanyKey(u"acme"_qs);
  EXPECT_TRUE(ui.companiesNotice());
  ui.setSelectedCompanyKey(u"globex"_qs);
  EXPECT_FALSE(ui.notice());
  // The spy was attached after the notice was set, so the single signal is the clearing by the
  // second company.
  EXPECT_EQ(notices.count(), 1);
}

TEST(BriefingUITest, ModalsAreEqualByCaseAndPayload) {
  const QUuid id = QUuid::createUuid();
  EXPECT_EQ(Modal::rename(id), Modal::rename(id));
  EXPECT_NE(Modal::rename(id), Modal::mergeCard(id));
  EXPECT_NE(Modal::confirmDeep(id), Modal::confirmDeep(QUuid::createUuid()));
  EXPECT_EQ(Modal::draft(u"acme"_qs), Modal::draft(u"acme"_qs));
  // Keys compare case by case, letter for letter; nothing is folded.
  EXPECT_NE(Modal::draft(u"acme"_qs), Modal::draft(u"ACME"_qs));
  EXPECT_EQ(Modal::importer(), Modal::importer());
}

TEST(BriefingUITest, ChineseDatesInEveryLanguage) {
  // No zone is given, so this is 09:05 local time and the expected text holds on a machine in any
  // zone.
  const QDateTime date(QDate(2025, 3, 7), QTime(9, 5));
  for (const char* language : {"en", "ja-JP", "ko-KR", "zh-CN", "zh-TW"}) {
    test::UiLanguage ui(language);
    EXPECT_EQ(BriefingUI::chineseDateString(u"M月d日"_qs, date), u"3月7日"_qs) << language;
    EXPECT_EQ(BriefingUI::chineseDateString(u"yyyy年M月d日 HH:mm"_qs, date),
              u"2025年3月7日 09:05"_qs)
        << language;
    // The same moment held in UTC must be turned back to the system zone, or the hour would be off
    // wherever local time is not UTC.
    EXPECT_EQ(BriefingUI::chineseDateString(u"M月d日 HH:mm"_qs, date.toUTC()), u"3月7日 09:05"_qs)
        << language;
  }
}

}  // namespace
}  // namespace orvane
