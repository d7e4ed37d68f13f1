/*
 * Moves the equipment settings between the configuration file, the shared globals G and the forms.
 * Saving copies the globals into a ConfigRecord, adds the values that live in form controls and
 * writes the record as lines. Loading runs the other way: the record starts from the current
 * globals, the file's lines are read over it and it goes back to the globals. Only a complete read
 * goes on to the screens, so the screen step can rely on G already holding the loaded band and
 * ranges.
 */
#include "core/Config.h"

#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/SerialLink.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/VbNum.h"
#include "platform/controls/CWGraph.h"
#include "platform/controls/CWSlide.h"
#include "screens/frmMain.h"
#include "screens/frmMainTop.h"
#include "screens/frmParameter.h"
#include "screens/frmswppara.h"

#include <QColor>
#include <QStringList>

namespace config {

namespace {

// Exact, case-sensitive match: "Wibro" and "Wibro." are different names, so a list that means both
// must hold both.
bool isOneOf(const QString& band, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (band == QLatin1String(n))
            return true;
    return false;
}

// VSWR band index and dual-band flags by band; a band not listed keeps the values it has.
void applyBandTable(const QString& band)
{
    struct Row {
        const char* name;
        short vswr;
    };
    // These bands need nothing but their own VSWR index, so they share one loop; the bands below
    // have index 0 and differ in their dual flags.
    static const Row singles[] = {{"WCDMA", 4}, {"Wibro", 5},    {"Wibro.", 5}, {"GSM", 2},
                                  {"DCS(PCS)", 3}, {"EGSM", 1}, {"PCS1900", 6}};
    for (const Row& r : singles) {
        if (band == QLatin1String(r.name)) {
            G.Vswr_Band = r.vswr;
            G.Dual_Tx = 0;
            return;
        }
    }
    if (band == QLatin1String("AWS/PCS")) {
        G.Vswr_Band = 0;
        G.Dual_Tx = 1;
        G.Dual_Rx = 1;
        return;
    }
    if (isOneOf(band, {"LTE700UL", "LTE700ULA"})) {
        G.Vswr_Band = 0;
        G.Dual_Tx = 0;
        G.Dual_Rx = 1;
        return;
    }
    if (isOneOf(band, {"AMPS(CDMA)", "LTE_Lower", "LTE_Upper", "TETRA", "LTE-JPA", "LTE-JPB", "LTE-JPC",
                       "450MHz", "IMT-E(2600)", "CDMA(T)", "PCS(T)", "E-TETRA", "TETRA385", "460MHz",
                       "LTE700L-TRA", "SMR800", "LTE800", "TETRA450", "5G-KRA", "5G-KRB", "5G-KRC",
                       "PCS1900-C", "EGSM-TRA", "5G-TD3500"})) {
        G.Vswr_Band = 0;
        G.Dual_Tx = 0;
    }
}

// Puts what was read into the screens: field limits, the carrier settings (saved or initial),
// read-outs, ALC indicator, reference cursors and the analyzer screen's receive-band button.
void applyRecord(const ConfigRecord& r, int mode)
{
    const QString band = vb::Trim(G.Eqp_Band);
    const bool awsPcs = band == QLatin1String("AWS/PCS");
    frmParameter* par = forms::frmParameter_();

    // The carrier limits, the sweep limits and the first sweep value change while Cfg_Applying is
    // 1; the other sweep fields and the slider change after it is back to 0.
    G.Cfg_Applying = 1;
    par->CWeditfreq(1).setMinimum(G.Tx_Start[1]);
    // On AWS/PCS the carriers may reach into the second transmit band, so the upper limit comes
    // from Tx2_Stop while the lower one still comes from the first band.
    par->CWeditfreq(1).setMaximum(awsPcs ? G.Tx2_Stop[1] : G.Tx_Stop[1]);
    par->CWeditfreq(2).setMinimum(G.Tx_Start[2]);
    par->CWeditfreq(2).setMaximum(awsPcs ? G.Tx2_Stop[2] : G.Tx_Stop[2]);

    CWNumEdit& sweep1 = forms::frmswppara_()->CWeditswpfreq(1);
    const float carrier1 = static_cast<float>(r.carrier1Freq);
    // Negating around Int rounds up to whole MHz: 730.4 becomes Int(-730.4) = -731 and then 731,
    // while 730 stays 730. LTE700ULA thus starts its sweep range no lower than the saved carrier
    // 1.
    sweep1.setMinimum(band == QLatin1String("LTE700ULA") ? -vb::Int(-carrier1) : G.Tx_Start[1]);
    sweep1.setMaximum(G.Tx_Stop[1]);
    forms::frmswppara_()->CWeditswpfreq(2).setMinimum(G.Tx_Start[2]);
    forms::frmswppara_()->CWeditswpfreq(2).setMaximum(G.Tx_Stop[2]);
    forms::frmswppara_()->CWeditswpfreq(1).setValue(G.Tx_Start[1]);
    G.Cfg_Applying = 0;

    // Replaces the width that recordToGlobals has just copied, so after this step it is 2 whatever
    // the file held.
    G.Band_Width = 2;

    forms::frmswppara_()->CWeditswpfreq(2).setValue(G.Tx_Stop[2]);
    forms::frmswppara_()->CWeditswpfreq(0).setValue(G.Tx_Start[1]);
    forms::frmswppara_()->CWeditswpfreq(3).setValue(G.Tx_Stop[2]);

    forms::get<frmMain>()->CWSlide1->setMinimum(G.Tx_Start[1]);
    forms::get<frmMain>()->CWSlide1->setMaximum(G.Tx_Stop[2]);

    applyBandTable(band);

    // Both main screens show the carrier frequencies; writing them through one helper keeps the
    // two in step.
    auto setReadouts = [](int i, const QString& text) {
        forms::get<frmMain>()->lblfreq(i).setCaption(text);
        forms::get<frmMainTop>()->lblfreq(i).setCaption(text);
    };
    // Saved carrier settings are used only when the caller asks for them with mode 1 and the
    // file's status is 1 or 3. Mode 1 with status 2, for example, starts from the initial values
    // below.
    if (mode == 1 && (r.Status == 1 || r.Status == 3)) {
        G.Cfg_Applying = 1;
        par->CWeditfreq(1).setValue(r.carrier1Freq);
        G.Tx_Level[0] = r.carrier1Level;
        par->CWeditfreq(2).setValue(r.carrier2Freq);
        G.Tx_Level[1] = r.carrier2Level;
        par->CWeditoffset(1).setValue(r.offset);
        G.Cfg_Applying = 0;
        forms::get<frmMain>()->CWeditref->setValue(r.refLine);
        G.Direction_Text = QStringLiteral("Reverse");
        bool ok = false;
        // The carriers, levels, offset and reference line are already applied here. Leaving on a
        // bad ALC text skips what follows: the ALC indicator, Alc_Off, the cursors, the final
        // read-outs and the receive-band button.
        const bool alcOn = toBool(r.alcText, &ok);
        if (!ok)
            return;  // an ALC line that is no truth value ends the step here, quietly
        par->CWButton1->setValue(alcOn);
        setReadouts(1, vb::Format(static_cast<float>(r.carrier1Freq), "####0.0"));
        setReadouts(2, vb::Format(static_cast<float>(r.carrier2Freq), "####0.0"));
    } else {
        par->CWeditfreq(1).setValue(G.Tx_Start[1]);
        G.Tx_Level[0] = r.initLevel1;
        // The carriers normally start at opposite ends: a range of 2110 to 2170 gives 2110 and
        // 2170. For the bands named here carrier 2 starts at the bottom of its own range instead.
        const short carrier2 = isOneOf(band, {"Wibro.", "Wibro", "GSM Portable"}) ? G.Tx_Start[2] : G.Tx_Stop[2];
        par->CWeditfreq(2).setValue(carrier2);
        G.Tx_Level[1] = r.initLevel2;
        par->CWeditoffset(1).setValue(r.initOffset);
        forms::get<frmMain>()->CWeditref->setValue(r.initRefLine);
        G.Direction_Text = QStringLiteral("Reverse");
        par->CWButton1->setValue(true);
        setReadouts(1, vb::Format(G.Tx_Start[1], "####0.0"));
        setReadouts(2, vb::Format(carrier2, "####0.0"));
    }

    // Load_Config sets Cfg_Missing to 0 before it reads the file, so a 2 found here was set during
    // this load.
    if (G.Cfg_Missing == 2)
        Message_Box("Configration Data is Initialized.", 48, "");

    VbLabel* alc = forms::get<frmMain>()->lblindalc;
    // The indicator and Alc_Off follow the button as it stands now, so both ways of setting it
    // above end in the same state. Alc_Off is inverted: 1 means the ALC is off.
    if (par->CWButton1->Value()) {
        alc->setForeColor(QColor(255, 0, 0));
        alc->setCaption("ALC ON");
        G.Alc_Off = 0;
    } else {
        alc->setForeColor(QColor(255, 255, 0));
        alc->setCaption("ALC OFF");
        G.Alc_Off = 1;
    }

    frmMain* main = forms::get<frmMain>();
    // Formatting and reading back rounds the level to one decimal, so the cursors stand at the
    // rounded reference value and not at a finer fraction.
    const double level = vb::Val(vb::Format(main->CWeditref->Value(), "###0.0"));
    main->CWGraph1->Cursors(1).setYPosition(level);
    main->CWGraph2->Cursors(1).setYPosition(level);
    // The reference line is cursor 3 on this graph, not cursor 1 as on the other two.
    main->CWGraph3->Cursors(3).setYPosition(level);

    // Written again from the fields themselves, so the read-outs show what the controls hold now
    // rather than what was asked of them.
    setReadouts(1, vb::Format(par->CWeditfreq(1).Value(), "####0.0"));
    setReadouts(2, vb::Format(par->CWeditfreq(2).Value(), "####0.0"));

    // Needs applyBandTable to have run, as it sets Dual_Rx, and the editor's switch to be loaded,
    // which Load_Config does before this step.
    main->CWBtUL->setValue(par->CWBtUL->Value() && G.Dual_Rx == 1);
}

// The line that sets the parameter editor's receive-band switch, by band (0: none).
int upperBandLine(const QString& band)
{
    switch (trailerOf(band)) {
    case Trailer::AwsPcs:
        return 53;
    case Trailer::Lte700Ul:
        return 48;
    case Trailer::None:
        break;
    }
    return 0;
}

} // namespace

QString filePath() { return paths::inProgramDir("KTRN.CFG"); }

// Status, the carrier frequencies, offset, reference line, ALC text and receive-band switch have
// no source here and keep the record's defaults; Save_Config fills them in. A new setting kept in
// G needs a line here and one in recordToGlobals, or it is lost in one direction.
ConfigRecord recordFromGlobals()
{
    ConfigRecord r;
    r.Eqp_Band = G.Eqp_Band;
    r.Com_Port = G.Com_Port;
    r.Band_Width = G.Band_Width;
    r.Cfg_Missing = G.Cfg_Missing;
    r.Rx_Start = G.Rx_Start;
    r.Rx_Stop = G.Rx_Stop;
    r.Tx_Start = G.Tx_Start;
    r.Tx_Stop = G.Tx_Stop;
    r.carrier1Level = G.Tx_Level[0];
    r.carrier2Level = G.Tx_Level[1];
    r.Setup_Start = G.Setup_Start;
    r.Dual_Mode = G.Dual_Mode;
    r.Band_Set = G.Band_Set;
    r.Sound_Set = G.Sound_Set;
    r.Vswr_Band = G.Vswr_Band;
    r.Bar_Start = G.Bar_Start;
    r.Bar_Stop = G.Bar_Stop;
    r.Bar_Ref = G.Bar_Ref;
    r.Spu_Time = G.Spu_Time;
    r.Rec_Interval = G.Rec_Interval;
    r.Rf_On_Time = G.Rf_On_Time;
    r.Dtp_Unit = G.Dtp_Unit;
    r.Time_Axis = G.Time_Axis;
    r.Tx2_Start = G.Tx2_Start;
    r.Tx2_Stop = G.Tx2_Stop;
    r.Rx2_Start = G.Rx2_Start;
    r.Rx2_Stop = G.Rx2_Stop;
    r.Screen_Mode = G.Screen_Mode;
    return r;
}

// The carrier levels are left out on purpose of order: applyRecord chooses later between the saved
// and the initial levels and sets Tx_Level itself.
void recordToGlobals(const ConfigRecord& r)
{
    G.Eqp_Band = r.Eqp_Band;
    G.Com_Port = r.Com_Port;
    G.Band_Width = r.Band_Width;
    G.Cfg_Missing = r.Cfg_Missing;
    G.Rx_Start = r.Rx_Start;
    G.Rx_Stop = r.Rx_Stop;
    G.Tx_Start = r.Tx_Start;
    G.Tx_Stop = r.Tx_Stop;
    G.Setup_Start = r.Setup_Start;
    G.Dual_Mode = r.Dual_Mode;
    G.Band_Set = r.Band_Set;
    G.Sound_Set = r.Sound_Set;
    G.Vswr_Band = r.Vswr_Band;
    G.Bar_Start = r.Bar_Start;
    G.Bar_Stop = r.Bar_Stop;
    G.Bar_Ref = r.Bar_Ref;
    G.Spu_Time = r.Spu_Time;
    G.Rec_Interval = r.Rec_Interval;
    G.Rf_On_Time = r.Rf_On_Time;
    G.Dtp_Unit = r.Dtp_Unit;
    G.Time_Axis = r.Time_Axis;
    G.Tx2_Start = r.Tx2_Start;
    G.Tx2_Stop = r.Tx2_Stop;
    G.Rx2_Start = r.Rx2_Start;
    G.Rx2_Stop = r.Rx2_Stop;
    G.Screen_Mode = r.Screen_Mode;
}

} // namespace config

// Only mode 1 takes the carrier settings from the screens; in other modes those fields keep the
// record's defaults. `status` is stored as given and decides at the next load whether saved
// carriers are used.
void Save_Config(int mode, int status)
{
    using namespace config;
    ConfigRecord r = recordFromGlobals();
    r.Status = static_cast<short>(status);
    if (mode == 1) {
        frmParameter* par = forms::frmParameter_();
        r.carrier1Freq = par->CWeditfreq(1).Value();
        r.carrier2Freq = par->CWeditfreq(2).Value();
        r.offset = par->CWeditoffset(1).Value();
        r.refLine = forms::get<frmMain>()->CWeditref->Value();
        // These words are read back as a truth value by applyRecord, which stops early on a text
        // it cannot convert.
        r.alcText = par->CWButton1->Value() ? QStringLiteral("True") : QStringLiteral("False");
    }
    if (trailerOf(r.Eqp_Band) != Trailer::None)
        r.upperBand = forms::frmParameter_()->CWBtUL->Value();

    const QString path = filePath();
    QString error;
    // The inner writeLines turns the record into text lines, the outer one puts them in the file.
    // A failure is reported to the operator only; the caller gets no result.
    if (!textfile::writeLines(path, writeLines(r, mode), &error)) {
        Message_Box(QStringLiteral("The configuration file could not be saved.") + "\r\n" + path + "\r\n" +
                        error + "\r\n" + "The previous configuration file is kept unchanged.",
                    48, "Configuration");
    }
}

void Load_Config(int mode)
{
    using namespace config;
    Serial_Connetion();
    G.Rx_Upper = 0;
    G.Cfg_Missing = 0;

    const std::optional<QStringList> lines = textfile::readLines(filePath());
    // Set even when the file could not be read, so it marks that a read was tried, not that it
    // succeeded.
    G.Cfg_Read = 1;
    if (!lines)
        return;
    // Starting from the current globals means that a field the reader leaves alone goes back to G
    // unchanged.
    ConfigRecord r = recordFromGlobals();
    const ReadResult read = readLines(*lines, r);
    recordToGlobals(r);
    // The switch is taken over only if the file reached its line. On AWS/PCS a read that stops
    // after 52 lines leaves the editor's switch as it was.
    const int upperLine = upperBandLine(r.Eqp_Band);
    if (upperLine > 0 && read.linesRead >= upperLine)
        forms::frmParameter_()->CWBtUL->setValue(r.upperBand);
    // The globals have already taken the values of a partial read; only the screens are left as
    // they are.
    if (!read.complete)
        return;
    applyRecord(r, mode);
}
