/*
 * Saves the carrier and site selection in its constructor and puts it back in its destructor, so a
 * local object restores it on early returns and exceptions too.
 */
#include "logbook/SelectionKeeper.h"

#include "core/state/Globals.h"
#include "sites/CarSiteDb.h"

namespace logbook {

SelectionKeeper::SelectionKeeper()
    : m_car(G.Car_Index), m_site(G.Site_Index), m_carSiteList(G.Car_Site_List),
      m_carSiteCount(G.Car_Site_Count)
{
}

SelectionKeeper::~SelectionKeeper()
{
    G.Car_Index = m_car;
    G.Site_Index = m_site;
    // The indexes go back first because the list must be filtered for the restored carrier.
    if (!cardb::selectedCarrier().isEmpty()) {
        Filter_Site_List();
    } else {
        G.Car_Site_List = m_carSiteList;
        G.Car_Site_Count = m_carSiteCount;
    }
}

} // namespace logbook
