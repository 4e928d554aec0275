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
  emit selectedCompanyKeyChanged();
}

void BriefingUI::setExportMessage(const std::optional<QString>& message) {
  if (exportMessage_ == message) return;
  exportMessage_ = message;
  emit exportMessageChanged();
}

QString BriefingUI::chineseDateString(const QString& pattern, const QDateTime& date) {
  return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China)
      .toString(date.toTimeZone(QTimeZone::systemTimeZone()), pattern);
}

}  // namespace orvane
