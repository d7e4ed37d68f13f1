#pragma once
// The history viewer's page model: the site's file.info read as the list of its records (the
// first line the oldest), ten to a page with page 1 the ten newest, and each page's records
// split into their 30 fields.
#include "logbook/DataLog.h"

#include <QString>
#include <QStringList>
#include <array>

namespace logbook {

using RecordRow = std::array<QString, kRecordFields>;  // fields 1 to 30 at 0 to 29

struct HistoryPage {
    int Record_Count = 0;
    int Page_Count = 1;
    int Page_No = 1;
    int First_Line = 1;   // 1-based file.info lines of the page
    int Last_Line = 0;
    std::array<QString, 10> Page_Files;  // in file.info order, the newest in slot 9
    std::array<RecordRow, 10> Page_Grid; // the records of Page_Files; empty rows where none
};

// Pages of ten for a record count (at least 1).
int pageCount(int records);

// Page_No's range: Last_Line = Record_Count - (Page_No - 1) * 10, First_Line = Last_Line - 9,
// or 1 when Last_Line is below 9.
void pageRange(HistoryPage& p);
// The page's names from the file.info lines: when Last_Line is 9 or less the first
// 10 - Last_Line slots stay empty.
void pageNames(HistoryPage& p, const QStringList& infoLines);
// The page's records, read from the site folder. A slot whose name is empty or not a plain
// file name, or whose file cannot be read, leaves its row empty. Every line of a file is split
// at ","; a later line overwrites the fields of an earlier one; fields past 30 are ignored.
void pageGrid(HistoryPage& p, const QString& siteDir);
// The three steps above.
void buildPage(HistoryPage& p, const QStringList& infoLines, const QString& siteDir);

// History_Page_Go: 1 newer page, 2 newest, 3 older, 4 oldest; Page_No stays within 1..Page_Count.
void pageGo(HistoryPage& p, int action);

// A fresh page model for the lines of a file.info: the counts, page 1, an empty grid.
HistoryPage openHistory(const QStringList& infoLines);

// True when a grid row holds a record (its date field is not empty).
bool holdsRecord(const RecordRow& record);

// The numeric value of a record text: its leading number, 0 when there is none.
double recordValue(const QString& text);

} // namespace logbook
