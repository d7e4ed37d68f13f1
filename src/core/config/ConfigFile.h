#pragma once
// KTRN.CFG, the configuration file, as text lines: one item per line in a fixed order, read back
// by position only (the keys are never looked at). 44 lines; 49 for the bands "LTE700UL" and
// "LTE700ULA", 56 for "AWS/PCS". No files and no widgets here: Config.h moves the values
// between the file and the shared variables, and the screens' apply step (screens/ui) puts
// them into the controls.
#include <QString>
#include <QStringList>
#include <array>

namespace config {

// Everything the file holds. Members named as a shared variable carry that variable's value;
// the others are the held values of the carrier block and the initial lines.
struct ConfigRecord {
    short Status = 3;                   // line 1
    QString Eqp_Band;                   // line 2
    short Com_Port = 1;                 // line 3 (an empty value reads as 2)
    short Band_Width = 2;               // line 4 (an empty value reads as 2)
    short Cfg_Missing = 0;              // reading: empty values among lines 3 and 4
    short Rx_Start = 0;                 // lines 6, 7
    short Rx_Stop = 0;
    std::array<short, 3> Tx_Start{};    // lines 9, 12 (elements 1, 2)
    std::array<short, 3> Tx_Stop{};     // lines 10, 13
    float initLevel1 = 30.0f;           // lines 11, 14, 15, 16 (fixed when written)
    float initLevel2 = 30.0f;
    float initOffset = 0.0f;
    float initRefLine = -100.0f;

    // Carrier block, lines 20 to 27. Written in the current form from these members; read back
    // in either form into them (lines 20 to 25 as 32-bit floats, line 27 as trimmed text).
    double carrier1Freq = 0;            // frmParameter.CWeditfreq(1), MHz
    float carrier1Level = 0;            // Tx_Level(0), dBm
    double carrier2Freq = 0;            // frmParameter.CWeditfreq(2), MHz
    float carrier2Level = 0;            // Tx_Level(1), dBm
    double offset = 0;                  // frmParameter.CWeditoffset(1), dB
    double refLine = 0;                 // frmMain.CWeditref, written "###0.0"
    QString alcText = "True";           // frmParameter.CWButton1: "True" / "False"

    short Setup_Start = 0;              // line 29 (written "False" always)
    QString Dual_Mode;                  // lines 31 to 34
    QString Band_Set;
    short Sound_Set = 0;
    short Vswr_Band = 0;
    float Bar_Start = 0;                // lines 36 to 38
    float Bar_Stop = 0;
    float Bar_Ref = 0;
    short Spu_Time = 0;                 // lines 40 to 44
    short Rec_Interval = 0;
    short Rf_On_Time = 0;
    short Dtp_Unit = 0;
    short Time_Axis = 0;

    // Band trailers.
    std::array<short, 3> Tx2_Start{};   // AWS/PCS only
    std::array<short, 3> Tx2_Stop{};
    short Rx2_Start = 0;                // AWS/PCS and the LTE700UL bands
    short Rx2_Stop = 0;
    bool upperBand = false;             // frmParameter.CWBtUL ("RX Band : ")
    short Screen_Mode = 0;
};

// The trailer a band gets: none (44 lines), LTE700UL (49) or AWS/PCS (56).
enum class Trailer { None, Lte700Ul, AwsPcs };
Trailer trailerOf(const QString& band);
struct TrailerRow {
    Trailer trailer;
    int lineCount;      // lines of the whole file
    int upperBandLine;  // line of "RX Band" (frmParameter.CWBtUL); 0 = none
};
const TrailerRow& trailerRow(const QString& band);
int lineCount(const QString& band);

// The file's lines, without line ends. mode 1 writes the current form of the carrier block,
// every other mode the initial form derived from the band plan.
QStringList writeLines(const ConfigRecord& r, int mode);

// Reads the lines by position into r. Each line's value lands in its member as it is read; at
// the first line that fails (missing, a strict number that is not one, a whole number outside
// -32768..32767, an "RX Band" that is no truth value) reading stops, and the members of that
// line and every later one keep what r held before.
struct ReadResult {
    bool complete = false;  // every line of the band was read
    int linesRead = 0;      // lines taken before the failing one
};
ReadResult readLines(const QStringList& lines, ConfigRecord& r);

// The value of one file line: the line trimmed of blanks, from the character after its first
// colon (the whole trimmed line when it has none).
QString valueOf(const QString& line);

// A text as a truth value the way the program converts it: "True"/"False" in any case, or a
// number (non-zero is true). False in *ok for any other text.
bool toBool(const QString& text, bool* ok);

} // namespace config
