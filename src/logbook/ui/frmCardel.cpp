/*
 * Runs a page that deletes one site, the sites of a carrier, or everything, as three option groups
 * direct. The constructor builds the controls, Form_Load picks the first options and starts the
 * blinking, and each choice goes through Option_Select to Option_Fields_Enable, which sets what
 * can be touched and may itself select further options. Delete must first pass adminAccepted and
 * then picks one of three deletions from the option values. The selected carrier and site are not
 * kept here but asked of cardb, so showSelection has to follow whatever may change them.
 */
#include "logbook/ui/frmCardel.h"

#include "core/state/Globals.h"
#include "core/util/MessageBox.h"
#include "logbook/CarSiteDelete.h"
#include "logbook/ui/LogbookStyle.h"
#include "logbook/ui/frmDatadel.h"
#include "logbook/ui/frmPwd.h"
#include "platform/Clock.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/ControlStyle.h"
#include "platform/ui/controls/VbFrame.h"
#include "platform/ui/controls/VbLabel.h"
#include "sites/CarSiteDb.h"

namespace {

// The database written, or the operator told that it could not be.
bool saved(const cardb::SaveResult& r)
{
    if (!r.ok)
        Message_Box(QStringLiteral("The carrier and site list could not be saved.") + "\r\n" +
                        cardb::filePath() + "\r\n" + r.error,
                    msgstyle::Warning, "Carrier/Site List");
    return r.ok;
}

} // namespace

frmCardel::frmCardel()
{
    setCaption("Data Mng");
    logbookstyle::paintBackground(this);
    datamng::headingPanel(this, "DELETE - Carrier / Site", "Erases Carriers / Sites and related log files!");
    buildPanels();
    buildWarning();
    buildBottomRow();
    Timer1 = new PTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setEnabled(false);
    Timer1->onTimer = [this] { Timer1_Timer(); };
}

void frmCardel::buildPanels()
{
    const int row = datamng::kFirstRow;
    const datamng::SelectButtons select = datamng::carrierSitePanels(
        this, Pic_chk1, Pic_chk2, car, site, [this](int group, short k) { Option_Select(group, k); });
    CWButton6 = select.carrier;
    CWButton8 = select.site;

    VbFrame* erasePanel = datamng::panel(this, "Frame_erase", "Erase", 8, 304, 500, 150);
    CWBt_date = datamng::optionPanel(erasePanel, "CWBt_date", Pic_chk3,
                                     {{1, "Sites only:", 110, row, 190},
                                      {2, "Sites and Carriers:", 110, row + datamng::kRowPitch, 190}},
                                     [this](short k) { Option_Select(3, k); });
}

void frmCardel::buildWarning()
{
    auto* box = new VbLabel(this);
    box->setObjectName("Picture_warning");
    box->setFrameShape(QFrame::Box);
    box->setBackColor(QColor(255, 255, 255));
    box->Move(516 * 15, 328 * 15, 496 * 15, 126 * 15);
    // Both lines are children of the white box and are placed relative to it, so blinking hides
    // the texts while the box stays. Tops 22 and 66 with height 36 end at 58 and 102, inside the
    // box's 126.
    auto line = [box](const QString& name, const QString& text, int top) {
        auto* l = new VbLabel(text, box);
        l->setObjectName(name);
        l->setFont(controlstyle::controlFont(15, true));
        l->setForeColor(QColor(255, 0, 0));
        l->setAlignment(Qt::AlignCenter);
        l->Move(8 * 15, top * 15, 478 * 15, 36 * 15);
        return l;
    };
    Label11 = line("Label11", "History data (log files) of all selected", 22);
    Label12 = line("Label12", "Carriers / Sites will be erased!", 66);
}

void frmCardel::buildBottomRow()
{
    CWbtdel = datamng::barButton(this, "CWbtdel", "Delete", 8, [this](bool v) { CWbtdel_ValueChanged(v); });
    CWButton1 = datamng::barButton(this, "CWButton1", "Carrier", 162, [this](bool v) { CWButton1_ValueChanged(v); });
    CWButton2 = datamng::barButton(this, "CWButton2", "Site", 316, [this](bool v) { CWButton2_ValueChanged(v); });
    CWButton3 = datamng::barButton(this, "CWButton3", "Default", 712, [this](bool v) { CWButton3_ValueChanged(v); });
    CWButton4 = datamng::barButton(this, "CWButton4", "Back", 866, [this](bool v) { CWButton4_ValueChanged(v); });
}

void frmCardel::Form_Load()
{
    Timer1->setInterval(1000);
    Timer1->setEnabled(true);
    // Option_Fields_Enable uses buttons from both buildPanels and buildBottomRow, so no option may
    // be selected before those have run. Starting on None leaves Delete disabled.
    Option_Select(1, 1);
    Option_Select(2, 1);
    Option_Select(3, 1);
}

void frmCardel::Form_Activate()
{
    datamng::frameTitle(G.Admin_Mode == 1 ? "DOV Irederev - Data - Delete Carrier / Site (Admin)"
                                          : "DOV Irederev - Data - Delete Carrier / Site");
    showSelection();
}

void frmCardel::showSelection() { datamng::showSelection(car, site, CWButton2); }

void frmCardel::Option_Select(int group, short option)
{
    datamng::selectOption(&Pic_chk1, &Pic_chk2, &Pic_chk3, group, option);
    Option_Fields_Enable(group);
}

void frmCardel::Option_Fields_Enable(int group)
{
    // Worked out for whichever group changed, because carrier and site together decide it: carrier
    // 2 with site 1 keeps Delete disabled, carrier 2 with site 3 enables it.
    CWbtdel->setEnabled(Car_Option() != 1 && Site_Option() != 1);
    auto siteGroup = [this](bool on) {
        CWButton8->setEnabled(on);
        Pic_chk2.setEnabled(on);
    };
    auto eraseGroup = [this](bool on) {
        CWBt_date->setEnabled(on);
        Pic_chk3.setEnabled(on);
    };
    switch (group) {
    case 1:
        if (Car_Option() == 1) {
            car.setEnabled(false);
            site.lb_site_name->setEnabled(false);
            siteGroup(true);
            eraseGroup(false);
        } else if (Car_Option() == 2) {
            car.setEnabled(true);
            // A specific carrier starts again from Sites only. The erase group then opens only if
            // the site option is not 2, since Delete_Site takes no erase option.
            Option_Select(3, 1);
            siteGroup(true);
            eraseGroup(Site_Option() != 2);
        } else if (Car_Option() == 3) {
            car.setEnabled(false);
            // All carriers forces site 3 and erase 2. The nested site call enables the erase group
            // and works out Delete again with the new site option, so both groups are locked only
            // afterwards; locking them earlier would leave the erase group open.
            Option_Select(2, 3);
            Option_Select(3, 2);
            siteGroup(false);
            eraseGroup(false);
        }
        break;
    case 2:
        if (Site_Option() == 1) {
            site.setEnabled(false);
            eraseGroup(false);
        } else if (Site_Option() == 2) {
            site.setEnabled(true);
            // Matches the carrier case: whichever group becomes Specific last, the pair 2 and 2
            // ends with erase option 1 and the erase group locked.
            if (Car_Option() == 2) {
                Option_Select(3, 1);
                eraseGroup(false);
            } else {
                eraseGroup(true);
            }
        } else if (Site_Option() == 3) {
            site.setEnabled(false);
            eraseGroup(true);
        }
        break;
    default:
        break;
    }
}

// Shown for 1.5 s, hidden for 0.5 s, in turn.
void frmCardel::Timer1_Timer()
{
    // Label11 stands for both lines, and each tick sets the length of the phase it begins.
    if (Label11->Visible()) {
        Label11->setVisible(false);
        Label12->setVisible(false);
        Timer1->setInterval(500);
    } else {
        Label11->setVisible(true);
        Label12->setVisible(true);
        Timer1->setInterval(1500);
    }
}

bool frmCardel::adminAccepted()
{
    const auto code = logbook::adminCode();  // read at every press
    if (G.Admin_Mode == 1)
        return true;
    // The comparison relies on ShowModal returning only once the keypad has closed. The entry is
    // wiped afterwards, matched or not, so an old one cannot count at the next press.
    frmPwd::ShowModal();
    const bool accepted = logbook::adminCodeAccepted(code, G.Pwd_Entry);
    G.Pwd_Entry.clear();
    return accepted;
}

void frmCardel::CWbtdel_ValueChanged(bool value)
{
    if (!value)
        return;
    if (!adminAccepted()) {
        Message_Box("Password Mismatching.", msgstyle::Warning, "Check Password");
        return;
    }
    // Set before the selection checks, so a press turned back for a missing carrier or site does
    // not ask for the code again.
    G.Admin_Mode = 1;
    datamng::frameTitle("DOV Irederev - Data - Delete Carrier / Site (Admin)");
    bool written = true;
    // All carriers comes first and ignores the site option. Delete is enabled only while neither
    // option is 1, and these branches cover the pairs that remain.
    if (Car_Option() == 3) {
        Delete_All();
    } else if (Car_Option() == 2 && Site_Option() == 2) {
        if (cardb::selectedCarrier().isEmpty() || cardb::selectedSite().isEmpty()) {
            Message_Box("Please Select Carrier or Site!", msgstyle::Warning, "Error");
            return;
        }
        written = Delete_Site();
    } else if (Car_Option() == 2 && Site_Option() == 3) {
        if (cardb::selectedCarrier().isEmpty()) {
            Message_Box("Please Select Carrier!", msgstyle::Warning, "Error");
            return;
        }
        written = Delete_Carrier_Sites();
    }
    showSelection();
    // saved() has already told the operator of a failed write, so only the completion message is
    // withheld.
    if (written)
        Message_Box("Delete Completed!", msgstyle::Warning, "Delete");
}

void frmCardel::Delete_All()
{
    logbook::deleteAll();
    CWButton2->setEnabled(false);
}

bool frmCardel::Delete_Carrier_Sites()
{
    // An empty result carries no save to report on and counts as success.
    const auto r = logbook::deleteCarrierSites(Hist_Option());
    return !r || saved(*r);
}

bool frmCardel::Delete_Site() { return saved(logbook::deleteSite()); }

void frmCardel::CWButton1_ValueChanged(bool value)
{
    if (value)
        datamng::openSelectList(this, SelectReturn::RecordDelete, false);
}

void frmCardel::CWButton2_ValueChanged(bool value)
{
    if (value)
        datamng::openSelectList(this, SelectReturn::RecordDelete, true);
}

// Runs on every value change, on or off.
void frmCardel::CWButton3_ValueChanged(bool)
{
    // This ends in the same state however often it runs, with all three options at 1 and Delete
    // disabled.
    Option_Select(1, 1);
    Option_Select(2, 1);
    Option_Select(3, 1);
}

void frmCardel::CWButton4_ValueChanged(bool value)
{
    if (!value)
        return;
    forms::get<frmDatadel>()->Show();
    Hide();
}
