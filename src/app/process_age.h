#pragma once

#include <QByteArray>
#include <QString>

namespace orvane {

// Milliseconds since the earliest static initialiser of the program ran. /proc gives the start
// time only in 10 ms ticks, so the stamp is our own: the dynamic loader's work before it (mapping
// the shared libraries) is not counted.
double processAgeMilliseconds();

// "ORVANE_UIBENCH <name>=<ms with one decimal>\n".
QByteArray benchLine(const QString& name, double milliseconds);
// Writes one bench line to standard output with a single unbuffered write.
void benchPrint(const QString& name, double milliseconds);
inline constexpr const char* kBenchDoneLine = "ORVANE_UIBENCH done=1\n";
void benchPrintDone();

}  // namespace orvane
