// The configuration's apply step: what KTRN.CFG holds, put into the screens' controls (field
// limits, carrier settings, read-outs, ALC indicator, reference cursors, receive-band button), and
// the controls' values the save takes back.
#include "screens/ui/ConfigApply.h"

#include "core/config/Config.h"
#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/util/MessageBox.h"
#include "platform/VbNum.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/CWSlide.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"
#include "screens/ui/frmParameter.h"
#include "screens/ui/frmswppara.h"

#include <QColor>

namespace {

// Both screens' carrier frequency read-outs (1, 2).
void showCarrierFreq(int i, const QString& text)
{
    forms::get<frmMain>()->lblfreq(i).setCaption(text);
    forms::get<frmMainTop>()->lblfreq(i).setCaption(text);
}

// The level edits start from the wanted levels read (code writes: the other level stays).
void showWantedLevels(frmParameter* par)
{
    par->CWeditpower(1).setValue(G.Tx_Level[0]);
    par->CWeditpower(2).setValue(G.Tx_Level[1]);
}

// The carrier frequency edits' limits from the band plan of `band` (`carrier1`: the carrier-1
// frequency the sweep's lower limit starts from on LTE700ULA). A value outside them is brought to
// the nearer limit quietly (Cfg_Applying), as the file's values are.
void applyFreqLimits(const QString& band, float carrier1)
{
    const bool awsPcs = band == QLatin1String("AWS/PCS");
    frmParameter* par = forms::frmParameter_();
    par->CWeditfreq(1).setMinimum(G.Tx_Start[1]);
    par->CWeditfreq(1).setMaximum(awsPcs ? G.Tx2_Stop[1] : G.Tx_Stop[1]);
    par->CWeditfreq(2).setMinimum(G.Tx_Start[2]);
    par->CWeditfreq(2).setMaximum(awsPcs ? G.Tx2_Stop[2] : G.Tx_Stop[2]);

    CWNumEdit& sweep1 = forms::frmswppara_()->CWeditswpfreq(1);
    sweep1.setMinimum(band == QLatin1String("LTE700ULA") ? -vb::Int(-carrier1) : G.Tx_Start[1]);
    sweep1.setMaximum(G.Tx_Stop[1]);
    forms::frmswppara_()->CWeditswpfreq(2).setMinimum(G.Tx_Start[2]);
    forms::frmswppara_()->CWeditswpfreq(2).setMaximum(G.Tx_Stop[2]);
}

// The band's limits: the carrier edits, the sweep dialog's range and start values, the analyzer
// screen's frequency slide.
void applyLimits(const config::ConfigRecord& r, const QString& band)
{
    G.Cfg_Applying = 1;
    applyFreqLimits(band, static_cast<float>(r.carrier1Freq));
    forms::frmswppara_()->CWeditswpfreq(1).setValue(G.Tx_Start[1]);
    G.Cfg_Applying = 0;

    G.Band_Width = 2;

    forms::frmswppara_()->CWeditswpfreq(2).setValue(G.Tx_Stop[2]);
    forms::frmswppara_()->CWeditswpfreq(0).setValue(G.Tx_Start[1]);
    forms::frmswppara_()->CWeditswpfreq(3).setValue(G.Tx_Stop[2]);

    forms::get<frmMain>()->CWSlide1->setMinimum(G.Tx_Start[1]);
    forms::get<frmMain>()->CWSlide1->setMaximum(G.Tx_Stop[2]);
}

// The saved carrier settings. False when the ALC line is no truth value: the apply step ends
// there, quietly.
bool applySavedCarriers(const config::ConfigRecord& r)
{
    frmParameter* par = forms::frmParameter_();
    G.Cfg_Applying = 1;
    par->CWeditfreq(1).setValue(r.carrier1Freq);
    G.Tx_Level[0] = r.carrier1Level;
    par->CWeditfreq(2).setValue(r.carrier2Freq);
    G.Tx_Level[1] = r.carrier2Level;
    par->CWeditoffset(1).setValue(r.offset);
    G.Cfg_Applying = 0;
    showWantedLevels(par);
    forms::get<frmMain>()->CWeditref->setValue(r.refLine);
    G.Direction_Text = QStringLiteral("Reverse");
    bool ok = false;
    const bool alcOn = config::toBool(r.alcText, &ok);
    if (!ok)
        return false;
    par->CWButton1->setValue(alcOn);
    showCarrierFreq(1, vb::Format(static_cast<float>(r.carrier1Freq), "####0.0"));
    showCarrierFreq(2, vb::Format(static_cast<float>(r.carrier2Freq), "####0.0"));
    return true;
}

// The band's initial carrier settings.
void applyInitialCarriers(const config::ConfigRecord& r, const QString& band)
{
    frmParameter* par = forms::frmParameter_();
    par->CWeditfreq(1).setValue(G.Tx_Start[1]);
    G.Tx_Level[0] = r.initLevel1;
    const short carrier2 = config::bandIsOneOf(band, {"Wibro.", "Wibro", "GSM Portable"}) ? G.Tx_Start[2] : G.Tx_Stop[2];
    par->CWeditfreq(2).setValue(carrier2);
    G.Tx_Level[1] = r.initLevel2;
    par->CWeditoffset(1).setValue(r.initOffset);
    showWantedLevels(par);
    forms::get<frmMain>()->CWeditref->setValue(r.initRefLine);
    G.Direction_Text = QStringLiteral("Reverse");
    par->CWButton1->setValue(true);
    showCarrierFreq(1, vb::Format(G.Tx_Start[1], "####0.0"));
    showCarrierFreq(2, vb::Format(carrier2, "####0.0"));
}

// The analyzer screen's ALC indicator as the ALC button stands.
void showAlc()
{
    VbLabel* alc = forms::get<frmMain>()->lblindalc;
    if (forms::frmParameter_()->CWButton1->Value()) {
        alc->setForeColor(QColor(255, 0, 0));
        alc->setCaption("ALC ON");
        G.Alc_Off = 0;
    } else {
        alc->setForeColor(QColor(255, 255, 0));
        alc->setCaption("ALC OFF");
        G.Alc_Off = 1;
    }
}

// The reference line's cursors on the analyzer screen's graphs.
void placeReferenceCursors()
{
    frmMain* main = forms::get<frmMain>();
    const double level = vb::Val(vb::Format(main->CWeditref->Value(), "###0.0"));
    main->CWGraph1->Cursors(1).setYPosition(level);
    main->CWGraph2->Cursors(1).setYPosition(level);
    main->CWGraph3->Cursors(3).setYPosition(level);
}

// Puts what was read into the screens: field limits, the carrier settings (saved or initial),
// read-outs, ALC indicator, reference cursors and the analyzer screen's receive-band button.
void applyRecord(const config::ConfigRecord& r, int mode)
{
    const QString band = vb::Trim(G.Eqp_Band);
    applyLimits(r, band);
    config::applyBandTable(band);
    if (mode == 1 && (r.Status == 1 || r.Status == 3)) {
        if (!applySavedCarriers(r))
            return;
    } else {
        applyInitialCarriers(r, band);
    }

    if (G.Cfg_Missing == 2)
        Message_Box("Configration Data is Initialized.", msgstyle::Warning, "");
    showAlc();
    placeReferenceCursors();

    frmParameter* par = forms::frmParameter_();
    showCarrierFreq(1, vb::Format(par->CWeditfreq(1).Value(), "####0.0"));
    showCarrierFreq(2, vb::Format(par->CWeditfreq(2).Value(), "####0.0"));
    forms::get<frmMain>()->CWBtUL->setValue(par->CWBtUL->Value() && G.Dual_Rx == 1);
}

void controlsToRecord(config::ConfigRecord& r)
{
    frmParameter* par = forms::frmParameter_();
    r.carrier1Freq = par->CWeditfreq(1).Value();
    r.carrier2Freq = par->CWeditfreq(2).Value();
    r.offset = par->CWeditoffset(1).Value();
    r.refLine = forms::get<frmMain>()->CWeditref->Value();
    r.alcText = par->CWButton1->Value() ? QStringLiteral("True") : QStringLiteral("False");
    r.upperBand = par->CWBtUL->Value();
}

} // namespace

void installConfigHooks()
{
    hooks().applyConfig = [](const config::ConfigRecord& r, int mode) { applyRecord(r, mode); };
    hooks().configFromScreens = [](config::ConfigRecord& r) { controlsToRecord(r); };
    hooks().setUpperBandSwitch = [](bool on) { forms::frmParameter_()->chooseRxBand(on); };
}
