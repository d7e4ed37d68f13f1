/*
 * Turns three option groups and two date texts into one DeleteJob for History_Delete and shows the
 * outcome. Each option choice passes through Option_Select, which records it and lets
 * Option_Fields_Enable adjust the controls; that method may in turn call Option_Select. The
 * selected carrier and site are shown by showSelection but are not passed in the job. Back leads
 * to the copy page and Advanced to the carrier and site deletion page.
 */
#include "logbook/ui/frmDatadel.h"

#include "core/state/Globals.h"
#include "core/util/MessageBox.h"
#include "logbook/HistoryDelete.h"
#include "logbook/ui/LogbookStyle.h"
#include "logbook/ui/frmCardel.h"
#include "logbook/ui/frmDatacpy.h"
#include "platform/Clock.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/VbFrame.h"
#include "platform/ui/controls/VbLabel.h"
#include "sites/CarSiteDb.h"

frmDatadel::frmDatadel()
{
    setCaption("Data Mng");
    logbookstyle::paintBackground(this);
    datamng::headingPanel(this, "DELETE - History (log files)", "Selected log files will be erased!");
    buildPanels();
    buildBottomRow();
}

void frmDatadel::buildPanels()
{
    const datamng::SelectButtons select = datamng::carrierSitePanels(
        this, Pic_chk1, Pic_chk2, car, site, [this](int group, short k) { Option_Select(group, k); });
    CWButton6 = select.carrier;
    CWButton8 = select.site;

    CWButton9 = datamng::historyPanel(this, "CWButton9(0)", Pic_chk3, 8, 304, 500,
                                      [this](short k) { Option_Select(3, k); });

    VbFrame* datePanel = datamng::panel(this, "Frame_date", "Date", 516, 304, 496, 150);
    dates.build(datePanel);
}

void frmDatadel::buildBottomRow()
{
    CWbtdel = datamng::barButton(this, "CWbtdel", "Delete", 8, [this](bool v) { CWbtdel_ValueChanged(v); });
    CWButton1 = datamng::barButton(this, "CWButton1", "Carrier", 162, [this](bool v) { CWButton1_ValueChanged(v); });
    CWButton2 = datamng::barButton(this, "CWButton2", "Site", 316, [this](bool v) { CWButton2_ValueChanged(v); });
    CWButton5 = datamng::barButton(this, "CWButton5", "Advanced", 470, [this](bool v) { CWButton5_ValueChanged(v); });
    CWButton3 = datamng::barButton(this, "CWButton3", "Default", 712, [this](bool v) { CWButton3_ValueChanged(v); });
    CWButton4 = datamng::barButton(this, "CWButton4", "Back", 866, [this](bool v) { CWButton4_ValueChanged(v); });
}

void frmDatadel::Form_Load()
{
    Option_Select(1, 1);
    Option_Select(2, 1);
    // Besides choosing option 1, this brings the date boxes into line with it through applyOption.
    Option_Select(3, 1);
}

void frmDatadel::Form_Activate()
{
    datamng::frameTitle("DOV Irederev - Data - Delete History");
    showSelection();
}

void frmDatadel::showSelection() { datamng::showSelection(car, site, CWButton2); }

void frmDatadel::Option_Select(int group, short option)
{
    datamng::selectOption(&Pic_chk1, &Pic_chk2, &Pic_chk3, group, option);
    Option_Fields_Enable(group);
}

void frmDatadel::Option_Fields_Enable(int group)
{
    // Option 1 in either the carrier or the site group blocks Delete; the history option plays no
    // part.
    CWbtdel->setEnabled(Car_Option() != 1 && Site_Option() != 1);
    switch (group) {
    case 1:
        if (Car_Option() == 1) {
            car.setEnabled(false);
            site.lb_site_name->setEnabled(false);
            CWButton8->setEnabled(true);
            Pic_chk2.setEnabled(true);
        } else if (Car_Option() == 2) {
            car.setEnabled(true);
            CWButton8->setEnabled(true);
            Pic_chk2.setEnabled(true);
        } else if (Car_Option() == 3) {
            car.setEnabled(false);
            // The nested call moves the site group to All and works out Delete a second time.
            // Coming from site 1, the first pass saw 3 and 1 and disabled it; this one sees 3 and
            // 3 and enables it. Going back to carrier option 2 unlocks the site group but leaves
            // it at 3.
            Option_Select(2, 3);
            CWButton8->setEnabled(false);
            Pic_chk2.setEnabled(false);
        }
        break;
    case 2:
        // Only a specific site needs its read-outs; None and All both grey them.
        site.setEnabled(Site_Option() == 2);
        break;
    case 3:
        dates.applyOption(Hist_Option());
        break;
    default:
        break;
    }
}

void frmDatadel::CWbtdel_ValueChanged(bool value)
{
    if (!value)
        return;
    logbook::DeleteJob job;
    job.carOption = Car_Option();
    job.siteOption = Site_Option();
    job.histOption = Hist_Option();
    // The day is read once, so the job carries one fixed date even if midnight passes while it
    // runs.
    job.today = clk::Now().date();
    job.fromText = dates.fromText();
    job.toText = dates.toText();
    const logbook::DeleteOutcome out = logbook::History_Delete(job);
    // Refreshed before the message, so the page is already up to date behind it.
    showSelection();
    Message_Box(out.text, msgstyle::Warning, out.title);
}

void frmDatadel::CWButton1_ValueChanged(bool value)
{
    if (value)
        datamng::openSelectList(this, SelectReturn::HistoryDelete, false);
}

void frmDatadel::CWButton2_ValueChanged(bool value)
{
    if (value)
        datamng::openSelectList(this, SelectReturn::HistoryDelete, true);
}

void frmDatadel::CWButton5_ValueChanged(bool value)
{
    if (!value)
        return;
    forms::get<frmCardel>()->Show();
    Hide();
}

void frmDatadel::CWButton3_ValueChanged(bool value)
{
    if (!value)
        return;
    // Returns to the options of Form_Load, which also disables Delete until a carrier and a site
    // option are chosen again.
    Option_Select(1, 1);
    Option_Select(2, 1);
    Option_Select(3, 1);
}

void frmDatadel::CWButton4_ValueChanged(bool value)
{
    if (!value)
        return;
    forms::get<frmDatacpy>()->Show();
    Hide();
}
