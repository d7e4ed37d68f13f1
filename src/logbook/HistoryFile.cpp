/*
 * Builds the text lines of the measurement log and passes finished lines to textfile::appendLines.
 * The titles in headerLines and the values in recordLine are matched by position alone, 14 of
 * each, so a column added to one needs its partner at the same place in the other. Nothing here
 * remembers whether a header was written; that order is left to the caller.
 */
#include "logbook/HistoryFile.h"

#include "platform/TextFile.h"
#include "platform/VbNum.h"

namespace historyfile {

QStringList headerLines(const QString& eqpBand)
{
    return {
        "Equipment : " + vb::Trim(eqpBand) + "     Serial No. : ",
        QStringList{"Date", "Time", "Carrier1[MHz]", "Carrier2[MHz]", "Output Level1[dBm]",
                    "Output Level2[dBm]", "OFFSET[dB]", "ALC ON/OFF", "Screen Mode",
                    "IM Number[Order]", "IM Frequency[MHz]", "IM Measure[dBc]", "Direction",
                    "Measure Mode/Pass IM Level/decision"}
            .join('\t'),
    };
}

QString recordLine(const QDateTime& now, const logbook::AnalyzerReadouts& a, short order,
                   const QString& imFreq, float level, const QString& direction)
{
    static const char* const modes[] = {"Frequency", "Time", "Sweep"};
    // The range test guards the array index. A mode outside 0 to 2 gives an empty column, which
    // keeps the later columns under their titles.
    const QString mode = a.mode >= 0 && a.mode <= 2 ? modes[a.mode] : "";
    return QStringList{
        vb::Format(now, "yyyy-mm-dd"),
        vb::Format(now, "hh:mm:ss"),
        a.freq1 + " MHz",
        a.freq2 + " MHz",
        a.power1,
        a.power2,
        vb::CStr(a.offset),
        a.alcOn ? "ON" : "OFF",
        mode,
        vb::CStr(order),
        imFreq,
        vb::CStr(level),
        direction,
        "    -    ",
    }
        .join('\t');
}

QString defaultName(const QDateTime& now) { return vb::Format(now, "yyyymmdd_hh_nn_ss") + ".log"; }

QString withLogExtension(const QString& path)
{
    return path.contains('.') ? path : path + ".log";
}

bool append(const QString& path, const QStringList& lines, QString* error)
{
    return textfile::appendLines(path, lines, error);
}

} // namespace historyfile
