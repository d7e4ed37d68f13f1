// The main field screen's activation: the selected carrier and site, the IM display, the level
// bar, the unit's band and identity, the restart when the unit reports another band, and the
// unit's idle state.
#include "screens/ui/frmMainTop.h"

#include "core/band/BandPlan.h"
#include "core/config/Config.h"
#include "core/link/RfCommands.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/Leaving.h"
#include "core/state/RunOwner.h"
#include "core/ui/frmMDI.h"
#include "core/util/MessageBox.h"
#include "engine/ImFreq.h"
#include "platform/VbNum.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/CWSlide.h"
#include "platform/ui/controls/Twips.h"
#include "screens/FieldRules.h"
#include "screens/LevelBar.h"
#include "screens/UnitIdentity.h"
#include "screens/ui/frmMainTop_places.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmParameter.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <memory>

namespace {

frmMDI* frame() { return forms::loaded<frmMDI>() ? forms::get<frmMDI>() : nullptr; }

const QColor kGrey(192, 192, 192);

// The main field screen whose first activation (its start-up's) has applied the selection. Every
// start loads the screen anew, so a screen other than this one is on its first activation.
QPointer<frmMainTop>& selectionApplier()
{
    static QPointer<frmMainTop> screen;
    return screen;
}

} // namespace

void frmMainTop::Form_Activate()
{
    // A restart or a close under way: the activation would talk to the unit (and might decide
    // a restart) in the middle of it.
    if (leaving::active())
        return;
    frmMDI* mdi = frame();
    if (mdi) {
        mdi->setWindowTitle("DOV Irederev - Field Measurement Mode");
        mdi->window_set();
    }
    // A run of any kind that is on keeps the unit as it is: no idle frames under it.
    if (run::owner().runOn())
        return;
    // The activation under way sends the idle state and ends with the RSSI poll: a second one
    // would only send it again.
    if (activationUnderWay())
        return;
    m_activation = std::make_unique<coro::Started>(activation(), [] {});
    m_activation->start();
}

// The activation goes on after an exchange only while the program stays: a restart or a close
// decided meanwhile owns the unit.
coro::Task<> frmMainTop::activation()
{
    // No run starts, and a client's line waits, until the unit is in its idle state.
    const run::ScreenChange change;
    // The exchanges asked before this one (the RSSI read under way) end first: the start-over
    // below must not cut one short.
    coro::Task<> free = seriallink::linkFree();
    co_await free;
    if (leaving::active())
        co_return;
    // Starting over after a link failure: the link may be used again for the re-initialisation,
    // on a device that came back under its name too.
    coro::Task<> startOver = seriallink::startOver();
    co_await startOver;
    if (frmMDI* mdi = frame()) {
        for (QAction* a : {mdi->mnuconnection, mdi->mnuhistorystart, mdi->mnuhistorystop,
                           mdi->mnuinitial, mdi->mnuktrnconfig})
            a->setEnabled(false);
        mdi->mnutipindicate->setVisible(false);
    }

    if (!applySelection()) {
        activationError();
        co_return;
    }

    setGeometry(0, 0, twips::toPx(15390), twips::toPx(10980));
    run::owner().setAnalyzerActive(false);
    showImDisplay();
    if (frmMDI* mdi = frame())
        mdi->Status_Panel_Clear();
    Picture1->hide();
    resetLevelBar();

    lbaud->setForeColor(G.Sound_Set == 1 ? kGrey : QColor(Qt::black));
    lbalc->setForeColor(forms::frmParameter_()->CWButton1->Value()
                            ? QApplication::palette().color(QPalette::ButtonText)
                            : kGrey);
    G.Active_Band = fieldrules::activeBand(G.Eqp_Band, G.Dual_Mode, G.Band_Set);

    // The band and identity count only from an answered query: a failed one leaves the buffer
    // with an older reply, and never restarts the program.
    coro::Task<std::optional<BandReply>> band = readBandCode();
    const std::optional<BandReply> bandReply = co_await band;
    const bool answered = bandReply.has_value();
    if (leaving::active())
        co_return;
    if (answered)
        readIdentity(*bandReply);
    forms::frmParameter_()->Hide();
    // A touch served while the band query waited may have started a run: the screen stays as the
    // run locked it.
    if (!run::owner().runOn())
        CWbtnselect(5).setEnabled(true);

    // Its verdict is read below (Comm_Fail).
    co_await seriallink::exchangeUnread(
        seriallink::Request::byte(rfcmd::BandSelect, 0, (G.Dual_Mode == "DUAL" && G.Band_Set != "BAND1") ? 1 : 0));
    if (leaving::active())
        co_return;

    if (answered && G.Unit_Band.trimmed() != G.Eqp_Band.trimmed()) {
        Equipment_Select();
        requestRestart();
        co_return;
    }
    if (G.Comm_Fail == 1) {
        G.Comm_Fail = 0;
        co_return;
    }
    // A run started meanwhile keeps the unit as it sets it: no idle frames under it.
    if (run::owner().runOn())
        co_return;

    // Idle state: sound off, receiver bandwidth, start, both HPAs off, both levels 16.0 dBm.
    co_await sent::soundLevel(0, 0);
    co_await sent::byteCommand(rfcmd::Bandwidth, 0, G.Band_Width);
    co_await sent::byteCommand(rfcmd::Start, 0, 0);
    coro::Task<> off = hpaOffPairs();
    co_await off;
    for (int k = 1; k <= 2; ++k)
        co_await seriallink::exchangeUnread(seriallink::Request::word(rfcmd::Level, k, 160));
    // The RSSI poll is this screen's: not when another screen came to the front meanwhile, nor
    // once the program leaves.
    if (!leaving::active() && forms::activeForm() == this)
        Timer_rssi->setEnabled(true);
}

// The selected carrier and site into this screen, the analyzer screen's read-outs and the
// parameter editor. False, with what was applied until then kept, for a selection that names no
// record.
bool frmMainTop::applySelection()
{
    const bool startUp = selectionApplier() != this;
    selectionApplier() = this;
    lblnote->hide();
    const auto carrier = fieldrules::select(G.Car_List, G.Car_Index);
    if (carrier.kind == fieldrules::Selection::Kind::Invalid)
        return false;
    if (carrier.kind != fieldrules::Selection::Kind::Record || (startUp && carrierLeftByBandChange(carrier))) {
        CWbtnselect(4).setEnabled(false);
        clearSite();
        return true;
    }
    applyCarrierFrequencies(carrier);
    chooseImRxBand(carrier);
    applyCarrierLevels(carrier);
    G.Car_Band = G.Eqp_Band.trimmed();
    CWbtnselect(4).setEnabled(true);
    return applySite();
}

// At a start's first activation, a carrier applied on another band that the unit's band cannot
// carry (the unit's band changed, and the program restarted on it) is not applied: the selection
// ends, the screen runs on the band's initial carriers that the start applied, as with none
// chosen, and the note says why. Nobody is asked: the start-up goes on to its end without
// waiting for a person. A carrier chosen on the band in use is applied as it is (the RF button
// refuses one beyond the band).
bool frmMainTop::carrierLeftByBandChange(const fieldrules::Selection& carrier)
{
    const QString band = G.Eqp_Band.trimmed();
    if (G.Car_Band.isEmpty() || G.Car_Band == band)
        return false;
    const double f1 = vb::Val(carrier.field(2));
    const double f2 = vb::Val(carrier.field(4));
    if (fieldrules::carrierFitsBand(f1, f2, fieldrules::bandRanges()))
        return false;
    G.Car_Index = 0;
    G.Site_Index = 0;
    G.Car_Band.clear();
    // The note in one line: its font made smaller down to the least size, then the carrier's
    // name shortened where a long one still does not fit.
    QString note = fieldrules::carrierNotFitNote(carrier.field(1), f1, f2, band);
    const QFont font = readoutplace::fitted("Arial", 10, note, lblnote->width(), lblnote->height());
    const QFontMetrics fm(font);
    if (fm.horizontalAdvance(note) > lblnote->width()) {
        const int room = lblnote->width() - fm.horizontalAdvance(fieldrules::carrierNotFitNote({}, f1, f2, band));
        note = fieldrules::carrierNotFitNote(fm.elidedText(carrier.field(1).trimmed(), Qt::ElideRight, std::max(room, 0)),
                                             f1, f2, band);
    }
    lblnote->setFont(font);
    lblnote->setCaption(note);
    lblnote->show();
    return true;
}

// The buttons that need a chosen site.
std::array<CWButton*, 5> frmMainTop::siteButtons()
{
    return {&CWbtnselect(6), CWbtdata, CWbtnRF, CWBtAging, CWbtpfd};
}

// No site chosen: its buttons off, its labels and title empty.
void frmMainTop::clearSite()
{
    for (CWButton* b : siteButtons())
        b->setEnabled(false);
    lblsite->setCaption("");
    lblfeeder->setCaption("");
    lblsector->setCaption("");
    G.Site_Title = "";
}

// The carrier record's frequencies into the parameter editor and both screens' read-outs.
void frmMainTop::applyCarrierFrequencies(const fieldrules::Selection& carrier)
{
    frmParameter* par = forms::frmParameter_();
    frmMain* main = forms::get<frmMain>();
    const double f1 = vb::Val(carrier.field(2));
    const double f2 = vb::Val(carrier.field(4));
    auto showFreq = [this, main](int i, double mhz) {
        const QString text = vb::Format(mhz, "###0.0");
        lblfreq(i).setCaption(text);
        main->lblfreq(i).setCaption(text);
    };
    showFreq(1, f1);
    showFreq(2, f2);
    // Carrier 1 must stay below carrier 2 at every step, or the editor refuses the new value.
    if (fieldrules::carrier2First(f1, par->CWeditfreq(2).Value())) {
        par->CWeditfreq(2).setValue(f2);
        par->CWeditfreq(1).setValue(f1);
    } else {
        par->CWeditfreq(1).setValue(f1);
        par->CWeditfreq(2).setValue(f2);
    }
    // The read-outs show what the editor holds: a record the editor refused leaves them on the
    // frequencies the unit will use. A carrier beyond the band, which the editor clamps to its
    // limit, shows as the record holds it, and the RF button refuses it.
    for (int i = 1; i <= 2; ++i) {
        const CWNumEdit& edit = par->CWeditfreq(i);
        const double stored = i == 1 ? f1 : f2;
        const bool beyond = stored < edit.Minimum() || stored > edit.Maximum();
        showFreq(i, beyond ? stored : edit.Value());
    }
}

// The receive band of the carrier record's IM frequency.
void frmMainTop::chooseImRxBand(const fieldrules::Selection& carrier)
{
    const double im = vb::Val(carrier.field(6));
    if (G.Dual_Rx == 1) {
        const bool upper = G.Rx2_Start <= im && im <= G.Rx2_Stop;
        forms::frmParameter_()->chooseRxBand(upper);
        G.Screen_Mode = upper ? 2 : 1;
    } else {
        forms::frmParameter_()->chooseRxBand(im > G.Rx_Stop);
    }
}

// The carrier record's levels into the parameter editor, Tx_Level and this screen's read-outs.
void frmMainTop::applyCarrierLevels(const fieldrules::Selection& carrier)
{
    frmParameter* par = forms::frmParameter_();
    const double p1 = vb::Val(carrier.field(3));
    const double p2 = vb::Val(carrier.field(5));
    par->CWeditpower(1).setValue(p1);
    par->CWeditpower(2).setValue(p2);
    par->TxtOff(1).hide();
    par->TxtOff(2).hide();
    G.Tx_Level[0] = static_cast<float>(p1);
    G.Tx_Level[1] = static_cast<float>(p2);
    lblpower(1).setCaption(vb::Format(G.Tx_Level[0], "#0.0"));
    lblpower(2).setCaption(vb::Format(G.Tx_Level[1], "#0.0"));
}

// The selected site into its labels and the title, its buttons on. False for a selection that
// names no record.
bool frmMainTop::applySite()
{
    const auto site = fieldrules::select(G.Car_Site_List, G.Site_Index);
    if (site.kind == fieldrules::Selection::Kind::Invalid)
        return false;
    if (site.kind != fieldrules::Selection::Kind::Record) {
        clearSite();
        return true;
    }
    lblsite->setCaption(site.field(1));
    lblfeeder->setCaption(site.field(2));
    lblsector->setCaption(site.field(3));
    for (CWButton* b : siteButtons())
        b->setEnabled(true);
    G.Site_Title = site.field(1) + " " + site.field(2) + " " + site.field(3);
    return true;
}

// The IM order and frequency labels of the receive band in use.
void frmMainTop::showImDisplay()
{
    if (G.Dual_Rx != 0 || G.Analyzer_Return != 0) {
        const bool upper = forms::get<frmMain>()->CWBtUL->Value() && G.Dual_Rx == 1;
        forms::frmParameter_()->chooseRxBand(upper);
        showImFreq(upper ? 2 : 1);
        G.Analyzer_Return = 0;
        return;
    }
    // One receive band: the band plan's side of it is the only choice.
    showImFreq(1);
}

short frmMainTop::showImFreq(int band)
{
    frmMain* a = forms::get<frmMain>();
    return band == 2 ? a->Show_IM_Freq2() : a->Show_IM_Freq();
}

// Back to the start of a run: the bar in dBc from -200 to -60, all marks at its low end.
void frmMainTop::resetLevelBar()
{
    G.Bar_Start = -200;
    G.Bar_Stop = -60;
    CWSlide1->SetMinMax(-200, G.Bar_Stop);
    CWSlide1->Pointers(1).setValue(-200);
    const float mean = levelbar::meanLevel(G.Tx_Level[0], G.Tx_Level[1]);
    const double reference = G.Top_Unit_dBm == 0 ? G.Bar_Ref : mean + G.Bar_Ref;
    CWSlide1->Pointers(2).setValue(reference);
    CWSlide1->Pointers(3).setValue(reference);
    G.Top_Max_dBm = mean + G.Bar_Start;
    CWSlide1->Pointers(4).setValue(-200);
    CWSlide1->Pointers(5).setValue(-200);
    txt_max->setLeft(levelbar::kStartLeft);
    txt_min->setLeft(levelbar::kStartLeft);
    txt_max->setText(vb::CStr(G.Bar_Start));
    txt_min->setText(vb::CStr(G.Bar_Start));
}

// The unit's identity and model limits, from a reply that carries them; a short reply leaves
// the previous identity and limits.
void frmMainTop::readIdentity(const std::array<uint8_t, 256>& rx)
{
    const auto id = unitidentity::decode(rx);
    if (!id)
        return;
    G.Cal_Date = id->Cal_Date;
    if (frmMDI* mdi = frame())
        mdi->panel(1)->setText("CAL: " + G.Cal_Date);
    G.Hw_Version = id->Hw_Version;
    G.Serial_No = id->Serial_No;
    Set_Model_Type(G.Hw_Version);
    if (const auto limits = unitidentity::levelLimits(G.Model_Type)) {
        frmParameter* par = forms::frmParameter_();
        for (int k = 1; k <= 2; ++k) {
            par->CWeditpower(k).setMaximum(limits->upper);
            par->CWeditpower(k).setMinimum(limits->lower);
        }
    }
    if (const auto code = unitidentity::modelCode(G.Model_Type))
        G.Model_Code = *code;
}

// A selection that names no record: the activation stops with the communication error, as
// every fault inside it does.
void frmMainTop::activationError()
{
    seriallink::setLinkImage(1);
    Message_Box("Serial Port (COM " + vb::CStr(G.Com_Port) + ") not open or available.\r\n" +
                    "Change or SET the COM port from the 'KTRN Equipment Manager'screen",
                msgstyle::OkOnly, "The communication error");
}
