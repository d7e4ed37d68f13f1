#pragma once
// The data log: Write_Data_Log turns what the main field screen and the settings screen show
// into one Data_Log_Record and files it in the selected site's history store,
// program folder/history/<carrier code>/<site code>/: the record file (one line of 30 fields
// joined by ",", Windows-1252, CR LF) and its name as a new last line of file.info.
#include "logbook/Readings.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace logbook {

constexpr int kRecordFields = 30;

// Everything one record is made of, read once at the call.
struct DataLogSnapshot {
    QDateTime now;          // one clock reading for the file name and fields 1 and 2
    QStringList carrier;    // the selected Carrier_Record (empty: none)
    QStringList site;       // the selected Site_Record (empty: none)
    FieldReadouts field;
    SettingsTexts settings;
    float imFreq3 = 0;      // Im_Freq(3) as the engine left it, MHz
    QString modelCode;
    QString serialNo;
    QString hwVersion;
    QString calDate;
};

// The snapshot of this moment: the clock, the selection, the screens, the unit's identity.
DataLogSnapshot takeSnapshot();

// The record's 30 fields in their order. A "," inside the carrier, site, feed, user or sector
// text is written as ";", so the record keeps its 30 fields for every reader.
QStringList dataLogFields(const DataLogSnapshot& s);
// The record line: the fields joined by ",".
QString dataLogLine(const DataLogSnapshot& s);

enum class LogResult {
    Written,
    NoSelection,    // no carrier or no site selected
    BadFolder,      // the codes name no folder of the store, or it cannot be created
    RecordFailed,   // the record file cannot be written: file.info is left alone
    IndexFailed,    // the record is written, its file.info line is not
};

// Files one record of the snapshot. *error (if given) says what failed.
LogResult fileRecord(const DataLogSnapshot& s, QString* error = nullptr);

// Write_Data_Log: files a record of this moment. A failure is reported once (style 48) until a
// record is written again; the program goes on.
LogResult Write_Data_Log();

} // namespace logbook
