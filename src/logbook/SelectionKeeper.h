#pragma once
// Keeps the selection of carrier and site across a copy or a deletion that walks through the
// carriers and their sites: at the end of its scope, whatever happened in between, Car_Index and
// Site_Index get their values back and Car_Site_List holds the selected carrier's sites as
// Filter_Site_List builds them (with no carrier selected, the list as it was).
#include <QList>
#include <QStringList>

namespace logbook {

class SelectionKeeper {
public:
    SelectionKeeper();
    ~SelectionKeeper();
    SelectionKeeper(const SelectionKeeper&) = delete;
    SelectionKeeper& operator=(const SelectionKeeper&) = delete;

private:
    short m_car;
    short m_site;
    QList<QStringList> m_carSiteList;
    int m_carSiteCount;
};

} // namespace logbook
