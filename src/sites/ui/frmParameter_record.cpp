// The parameter editor as the record editor: its carrier and site faces (built here, filled by the
// carrier/site list), the site-name filter, the comment toggle, and the Back button of every face:
// the parameter check, then the plain apply for the analyzer screen or the store of the edited or
// new carrier or site with its history folder and the save of CARSEL.INI.
#include "screens/ui/frmParameter.h"

#include "core/state/Globals.h"
#include "core/util/MessageBox.h"
#include "engine/ImFreq.h"
#include "platform/VbNum.h"
#include "platform/ui/controls/ControlStyle.h"
#include "screens/ui/ParamKeypad.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"
#include "sites/CarSiteDb.h"
#include "sites/HistoryDir.h"
#include "sites/RecordEdits.h"
#include "sites/ui/FrmSelect.h"
#include "sites/ui/OtherScreens.h"

namespace {

template <class T>
T* named(T* control, const char* name, int index = -1)
{
    control->setObjectName(keypad::controlName(QString::fromLatin1(name), index));
    return control;
}

template <class T>
T* placed(T* control, int left, int top, int width, int height)
{
    control->Move(left, top, width, height);
    return control;
}

// The main field screen's IM frequency read-out, lblimfreq(0), once that screen has it.
void setFieldImFrequency(const QString& text)
{
    if (!forms::loaded<frmMainTop>())
        return;
    if (auto* label = forms::get<frmMainTop>()->findChild<VbLabel*>(QStringLiteral("lblimfreq(0)")))
        label->setCaption(text);
}

} // namespace

// The carrier face: the carrier name where the measurement face has its title. The site face:
// the carrier's name in Picture1(0), the site fields in Picture1(1) and, in their place while the
// comment toggle is on, the info box Picture2.
void frmParameter::buildRecordFaces()
{
    txtname = placed(named(new VbTextBox(this), "txtname"), 240, 480, 8400, 720);
    txtname->setPlaceholderText("Carrier Name");
    txtname->hide();

    // The record frames lie over the measurement face's panels: they paint their own background.
    VbFrame* header = new VbFrame("Carrier", this);
    header->setAutoFillBackground(true);
    Picture1.add(0, placed(named(header, "Picture1", 0), 120, 120, 8760, 1320));
    txt_site_name = placed(named(new VbTextBox(header), "txt_site_name"), 120, 360, 8400, 720);
    txt_site_name->setEnabled(false);
    header->hide();

    VbFrame* site = new VbFrame("Site", this);
    site->setAutoFillBackground(true);
    Picture1.add(1, placed(named(site, "Picture1", 1), 120, 1560, 15060, 2880));
    const char* const titles[] = {"Site", "Feed", "Sector", "User"};
    const int lefts[] = {180, 3900, 7620, 11340};
    for (int k = 0; k < 4; ++k) {
        auto* l = new VbLabel(QString::fromLatin1(titles[k]), site);
        l->setFont(controlstyle::controlFont(12));
        Label3.add(k, placed(named(l, "Label3", k), lefts[k], 360, 3540, 330));
    }
    txt_site = placed(named(new VbTextBox(site), "txt_site"), lefts[0], 720, 3540, 720);
    txt_feed = placed(named(new VbTextBox(site), "txt_feed"), lefts[1], 720, 3540, 720);
    txt_sector.add(0, placed(named(new VbTextBox(site), "txt_sector", 0), lefts[2], 720, 3540, 720));
    txt_user.add(1, placed(named(new VbTextBox(site), "txt_user", 1), lefts[3], 720, 3540, 720));

    Picture2 = placed(named(new VbFrame("Comment", site), "Picture2"), 180, 330, 10980, 2460);
    txt_info = placed(named(new VbTextArea(Picture2), "txt_info"), 120, 360, 10740, 1980);
    Picture2->hide();

    CWbtcomment = placed(named(new CWButton(site), "CWbtcomment"), 11340, 1740, 3540, 900);
    CWbtcomment->setOffText("Comment");
    CWbtcomment->setOnText("Site Info");
    site->hide();
}

void frmParameter::wireRecordHandlers()
{
    CWbtnclose->onValueChanged = [this](bool v) { CWbtnclose_ValueChanged(v); };
    CWbtcomment->onValueChanged = [this](bool v) { CWbtcomment_ValueChanged(v); };
    txt_site->onKeyPress = [this](int& k) { txt_site_KeyPress(k); };
    txt_info->onGotFocus = [this] { textFieldFocused(txt_info, false); };
    txt_info->onLostFocus = [] { Param_Color_Reset(); };
}

bool frmParameter::emptytxt(short mode) const
{
    switch (mode) {
    case 1:
        return txtname->Text().isEmpty();
    case 3:
        return txt_site->Text().isEmpty() || txt_feed->Text().isEmpty() || txt_sector(0).Text().isEmpty() ||
               txt_user(1).Text().isEmpty();
    default:
        return false;
    }
}

void frmParameter::txt_site_KeyPress(int& keyAscii)
{
    if (!cardb::siteKeyRefused(keyAscii))
        return;
    keyAscii = 0;
    Message_Box("The Site cannot use special characters.", 16, "String ERROR");
}

void frmParameter::CWbtcomment_ValueChanged(bool value)
{
    Picture2->setVisible(value);
    for (QWidget* w : {static_cast<QWidget*>(txt_site), static_cast<QWidget*>(txt_feed),
                       static_cast<QWidget*>(&txt_sector(0)), static_cast<QWidget*>(&txt_user(1))})
        w->setVisible(!value);
    for (int k = 0; k < 4; ++k)
        Label3(k).setVisible(!value);
}

void frmParameter::CWbtnclose_ValueChanged(bool value)
{
    if (!value)
        return;
    Check_Parameters({imfreq::carrierValue(CWeditfreq(1).Value()), imfreq::carrierValue(CWeditfreq(2).Value()),
                      imfreq::carrierValue(CWeditpower(1).Value()), imfreq::carrierValue(CWeditpower(2).Value())});
    if (G.Param_Invalid != 0) {
        const dialogs::Request w = imfreq::checkValueWarning(G.Param_Error_Text);
        Message_Box(w.text, w.style, w.title);
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        return;
    }

    if (G.Analyzer_On != 0) {
        // The plain apply: the wanted levels for the analyzer screen, nothing stored.
        G.Tx_Level[0] = static_cast<float>(CWeditpower(1).Value());
        G.Tx_Level[1] = static_cast<float>(CWeditpower(2).Value());
        if (TxtOff(1).Visible())
            G.Tx_Level[0] = 0;
        else if (TxtOff(2).Visible())
            G.Tx_Level[1] = 0;
        otherscreens::analyzerFrequencyMode();
        forms::get<frmMain>()->Show();
        return;
    }

    FrmSelect* list = forms::get<FrmSelect>();
    if (G.Select_Kind == 0) {
        if (vb::Val(lblpara_im->Caption()) == 0)
            setFieldImFrequency(QStringLiteral("____._"));
        txtname->setText(vb::Trim(txtname->Text()));
        if (list->writemode == 2) {
            list->DUPLICATE_c();
            if (dupli != 0) {
                Message_Box(QStringLiteral("'Name' already exists.\r\nChange value please."), 0, QString());
                return;
            }
            if (!emptytxt(1)) {
                // The carrier code starts with the name's first character and names a folder.
                if (!cardb::carrierNameUsable(txtname->Text())) {
                    Message_Box("The Carrier cannot begin with special characters.", 16, "String ERROR");
                    return;
                }
                CAR_SAVE();
            }
        } else if (list->writemode == 1) {
            if (!emptytxt(1))
                CAR_EDIT();
        } else {
            return;
        }
    } else if (G.Select_Kind == 4) {
        txt_site->setText(vb::Trim(txt_site->Text()));
        if (list->writemode == 3) {
            if (!emptytxt(3))
                SITE_EDIT();
        } else if (list->writemode == 4) {
            if (!emptytxt(3))
                SITE_SAVE();
        } else {
            return;
        }
    } else {
        return;
    }
    Hide();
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

bool frmParameter::saveRecords()
{
    const cardb::SaveResult r = Save_Car_Site();
    if (!r.ok)
        Message_Box(QStringLiteral("The carrier and site list could not be saved.") + "\r\n" + cardb::filePath() +
                        "\r\n" + r.error,
                    48, "Carrier/Site List");
    return r.ok;
}

void frmParameter::CAR_EDIT()
{
    if (cardb::editCarrier(carrierValues(*this)))
        saveRecords();
}

void frmParameter::SITE_EDIT()
{
    if (cardb::editSite(siteValues(*this)))
        saveRecords();
}

// A new record that cannot be saved leaves the selection as it was: the list reloads the file,
// which does not hold the record.
void frmParameter::CAR_SAVE()
{
    const short before = G.Car_Index;
    const QString code = cardb::addCarrier(txtname->Text(), carrierValues(*this));
    History_Dir(code);  // a folder that cannot be made is not reported
    if (!saveRecords())
        G.Car_Index = before;
}

void frmParameter::SITE_SAVE()
{
    const short before = G.Site_Index;
    const auto code = cardb::addSite(siteValues(*this));
    if (!code)
        return;
    History_Dir(vb::Trim(cardb::selectedCarrier().value(cardb::kCarCode)), *code);
    if (!saveRecords())
        G.Site_Index = before;
}
