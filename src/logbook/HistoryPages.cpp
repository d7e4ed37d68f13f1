/*
 * Turns a list of record names, oldest first, into pages of ten and loads the records of one page.
 * openHistory sets up the counts, pageGo moves the page number, and buildPage then derives the
 * line range, the names and the grid from it. All of this state lives in the HistoryPage passed
 * along, so a move shows nothing new until buildPage runs again.
 */
#include "logbook/HistoryPages.h"

#include "logbook/RecordName.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/VbNum.h"

#include <algorithm>

namespace logbook {

int pageCount(int records)
{
    // Rounds up: 23 records give 2 full pages and one more, so 3.
    const int pages = records / 10 + (records % 10 == 0 ? 0 : 1);
    return pages == 0 ? 1 : pages;
}

void pageRange(HistoryPage& p)
{
    p.Last_Line = p.Record_Count - (p.Page_No - 1) * 10;
    p.First_Line = p.Last_Line < 9 ? 1 : p.Last_Line - 9;
}

void pageNames(HistoryPage& p, const QStringList& infoLines)
{
    p.Page_Files.fill(QString());
    int slot = p.Last_Line <= 9 ? 10 - p.Last_Line : 0;
    // The lines of the file from the first, those of the range each into the next slot.
    for (int line = std::max(p.First_Line, 1); line <= p.Last_Line && slot < 10; ++line, ++slot)
        if (line <= infoLines.size())
            p.Page_Files[slot] = infoLines[line - 1];
}

void pageGrid(HistoryPage& p, const QString& siteDir)
{
    for (RecordRow& row : p.Page_Grid)
        row.fill(QString());
    for (int r = 0; r < 10; ++r) {
        const QString& name = p.Page_Files[r];
        // Skips unfilled slots and keeps a name with a separator from leading out of the site
        // folder.
        if (!isPlainFileName(name))
            continue;
        const auto lines = textfile::readLines(paths::join(siteDir, name));
        if (!lines)
            continue;
        for (const QString& line : *lines) {
            const QStringList parts = line.split(',');
            for (int i = 0; i < parts.size() && i < kRecordFields; ++i)
                p.Page_Grid[r][i] = parts[i];
        }
    }
}

void buildPage(HistoryPage& p, const QStringList& infoLines, const QString& siteDir)
{
    // The order matters: the names need the range, and the grid needs the names.
    pageRange(p);
    pageNames(p, infoLines);
    pageGrid(p, siteDir);
}

// The end tests compare for equality, so Page_No must already lie within 1 to Page_Count. An
// unknown action changes nothing.
void pageGo(HistoryPage& p, int action)
{
    switch (action) {
    case 1:
        if (p.Page_No != 1)
            --p.Page_No;
        break;
    case 2:
        p.Page_No = 1;
        break;
    case 3:
        if (p.Page_No != p.Page_Count)
            ++p.Page_No;
        break;
    case 4:
        p.Page_No = p.Page_Count;
        break;
    default:
        break;
    }
}

HistoryPage openHistory(const QStringList& infoLines)
{
    HistoryPage p;
    p.Record_Count = int(infoLines.size());
    p.Page_Count = pageCount(p.Record_Count);
    p.Page_No = 1;
    p.First_Line = 1;
    return p;
}

bool holdsRecord(const RecordRow& record) { return !record[0].isEmpty(); }

double recordValue(const QString& text) { return vb::Val(text); }

} // namespace logbook
