/*
 * Builds one log record from a snapshot of the program's state and appends it to the selected
 * site's history. All global and screen values are gathered first, so the formatting and filing
 * steps work on the snapshot alone and agree on one time. Filing writes the record file, then the
 * index file.info. The outermost function adds the user message and keeps it from repeating
 * through G.Log_Fail_Shown.
 */
#include "logbook/DataLog.h"

#include "core/state/Globals.h"
#include "core/util/MessageBox.h"
#include "logbook/RecordName.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/VbNum.h"
#include "sites/HistoryDir.h"

namespace logbook {

namespace {

// A name text of a record: its "," would shift every later field.
QString nameText(const QString& s)
{
    // "North, Mast 2" becomes "North; Mast 2", which still counts as one field when the line is
    // split at its commas.
    QString t = s;
    t.replace(',', ';');
    return t;
}

QString failureText(LogResult r, const QString& error)
{
    switch (r) {
    case LogResult::NoSelection:
        return "No carrier or site is selected.";
    case LogResult::BadFolder:
        return "The history folder of the site cannot be used.";
    // The two write failures land here and show the text that appendLines left in error.
    default:
        return error;
    }
}

} // namespace

DataLogSnapshot takeSnapshot()
{
    DataLogSnapshot s;
    s.now = clk::Now();
    s.carrier = selectedCarrier();
    s.site = selectedSite();
    s.field = fieldReadouts();
    s.settings = settingsTexts();
    s.imFreq3 = G.Im_Freq[3];
    s.modelCode = modelCode();
    s.serialNo = G.Serial_No;
    s.hwVersion = G.Hw_Version;
    s.calDate = G.Cal_Date;
    return s;
}

QStringList dataLogFields(const DataLogSnapshot& s)
{
    const QStringList& site = s.site;
    // Position is the only thing that identifies a field, so an entry added, dropped or moved
    // shifts what readers find after it. Site field 3 stands at position 26, apart from site
    // fields 1, 2 and 4 at positions 19 to 21.
    return {
        vb::Format(s.now, "yyyy mm dd"),
        vb::Format(s.now, "hh:mm:ss"),
        s.field.dbc,
        s.field.dbm,
        s.field.rssi,
        s.field.freq1,
        s.field.freq2,
        vb::CStr(s.imFreq3),
        s.field.power1,
        s.field.power2,
        s.settings.bandwidth,
        s.modelCode,
        "PIM-" + s.modelCode,
        "S/N " + s.serialNo,
        s.hwVersion,
        "V2.2.3",
        s.settings.os,
        nameText(fieldOf(s.carrier, 1)),
        nameText(fieldOf(site, 1)),
        nameText(fieldOf(site, 2)),
        nameText(fieldOf(site, 4)),
        "Corvalen",
        "DOV Irederev Data Log",
        s.calDate,
        "CHKSUM",
        nameText(fieldOf(site, 3)),
        s.settings.limit,
        s.settings.rfOnTime,
        s.settings.interval,
        s.settings.alcOn ? "True" : "False",
    };
}

QString dataLogLine(const DataLogSnapshot& s) { return dataLogFields(s).join(','); }

LogResult fileRecord(const DataLogSnapshot& s, QString* error)
{
    if (s.carrier.isEmpty() || s.site.isEmpty())
        return LogResult::NoSelection;
    const auto dir = History_Dir(fieldOf(s.carrier, 8), fieldOf(s.site, 5));
    if (!dir)
        return LogResult::BadFolder;
    const QString name = recordFileName(fieldOf(s.site, 1), fieldOf(s.site, 2), s.now);
    // The record goes first, so file.info gets no name whose record failed to be written. Both
    // writes append: a second record with the same file name adds a line to the same file and
    // repeats the name in file.info.
    if (!textfile::appendLines(paths::join(*dir, name), {dataLogLine(s)}, error))
        return LogResult::RecordFailed;
    if (!textfile::appendLines(paths::join(*dir, "file.info"), {name}, error))
        return LogResult::IndexFailed;
    return LogResult::Written;
}

LogResult Write_Data_Log()
{
    QString error;
    const LogResult r = fileRecord(takeSnapshot(), &error);
    // A success rearms the message: fail, fail, success, fail shows two boxes, for the first and
    // the last failure.
    if (r == LogResult::Written) {
        G.Log_Fail_Shown = 0;
        return r;
    }
    if (G.Log_Fail_Shown == 0) {
        // Set before the box opens, so a call that fails while the box is up does not open a
        // second one.
        G.Log_Fail_Shown = 1;
        Message_Box("The data log record could not be saved.\r\n" + failureText(r, error), msgstyle::Warning,
                    "Data Log");
    }
    return r;
}

} // namespace logbook
