#include "core/config/Config.h"

#include "core/band/BandPlan.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/util/MessageBox.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/VbNum.h"

#include <QFile>
#include <optional>

namespace config {

namespace {

// The bytes of a KTRN.CFG the reader stopped in, until the first save has kept them beside it.
std::optional<QByteArray>& damagedBytes()
{
    static std::optional<QByteArray> bytes;
    return bytes;
}

} // namespace

QString damagedCopyPath() { return filePath() + QStringLiteral(".damaged"); }

void resetDamaged() { damagedBytes().reset(); }

bool bandIsOneOf(const QString& band, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (band == QLatin1String(n))
            return true;
    return false;
}

// This table is the configuration's own, apart from the band catalogue, and differs from it on
// purpose: it lists other bands, sets the dual flags of the bands it names, and leaves a band it
// does not list at the values read from the file (the catalogue's plans set them at start-up).
void applyBandTable(const QString& band)
{
    struct Row {
        const char* name;
        short vswr;
    };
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
    if (bandIsOneOf(band, {"LTE700UL", "LTE700ULA"})) {
        G.Vswr_Band = 0;
        G.Dual_Tx = 0;
        G.Dual_Rx = 1;
        return;
    }
    if (bandIsOneOf(band, {"AMPS(CDMA)", "LTE_Lower", "LTE_Upper", "TETRA", "LTE-JPA", "LTE-JPB", "LTE-JPC",
                       "450MHz", "IMT-E(2600)", "CDMA(T)", "PCS(T)", "E-TETRA", "TETRA385", "460MHz",
                       "LTE700L-TRA", "SMR800", "LTE800", "TETRA450", "5G-KRA", "5G-KRB", "5G-KRC",
                       "PCS1900-C", "EGSM-TRA", "5G-TD3500"})) {
        G.Vswr_Band = 0;
        G.Dual_Tx = 0;
    }
}

QString filePath() { return paths::inProgramDir("KTRN.CFG"); }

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

namespace config {

QStringList fileLines(int mode, int status)
{
    ConfigRecord r = recordFromGlobals();
    r.Status = static_cast<short>(status);
    // The carrier block (mode 1) and the receive-band switch come from the screens' controls.
    ConfigRecord controls = r;
    hook::call(hooks().configFromScreens, controls);
    if (mode == 1) {
        r.carrier1Freq = controls.carrier1Freq;
        r.carrier2Freq = controls.carrier2Freq;
        r.offset = controls.offset;
        r.refLine = controls.refLine;
        r.alcText = controls.alcText;
    }
    if (trailerOf(r.Eqp_Band) != Trailer::None)
        r.upperBand = controls.upperBand;
    return writeLines(r, mode);
}

namespace {

// Reads the lines by position into the shared variables; r holds what was read.
ReadResult readToGlobals(const QStringList& lines, ConfigRecord& r)
{
    r = recordFromGlobals();
    const ReadResult read = readLines(lines, r);
    recordToGlobals(r);
    return read;
}

// What was read into the screens: the receive-band switch once its line was read, and the
// apply step for a file read whole.
void applyRead(const ConfigRecord& r, const ReadResult& read, int mode)
{
    const int upperLine = trailerRow(r.Eqp_Band).upperBandLine;
    if (upperLine > 0 && read.linesRead >= upperLine)
        hook::call(hooks().setUpperBandSwitch, r.upperBand);
    if (read.complete)
        hook::call(hooks().applyConfig, r, mode);
}

} // namespace

void startWithInitialValues()
{
    Save_Config(0, 3);
    G.Cfg_Missing = 0;
    ConfigRecord r;
    const ReadResult read = readToGlobals(fileLines(0, 3), r);
    applyRead(r, read, 1);
}

} // namespace config

void Save_Config(int mode, int status)
{
    using namespace config;
    const QString path = filePath();
    QString error;
    // A file the reader could not read whole still holds the operator's settings: it is kept
    // beside the new one before the save replaces it. Without that copy the file stays as it is.
    bool kept = true;
    if (damagedBytes()) {
        kept = textfile::writeBytes(damagedCopyPath(), *damagedBytes(), &error);
        if (kept)
            damagedBytes().reset();
    }
    if (!kept || !textfile::writeLines(path, fileLines(mode, status), &error)) {
        Message_Box(QStringLiteral("The configuration file could not be saved.") + "\r\n" + path + "\r\n" +
                        error + "\r\n" + "The previous configuration file is kept unchanged.",
                    msgstyle::Warning, "Configuration");
    }
}

void Equipment_Select()
{
    G.Eqp_Band = G.Unit_Band;
    Equipment_Band_Select(G.Eqp_Band);
    Save_Config(0, 3);
}

void Load_Config(int mode)
{
    using namespace config;
    Serial_Connetion();
    G.Rx_Upper = 0;
    G.Cfg_Missing = 0;

    const std::optional<QStringList> lines = textfile::readLines(filePath());
    G.Cfg_Read = 1;
    if (!lines)
        return;
    ConfigRecord r;
    const ReadResult read = readToGlobals(*lines, r);
    // The side of the carriers a single receive band lies, from the band just read: the apply
    // step's sweep set-up reads it (the file's receive-band switch leaves it as it is).
    Single_Band_Side();
    if (!read.complete) {
        QFile f(filePath());
        if (f.open(QIODevice::ReadOnly))
            damagedBytes() = f.readAll();
    }
    applyRead(r, read, mode);
}
