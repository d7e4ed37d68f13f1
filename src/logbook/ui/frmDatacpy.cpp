/*
 * Collects an export path, a site option and a date choice, hands them as one CopyJob to
 * History_Copy and shows the outcome. The constructor builds the panels, Form_Load selects the
 * starting options, and Form_Activate refreshes what depends on the shared carrier and site
 * selection. Copy and Eject share the m_busy flag, so neither starts while the other is running.
 * Back leaves for the field screen, while Advanced goes on to the history delete page.
 */
#include "logbook/ui/frmDatacpy.h"

#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/util/MessageBox.h"
#include "logbook/ExportPath.h"
#include "logbook/HistoryCopy.h"
#include "logbook/ui/LogbookStyle.h"
#include "logbook/ui/frmDatadel.h"
#include "platform/Clock.h"
#include "platform/DriveEjector.h"
#include "platform/VbNum.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/ControlStyle.h"
#include "platform/ui/controls/VbFrame.h"
#include "platform/ui/controls/VbLabel.h"
#include "platform/ui/controls/VbTextBox.h"
#include "sites/CarSiteDb.h"

frmDatacpy::frmDatacpy()
{
    setCaption("Data Mng");
    logbookstyle::paintBackground(this);
    datamng::headingPanel(this, "COPY - History (log files)");
    buildExportPanel();
    buildOptionPanels();
    buildBottomRow();
}

void frmDatacpy::buildExportPanel()
{
    VbFrame* box = datamng::panel(this, "Frame_export", "Export", 8, 60, 1004, 132);
    auto* hint = new VbLabel("Enter the USB or external HDD drive and \n"
                             ".log name to copy the log file in C drive.",
                             box);
    hint->setObjectName("lbl_export");
    hint->setFont(controlstyle::controlFont(11));
    hint->Move(14 * 15, 28 * 15, 520 * 15, 44 * 15);

    txt_dir = new VbTextBox(box);
    txt_dir->setObjectName("txt_dir");
    txt_dir->setFont(controlstyle::controlFont(13));
    txt_dir->setText(logbook::kExportDefault);
    txt_dir->Move(14 * 15, 80 * 15, 520 * 15, 40 * 15);
    // The default path doubles as a prompt: focus empties the box while it holds exactly that
    // text, and leaving the box empty puts it back. Other text stays untouched.
    txt_dir->onGotFocus = [this] {
        if (txt_dir->Text() == logbook::kExportDefault)
            txt_dir->setText(QString());
    };
    txt_dir->onLostFocus = [this] {
        if (txt_dir->Text().isEmpty())
            txt_dir->setText(logbook::kExportDefault);
    };

    datamng::caption(box, "lbl_eject", "Safely remove the USB", 548, 33, 302);
    CWBt_sel_era = logbookstyle::button(box, "Eject", 860, 26, 130, 44);
    CWBt_sel_era->setObjectName("CWBt_sel_era");
    CWBt_sel_era->onValueChanged = [this](bool v) { CWBt_sel_era_ValueChanged(v); };

    datamng::caption(box, "lbl_ers", "Remove the USB  after copy?", 548, 85, 302);
    // This switch has no handler: it latches, and its state is read once, as removeAfter, when a
    // copy starts.
    CWBt_ers = new CWButton(box);
    CWBt_ers->setObjectName("CWBt_ers");
    CWBt_ers->setMode(CWButton::Mode::Latching);
    CWBt_ers->setFont(controlstyle::controlFont(12, true));
    CWBt_ers->setOffText("OFF");
    CWBt_ers->setOnText("ON");
    CWBt_ers->Move(860 * 15, 78 * 15, 130 * 15, 44 * 15);
}

void frmDatacpy::buildOptionPanels()
{
    const int row = datamng::kFirstRow;
    VbFrame* sitePanel = datamng::panel(this, "Frame_site", "Site", 8, 202, 500, 252);
    // Options start at 2 because this page offers no None. A first step from the unset value 0
    // therefore gives 2, and Copy is never disabled because of an option.
    CWButton8 = datamng::optionPanel(sitePanel, "CWButton8", Pic_chk2,
                                     {{2, "Specific:", 110, row, 86}, {3, "All:", 236, row, 50}},
                                     [this](short k) { Option_Select(2, k); });
    site.build(sitePanel, 12, row + 66, 476);

    CWButton9 = datamng::historyPanel(this, "CWButton9", Pic_chk3, 516, 202, 496,
                                      [this](short k) { Option_Select(3, k); });

    VbFrame* datePanel = datamng::panel(this, "Frame_date", "Date", 516, 362, 496, 92);
    dates.build(datePanel);
}

void frmDatacpy::buildBottomRow()
{
    CWbtcopy = datamng::barButton(this, "CWbtcopy", "Copy", 8, [this](bool v) { CWbtcopy_ValueChanged(v); });
    CWButton1 = datamng::barButton(this, "CWButton1", "Carrier", 162);
    CWButton2 = datamng::barButton(this, "CWButton2", "Site", 316, [this](bool v) { CWButton2_ValueChanged(v); });
    CWButton5 = datamng::barButton(this, "CWButton5", "Advanced", 470, [this](bool v) { CWButton5_ValueChanged(v); });
    CWButton3 = datamng::barButton(this, "CWButton3", "Default", 712, [this](bool v) { CWButton3_ValueChanged(v); });
    CWButton4 = datamng::barButton(this, "CWButton4", "Back", 866, [this](bool v) { CWButton4_ValueChanged(v); });
}

void frmDatacpy::Form_Load()
{
    Option_Select(2, 2);
    Option_Select(3, 1);
}

void frmDatacpy::Form_Activate()
{
    datamng::frameTitle("DOV Irederev - Data Copy History");
    // Site can be used only while the carrier index is not 0. This and the read-out are refreshed
    // at each activation, because the selection is shared and may have changed since the last one.
    CWButton2->setEnabled(G.Car_Index != 0);
    site.show(cardb::selectedSite());
    if (txt_dir->Text().isEmpty())
        txt_dir->setText(logbook::kExportDefault);
}

void frmDatacpy::Option_Select(int group, short option)
{
    // The null pointer takes the place of the carrier group, which this page does not have.
    datamng::selectOption(nullptr, &Pic_chk2, &Pic_chk3, group, option);
    Option_Fields_Enable(group);
}

void frmDatacpy::Option_Fields_Enable(int group)
{
    if (group == 2)
        site.setEnabled(Site_Option() != 3);
    else if (group == 3)
        dates.applyOption(Hist_Option());
}

void frmDatacpy::CWbtcopy_ValueChanged(bool value)
{
    if (!value || m_busy)
        return;
    // Set before the work starts and cleared only on the last line, after the message has closed.
    // A return added in between would have to clear it too, or Copy and Eject would both stay
    // blocked.
    m_busy = true;
    // The box is read before the button is disabled: the focus that leaves the disabled button
    // may land in the box, whose focus clears the default path.
    logbook::CopyJob job;
    job.exportText = txt_dir->Text();
    CWbtcopy->setEnabled(false);
    job.siteOption = Site_Option();
    job.histOption = Hist_Option();
    job.today = clk::Now().date();
    job.fromText = dates.fromText();
    job.toText = dates.toText();
    job.removeAfter = CWBt_ers->Value();
    const logbook::CopyOutcome out = logbook::History_Copy(job);
    // Fills the box again from the outcome, since the focus change described above may have
    // emptied it.
    txt_dir->setText(out.exportText);
    Message_Box(out.text, msgstyle::Warning, out.title);
    CWbtcopy->setEnabled(true);
    m_busy = false;
}

void frmDatacpy::CWBt_sel_era_ValueChanged(bool value)
{
    if (!value || m_busy)
        return;
    m_busy = true;
    // Without a usable path no eject is tried: the conditional makes a failed EjectResult instead,
    // so both kinds of failure reach the same error message below. The text is trimmed here,
    // whereas Copy passes it on as typed.
    const auto path = logbook::exportNativePath(vb::Trim(txt_dir->Text()));
    const EjectResult r = path ? ejector::current().eject(*path)
                               : EjectResult{false, "The USB device cannot be removed: no USB "
                                                    "device or external disk is there."};
    if (r.ok)
        Message_Box("The USB Device can now be safely removed from the system.", msgstyle::Warning, "");
    else
        Message_Box(r.error, msgstyle::Warning, "Eject Error!");
    m_busy = false;
}

void frmDatacpy::CWButton2_ValueChanged(bool value)
{
    if (value)
        datamng::openSelectList(this, SelectReturn::HistoryCopy, true);
}

// Runs on every value change, on or off.
void frmDatacpy::CWButton5_ValueChanged(bool)
{
    forms::get<frmDatadel>()->Show();
    Hide();
}

void frmDatacpy::CWButton3_ValueChanged(bool value)
{
    // Sets only the path; the site and history options stay, unlike Default on the two delete
    // pages, which resets the options.
    if (value)
        txt_dir->setText(logbook::kExportDefaultD);
}

void frmDatacpy::CWButton4_ValueChanged(bool value)
{
    if (!value)
        return;
    hooks().showFieldScreen();
    Hide();
}
