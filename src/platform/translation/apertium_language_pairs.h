#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Which Apertium modes and Debian packages stand for a language pair.
namespace orvane::platform::apertium {

// The mode names a pair may be installed under, preferred first: three-letter codes
// ("eng-spa"), then two-letter ones ("fr-es"). Empty for languages Apertium has no on-device
// pair for on Debian (Japanese, Chinese, Korean) and for ids that name no language.
QStringList modeNames(const QString& sourceId, const QString& targetId);

// The Debian package that provides the pair, when there is one.
std::optional<QString> debianPackage(const QString& sourceId, const QString& targetId);

}  // namespace orvane::platform::apertium
