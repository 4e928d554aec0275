#pragma once

#include <QString>

namespace orvane {

// The one identity of a company across the system: personas bound to a company, its question
// bank, its briefings. Compatibility-normalised, lower-cased, legal forms ("株式会社", "(株)", …)
// removed, then white space and "・" dropped. Empty when nothing else is left: no company.
QString normalizedCompanyKey(const QString& name);

}  // namespace orvane
