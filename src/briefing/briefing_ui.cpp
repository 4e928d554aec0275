/*
 * Holds the state the views share and signals real changes only: each setter compares, stores,
 * then emits, so a slot already reads the new value. There is one notice at a time, and its record
 * id decides which reader returns it.
 */
#include "briefing/briefing_ui.h"

#include <QLocale>
#include <QTimeZone>

namespace orvane {

void BriefingUI::setModal(const std::optional<Modal>& modal) {
  if (modal_ == modal) return;
  modal_ = modal;
  emit modalChanged();
}

void BriefingUI::setSelectedCompanyKey(const std::optional<QString>& key) {
  if (selectedCompanyKey_ == key) return;
  selectedCompanyKey_ = key;
  // Cleared before the company signal, so slots on that signal no longer find the old notice.
  setNotice(std::nullopt);
  emit selectedCompanyKeyChanged();
}

void BriefingUI::setNotice(const std::optional<Notice>& notice) {
  if (notice_ == notice) return;
  notice_ = notice;
  emit noticeChanged();
}

std::optional<BriefingUI::Notice> BriefingUI::noticeFor(const QUuid& recordId) const {
  // A null id marks a companies page notice, so a null `recordId` must not match it.
  if (!notice_ || notice_->recordId.isNull() || notice_->recordId != recordId) return std::nullopt;
  return notice_;
}

std::optional<BriefingUI::Notice> BriefingUI::companiesNotice() const {
  if (!notice_ || !notice_->recordId.isNull()) return std::nullopt;
  return notice_;
}

QString BriefingUI::chineseDateString(const QString& pattern, const QDateTime& date) {
  return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China)
      .toString(date.toTimeZone(QTimeZone::systemTimeZone()), pattern);
}

}  // namespace orvane
