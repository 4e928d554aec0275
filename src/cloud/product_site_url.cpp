/*
 * Chooses the web site address from two optional sources and checks it before use. The source is
 * picked first and checked second, so a rejected choice leads to the default and not to the other
 * source.
 */
#include "cloud/product_site_url.h"

#include "foundation/env.h"

namespace orvane {

QUrl defaultProductSiteUrl() { return QUrl(QStringLiteral("https://orvane.app")); }

std::optional<QUrl> checkedSiteUrl(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  const QString trimmed = text->trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  const QUrl url(trimmed, QUrl::StrictMode);
  if (!url.isValid()) return std::nullopt;
  const QString host = url.host().toLower();
  if (host.isEmpty()) return std::nullopt;
  // An '@' in the authority is a user part, even an empty one.
  const qsizetype authorityStart = trimmed.indexOf(QStringLiteral("//"));
  const QString authority =
      authorityStart < 0 ? QString() : trimmed.mid(authorityStart + 2).section(u'/', 0, 0);
  if (authority.section(u'?', 0, 0).section(u'#', 0, 0).contains(u'@') ||
      !url.userName().isEmpty() || !url.password().isEmpty()) {
    return std::nullopt;
  }
  // QUrl lowercases the scheme; the comparison is on the scheme as written.
  const QString scheme = trimmed.left(trimmed.indexOf(u':'));
  if (scheme == u"https") return url;
  if (scheme == u"http" && (host == u"127.0.0.1" || host == u"localhost" || host == u"::1")) {
    return url;
  }
  return std::nullopt;
}

QUrl productSiteUrl(const std::optional<QString>& environmentValue,
                    const std::optional<QString>& builtValue) {
  // Both operands are const lvalues, so the reference binds to a parameter and copies nothing.
  const std::optional<QString>& candidate = environmentValue ? environmentValue : builtValue;
  return checkedSiteUrl(candidate).value_or(defaultProductSiteUrl());
}

QUrl productSiteUrl() {
  // The macro must expand to a string literal; an empty one counts as not set.
  const QString built = QStringLiteral(ORVANE_INFO_SITE_URL);
  return productSiteUrl(env::value("ORVANE_SITE_URL"),
                        built.isEmpty() ? std::nullopt : std::optional<QString>(built));
}

}  // namespace orvane
