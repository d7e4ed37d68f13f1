// The record editor the parameter editor hosts: its carrier and site panels (built here, filled by
// the carrier/site list), the site-name filter, the comment toggle, and the Back button of every
// panel: the parameter check, then the plain apply for the analyzer screen or the store of the
// edited or new carrier or site with its history folder and the save of CARSEL.INI.
#include "sites/ui/RecordEditor.h"

#include "core/state/Globals.h"
#include "core/util/MessageBox.h"
#include "engine/ImFreq.h"
#include "platform/VbNum.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/ControlStyle.h"
#include "screens/ui/ParamKeypad.h"
#include "screens/ui/frmParameter.h"
#include "screens/ui/frmMain.h"
#include "sites/CarSiteDb.h"
#include "sites/HistoryDir.h"
#include "sites/RecordEdits.h"
#include "sites/ui/FrmSelect.h"

namespace {

using keypad::named;
using keypad::placed;

} // namespace

// The carrier panel: the carrier name where the measurement panel has its title. The site panel:
// the carrier's name in Picture1(0), the site fields in Picture1(1) and, in their place while the
// comment toggle is on, the info box Picture2.
RecordEditor::RecordEditor(frmParameter& editor) : QObject(&editor), par(editor)
{
    buildRecordPanels();
    wireRecordHandlers();
}

void RecordEditor::buildRecordPanels()
{
    par.txtname = placed(named(new VbTextBox(&par), "txtname"), 240, 480, 8400, 720);
    par.txtname->setPlaceholderText("Carrier Name");
    par.txtname->hide();

    // The record frames lie over the measurement panel's panels: they paint their own background.
    VbFrame* header = new VbFrame("Carrier", &par);
    header->setAutoFillBackground(true);
    par.Picture1.add(0, placed(named(header, "Picture1", 0), 120, 120, 8760, 1320));
    par.txt_site_name = placed(named(new VbTextBox(header), "txt_site_name"), 120, 360, 8400, 720);
    par.txt_site_name->setEnabled(false);
    header->hide();

    VbFrame* site = new VbFrame("Site", &par);
    site->setAutoFillBackground(true);
    par.Picture1.add(1, placed(named(site, "Picture1", 1), 120, 1560, 15060, 2880));
    const char* const titles[] = {"Site", "Feed", "Sector", "User"};
    const int lefts[] = {180, 3900, 7620, 11340};
    for (int k = 0; k < 4; ++k) {
        auto* l = new VbLabel(QString::fromLatin1(titles[k]), site);
        l->setFont(controlstyle::controlFont(12));
        par.Label3.add(k, placed(named(l, "Label3", k), lefts[k], 360, 3540, 330));
    }
    par.txt_site = placed(named(new VbTextBox(site), "txt_site"), lefts[0], 720, 3540, 720);
    par.txt_feed = placed(named(new VbTextBox(site), "txt_feed"), lefts[1], 720, 3540, 720);
    par.txt_sector.add(0, placed(named(new VbTextBox(site), "txt_sector", 0), lefts[2], 720, 3540, 720));
    par.txt_user.add(1, placed(named(new VbTextBox(site), "txt_user", 1), lefts[3], 720, 3540, 720));

    par.Picture2 = placed(named(new VbFrame("Comment", site), "Picture2"), 180, 330, 10980, 2460);
    par.txt_info = placed(named(new VbTextArea(par.Picture2), "txt_info"), 120, 360, 10740, 1980);
    par.Picture2->hide();

    par.CWbtcomment = placed(named(new CWButton(site), "CWbtcomment"), 11340, 1740, 3540, 900);
    par.CWbtcomment->setOffText("Comment");
    par.CWbtcomment->setOnText("Site Info");
    site->hide();
}

void RecordEditor::wireRecordHandlers()
{
    par.CWbtnclose->onValueChanged = [this](bool v) { CWbtnclose_ValueChanged(v); };
    par.CWbtcomment->onValueChanged = [this](bool v) { CWbtcomment_ValueChanged(v); };
    par.txt_site->onKeyPress = [this](int& k) { txt_site_KeyPress(k); };
    par.txt_info->onGotFocus = [this] { par.textFieldFocused(par.txt_info, false); };
    par.txt_info->onLostFocus = [] { Param_Color_Reset(); };
    // The panels' fields: amber with the letter layout, white again when left.
    for (VbTextBox* box : {par.txtname, par.txt_site_name, par.txt_site, par.txt_feed, &par.txt_sector(0),
                           &par.txt_user(1)}) {
        box->onGotFocus = [this, box] { par.textFieldFocused(box, false); };
        box->onLostFocus = [] { Param_Color_Reset(); };
    }
}

void RecordEditor::activate()
{
    par.Picture1(1).Move(120, 1560);
    par.Picture1(0).Move(120, 120);
}

bool RecordEditor::emptytxt(short mode) const
{
    switch (mode) {
    case 1:
        return par.txtname->Text().isEmpty();
    case 3:
        return par.txt_site->Text().isEmpty() || par.txt_feed->Text().isEmpty() || par.txt_sector(0).Text().isEmpty() ||
               par.txt_user(1).Text().isEmpty();
    default:
        return false;
    }
}

void RecordEditor::txt_site_KeyPress(int& keyAscii)
{
    if (!cardb::siteKeyRefused(keyAscii))
        return;
    keyAscii = 0;
    Message_Box("The Site cannot use special characters.", msgstyle::Error, "String ERROR");
}

void RecordEditor::CWbtcomment_ValueChanged(bool value)
{
    par.Picture2->setVisible(value);
    for (QWidget* w : {static_cast<QWidget*>(par.txt_site), static_cast<QWidget*>(par.txt_feed),
                       static_cast<QWidget*>(&par.txt_sector(0)), static_cast<QWidget*>(&par.txt_user(1))})
        w->setVisible(!value);
    for (int k = 0; k < 4; ++k)
        par.Label3(k).setVisible(!value);
}

void RecordEditor::CWbtnclose_ValueChanged(bool value)
{
    if (!value)
        return;
    Check_Parameters({imfreq::carrierValue(par.CWeditfreq(1).Value()), imfreq::carrierValue(par.CWeditfreq(2).Value()),
                      imfreq::carrierValue(par.CWeditpower(1).Value()), imfreq::carrierValue(par.CWeditpower(2).Value())});
    if (G.Param_Invalid != 0) {
        const dialogs::Request w = imfreq::checkValueWarning(G.Param_Error_Text);
        Message_Box(w.text, w.style, w.title);
        par.setWindowState(par.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        return;
    }

    if (G.Analyzer_On != 0) {
        // The plain apply: the wanted levels for the analyzer screen, nothing stored.
        G.Tx_Level[0] = static_cast<float>(par.CWeditpower(1).Value());
        G.Tx_Level[1] = static_cast<float>(par.CWeditpower(2).Value());
        if (par.TxtOff(1).Visible())
            G.Tx_Level[0] = 0;
        else if (par.TxtOff(2).Visible())
            G.Tx_Level[1] = 0;
        forms::get<frmMain>()->CWbtnmode(0).setValue(true);
        forms::get<frmMain>()->Show();
        return;
    }

    FrmSelect* list = forms::get<FrmSelect>();
    if (G.Select_Kind == SelectKind::Carriers) {
        if (vb::Val(par.lblpara_im->Caption()) == 0)
            par.blankFieldImFrequency();
        par.txtname->setText(vb::Trim(par.txtname->Text()));
        if (list->writemode == FrmSelect::WriteMode::NewCarrier) {
            list->DUPLICATE_c();
            if (par.dupli != 0) {
                Message_Box(QStringLiteral("'Name' already exists.\r\nChange value please."),
                            msgstyle::OkOnly, QString());
                return;
            }
            if (!emptytxt(1)) {
                // The carrier code starts with the name's first character and names a folder.
                if (!cardb::carrierNameUsable(par.txtname->Text())) {
                    Message_Box("The Carrier cannot begin with special characters.", msgstyle::Error, "String ERROR");
                    return;
                }
                CAR_SAVE();
            }
        } else if (list->writemode == FrmSelect::WriteMode::EditCarrier) {
            if (!emptytxt(1))
                CAR_EDIT();
        } else {
            return;
        }
    } else if (G.Select_Kind == SelectKind::Sites) {
        par.txt_site->setText(vb::Trim(par.txt_site->Text()));
        if (list->writemode == FrmSelect::WriteMode::EditSite) {
            if (!emptytxt(3))
                SITE_EDIT();
        } else if (list->writemode == FrmSelect::WriteMode::NewSite) {
            if (!emptytxt(3))
                SITE_SAVE();
        } else {
            return;
        }
    } else {
        return;
    }
    par.Hide();
    list->Show();
}

namespace {

cardb::CarrierValues carrierValues(const frmParameter& p)
{
    auto level = [&p](int i) { return p.TxtOff(i).Visible() ? QStringLiteral("0") : vb::Str(p.CWeditpower(i).Value()); };
    return {vb::Str(p.CWeditfreq(1).Value()), level(1),
            vb::Str(p.CWeditfreq(2).Value()), level(2),
            vb::Str(p.CWeditimfreq->Value()), p.CWButton1->Value() ? QStringLiteral("True") : QStringLiteral("False")};
}

cardb::SiteValues siteValues(const frmParameter& p)
{
    return {p.txt_site->Text(), p.txt_feed->Text(), p.txt_sector(0).Text(), p.txt_user(1).Text(), p.txt_info->Text()};
}

} // namespace

bool RecordEditor::saveRecords()
{
    const cardb::SaveResult r = Save_Car_Site();
    if (!r.ok)
        Message_Box(QStringLiteral("The carrier and site list could not be saved.") + "\r\n" + cardb::filePath() +
                        "\r\n" + r.error,
                    msgstyle::Warning, "Carrier/Site List");
    return r.ok;
}

void RecordEditor::CAR_EDIT()
{
    if (cardb::editCarrier(carrierValues(par)))
        saveRecords();
}

void RecordEditor::SITE_EDIT()
{
    if (cardb::editSite(siteValues(par)))
        saveRecords();
}

// A new record that cannot be saved leaves the selection as it was: the list reloads the file,
// which does not hold the record.
void RecordEditor::CAR_SAVE()
{
    const short before = G.Car_Index;
    const QString code = cardb::addCarrier(par.txtname->Text(), carrierValues(par));
    History_Dir(code);  // a folder that cannot be made is not reported
    if (!saveRecords())
        G.Car_Index = before;
}

void RecordEditor::SITE_SAVE()
{
    const short before = G.Site_Index;
    const auto code = cardb::addSite(siteValues(par));
    if (!code)
        return;
    History_Dir(vb::Trim(cardb::selectedCarrier().value(cardb::kCarCode)), *code);
    if (!saveRecords())
        G.Site_Index = before;
}
