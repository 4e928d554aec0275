#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace orvane {

// The product's web site: $ORVANE_SITE_URL when set (also when empty), else the build setting
// ORVANE_INFO_SITE_URL when set; whichever is chosen must pass checkedSiteUrl(), or the built-in
// default is used.
QUrl productSiteUrl();

// The same choice from given sources (nullopt: not set).
QUrl productSiteUrl(const std::optional<QString>& environmentValue,
                    const std::optional<QString>& builtValue);

// https (exactly, case-sensitive), or http to a loopback host (127.0.0.1, localhost, [::1], in
// any case); a host; no user or password. Whitespace at both ends is ignored; path, query and
// fragment pass unchanged.
std::optional<QUrl> checkedSiteUrl(const std::optional<QString>& text);

QUrl defaultProductSiteUrl();

}  // namespace orvane
