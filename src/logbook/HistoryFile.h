#pragma once
// The File menu's history file: a two-line header, then one tab-separated line for every IM
// level the measurement engine measures while the history is on. Windows-1252, CR LF; every
// write appends and closes the file.
#include "logbook/Readings.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace historyfile {

// "Equipment : " band "     Serial No. : ", and the 14 column titles joined by TAB.
QStringList headerLines(const QString& eqpBand);

// One measurement line: date "yyyy-mm-dd", time "hh:mm:ss", the analyzer screen's carriers,
// offset, ALC, screen mode ("" when no mode button is pressed), the IM order, frequency and
// level, the direction and "    -    ".
QString recordLine(const QDateTime& now, const logbook::AnalyzerReadouts& a, short order,
                   const QString& imFreq, float level, const QString& direction);

// The save dialog's proposed name: yyyymmdd_hh_nn_ss.log.
QString defaultName(const QDateTime& now);
// The chosen path with ".log" added when it holds no "." anywhere (folders included).
QString withLogExtension(const QString& path);

// Appends the lines to the file; *error says why when it fails.
bool append(const QString& path, const QStringList& lines, QString* error);

} // namespace historyfile
