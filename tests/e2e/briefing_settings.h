#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace orvane::test {

// The settings of briefing mode as the prepare page stores them: the switch on and the form
// (the store's data values are "$data" objects of Base64 text).
inline QJsonObject briefingSettings(const QString& company) {
  const QJsonObject form{
      {QStringLiteral("company"), company},
      {QStringLiteral("position"), QStringLiteral("Engineer")},
      {QStringLiteral("companyURL"), QStringLiteral("https://acme.example")},
      {QStringLiteral("questions"),
       QJsonArray{
           QJsonObject{
               {QStringLiteral("id"), QStringLiteral("8D1B4C36-2F5A-4E8B-9C0D-1A2B3C4D5E6F")},
               {QStringLiteral("text"), QStringLiteral("How is training done?")}},
           QJsonObject{
               {QStringLiteral("id"), QStringLiteral("0F9E8D7C-6B5A-4938-8271-605F4E3D2C1B")},
               {QStringLiteral("text"), QStringLiteral("When are positions decided?")}}}}};
  const QByteArray bytes = QJsonDocument(form).toJson(QJsonDocument::Compact);
  return {{QStringLiteral("orvane.briefing.enabled"), true},
          {QStringLiteral("orvane.briefing.form"),
           QJsonObject{{QStringLiteral("$data"), QString::fromLatin1(bytes.toBase64())}}}};
}

}  // namespace orvane::test
