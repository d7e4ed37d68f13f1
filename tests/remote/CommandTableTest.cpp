// Every SET and GET keyword and short form, *IDN? and *RST: state, line -> exact reply bytes, the
// error text kept for GET ERR and what was set on the screens, each check in its order.
#include "RemoteFixture.h"
#include "core/state/Leaving.h"
#include "core/state/RunOwner.h"

#include <array>
#include <functional>
#include <string>

namespace remotetest {
namespace {

using Setup = std::function<void(FakeTarget&)>;

// One row sends one command line to the fake target and states everything expected afterwards.
// Rows fill the members by position, and the last three are all plain strings, so swapping two of
// them still compiles and merely compares the wrong things.
struct Case {
    const char* line;
    // Runs before the line is sent. It may change the fake it is handed as well as the global G,
    // since some states, such as the analyzer screen, live only in G.
    Setup setup;
    // Compared byte for byte, line ending included. "<run>" is the mark the fake leaves when an RF
    // run starts, and an empty text means the command itself answered nothing, as GET CAPTURE
    // does.
    const char* reply;
    // The text must match in full, so a missing full stop fails the row. Rows answering "Unknown
    // Command." expect "prev", because an unreadable line leaves the kept error alone.
    const char* err;    // Remote_Err afterwards ("prev" = unchanged)
    // The calls are compared in the order they were made. Empty does not mean that nothing
    // changed: SET BW, STIME and ATIME write only to G, which SettingsLandInTheSharedVariables
    // checks.
    const char* calls;  // what the command set, joined by "; "
};

// Leaves the fixture's starting state: RF off, not in sweep mode, field screen, carriers at 2110
// and 2140.5, both levels at 43. Many expected replies rest on these numbers.
const Setup none = [](FakeTarget&) {};
const Setup rfOn = [](FakeTarget& t) { t.rf = true; };
// Mode index 2 is the sweep. It also changes which carrier is read and set: GET F1 answers 1930
// here instead of 2110, and SET F1 is recorded as swpfreq instead of freq.
const Setup sweep = [](FakeTarget& t) { t.modeIndex = 2; };
// Two conditions at once show which check comes first: SET BAND X must report the RF signal here,
// not the invalid band.
const Setup sweepRfOn = [](FakeTarget& t) { t.modeIndex = 2; t.rf = true; };
const Setup analyzer = [](FakeTarget&) { G.Analyzer_On = 1; };
const Setup analyzerSweep = [](FakeTarget& t) { G.Analyzer_On = 1; t.modeIndex = 2; };

// The fixture is already a googletest Test, as its use in TEST_F shows, so only the parameter
// interface is added; TestWithParam would bring in a second Test base.
class CommandTable : public RemoteFixture, public ::testing::WithParamInterface<Case> {};

// The one body serves the Set, Get and Leaving tables. Each row becomes a separate test numbered
// by its position, so inserting a row renumbers those after it; the printed command line is the
// steadier way to find a failing row.
TEST_P(CommandTable, RepliesSetsAndKeepsTheErrorText)
{
    const Case& c = GetParam();
    c.setup(t);
    // Sending the line also fills the error text and the call list, so it has to come before the
    // next two checks. EXPECT rather than ASSERT lets one row report all three mismatches
    // together.
    EXPECT_EQ(run(c.line), QByteArray(c.reply)) << c.line;
    EXPECT_EQ(G.Remote_Err, QString(c.err)) << c.line;
    EXPECT_EQ(t.calls.join("; "), QString(c.calls)) << c.line;
}

// Refused rows fix the order of the checks: SET F1 ABC with RF on is unknown, so the number is
// read first, while SET F1 5000 with RF on reports RF, so the range comes last. F1 at 2140.5 is
// refused because it equals F2, yet 2170, above F2, is taken. List calls give the list and then
// the entry: ORDER 7 is entry 2 of 3, 5, 7, whereas LORDER 5 is entry 2 because entry 0 stands for
// all orders.
const Case kSet[] = {
    // F1, F2: RF off, then range and the other carrier, in that order.
    {"SET F1 2120", none, "1\r\n", "prev", "freq 1 2120"},
    {"set f1 2120.5", none, "1\r\n", "prev", "freq 1 2120.5"},
    {"SET F1 2120", rfOn, "0\r\n", "RF Signal is not Off State.", ""},
    {"SET F1 5000", rfOn, "0\r\n", "RF Signal is not Off State.", ""},
    {"SET F1 2109.9", none, "0\r\n", "F1 Value is Out of Range.", ""},
    {"SET F1 2170", none, "1\r\n", "prev", "freq 1 2170"},
    {"SET F1 2140.5", none, "0\r\n", "F1 Value is Out of Range.", ""},
    // A text that is not a number: "Unknown Command." in every state; any number spelling is read.
    {"SET F1 ABC", none, "Unknown Command.\r\n", "prev", ""},
    {"SET F1 2120X", none, "Unknown Command.\r\n", "prev", ""},
    {"SET F1 ABC", rfOn, "Unknown Command.\r\n", "prev", ""},
    {"SET F1 2.12E3", none, "1\r\n", "prev", "freq 1 2120"},
    {"SET F1 2110", sweep, "1\r\n", "prev", "swpfreq 1 2110"},
    {"SET F1 1990", sweep, "0\r\n", "F1 Value is Out of Range.", ""},
    {"SET F2 2150", none, "1\r\n", "prev", "freq 2 2150"},
    {"SET F2 2110", none, "0\r\n", "F2 Value is Out of Range.", ""},
    {"SET F2 2150", sweep, "1\r\n", "prev", "swpfreq 2 2150"},
    {"SET F2 2150", rfOn, "0\r\n", "RF Signal is not Off State.", ""},
    {"SET F1 1E400", none, "Unknown Command.\r\n", "prev", ""},
    // P1, P2: 15..50 and the level edits' own limits.
    {"SET P1 43", none, "1\r\n", "prev", "level 1 43"},
    {"SET P2 40", none, "1\r\n", "prev", "level 2 40"},
    {"SET P1 14.9", none, "0\r\n", "P1 Value is Out of Range.", ""},
    {"SET P1 50.1", none, "0\r\n", "P1 Value is Out of Range.", ""},
    {"SET P1 50", [](FakeTarget& t) { t.pMax = 50; }, "1\r\n", "prev", "level 1 50"},
    {"SET P1 47", none, "0\r\n", "P1 Value is Out of Range.", ""},
    {"SET P2 47", none, "0\r\n", "P2 Value is Out of Range.", ""},
    // BAND: RF off, sweep, U/L.
    {"SET BAND U", sweep, "1\r\n", "prev", "upper 1"},
    {"SET BAND L", sweep, "1\r\n", "prev", "upper 0"},
    {"SET BAND X", sweep, "0\r\n", "Band is not Valid.", ""},
    {"SET BAND U", none, "0\r\n", "Graph is not Sweep Mode.", ""},
    {"SET BAND X", sweepRfOn, "0\r\n", "RF Signal is not Off State.", ""},
    // ORDER: RF off, sweep, an entry with the order.
    {"SET ORDER 7", sweep, "1\r\n", "prev", "list 0 2"},
    {"SET ORD 3", sweep, "1\r\n", "prev", "list 0 0"},
    {"SET ORDER 9", sweep, "0\r\n", "IM Order is not Valid.", ""},
    {"SET ORDER 3", none, "0\r\n", "Graph is not Sweep Mode.", ""},
    {"SET ORDER 3", sweepRfOn, "0\r\n", "RF Signal is not Off State.", ""},
    {"SET ORDER 40000", sweep, "Unknown Command.\r\n", "prev", ""},
    // LORDER, UORDER: not sweep, an entry from the second on, or 0 for all orders.
    {"SET LORDER 5", none, "1\r\n", "prev", "list 1 2"},
    {"SET LORD 0", none, "1\r\n", "prev", "list 1 0"},
    {"SET LORD 7", none, "0\r\n", "Lower IM Order is not Valid.", ""},
    {"SET LORD 3", sweep, "0\r\n", "Graph is not Frequency or Time Mode.", ""},
    {"SET LORD 0", [](FakeTarget& t) { t.lists[1].clear(); }, "0\r\n", "Lower Frequency is out of Range.", ""},
    {"SET UORDER 3", none, "1\r\n", "prev", "list 2 1"},
    {"SET UORD 5", none, "0\r\n", "Upper IM Order is not Valid.", ""},
    {"SET UORD 0", [](FakeTarget& t) { t.lists[2].clear(); }, "0\r\n", "Upper Frequency is out of Range.", ""},
    {"SET UORD 3", sweep, "0\r\n", "Graph is not Frequency or Time Mode.", ""},
    // REF
    {"SET REF -60", none, "1\r\n", "prev", "ref -60"},
    {"SET REF -200", none, "1\r\n", "prev", "ref -200"},
    {"SET REF -59.9", none, "0\r\n", "Reference Value is Out of Range.", ""},
    // ALC, BW
    {"SET ALC OFF", none, "1\r\n", "prev", "alc 0"},
    {"SET ALC 1", none, "1\r\n", "prev", "alc 1"},
    {"SET ALC 2", none, "0\r\n", "ALC Parameter Error.", ""},
    {"SET BW 2.5", none, "1\r\n", "prev", ""},
    {"SET BW 10", none, "0\r\n", "ALC Parameter Error", ""},
    {"SET BW -1", none, "0\r\n", "ALC Parameter Error", ""},
    // RF: the button already there answers at once; a run that never completed its RF-on
    // sequence answers "0".
    {"SET RF ON", none, "<run>1\r\n", "prev", "rf 1"},
    {"SET RF 1", rfOn, "1\r\n", "prev", ""},
    {"SET RF OFF", none, "1\r\n", "prev", ""},
    {"SET RF 0", rfOn, "1\r\n", "prev", "rf 0"},
    {"SET RF MAYBE", none, "0\r\n", "RF Switch Parameter Error.", ""},
    // AGING: RF off, then the argument.
    {"SET AGING ON", none, "1\r\n", "prev", "aging 1"},
    {"SET AGI 0", none, "1\r\n", "prev", "aging 0"},
    {"SET AGING ON", rfOn, "0\r\n", "Can not use this function on Measuring", ""},
    {"SET AGING 5", none, "0\r\n", "Aging Parameter Error.", ""},
    // ON answers "1" only for a run whose carriers came on.
    {"SET AGING ON", [](FakeTarget& t) { t.agingStartFails = true; }, "0\r\n", "Aging On Failed.", "aging 1"},
    // CAPTURE: a file name, answered at once.
    {"SET CAPTURE site1", none, "1\r\n", "prev", "capture kind 0; capture start"},
    {"SET CAP ..", none, "0\r\n", "prev", ""},
    {"SET CAP C:\\X\\", none, "0\r\n", "prev", ""},
    {"SET CAP ", none, "0\r\n", "prev", ""},
    // SCREEN: 1 or 0, and never while RF is on.
    {"SET SCREEN 1", none, "1\r\n", "prev", "show analyzer"},
    {"SET SCR 0", [](FakeTarget&) { G.Bar_Ref = -100; }, "1\r\n", "prev",
     "bar -200 -100; alc enabled; mode 0; show field"},
    {"SET SCR 0", [](FakeTarget&) { G.Alc_Saved = 1; G.Top_Unit_dBm = 1; G.Bar_Ref = -150; G.Tx_Level = {40, 44}; },
     "1\r\n", "prev", "bar -200 -108; alc enabled; mode 0; alc 1; show field"},
    {"SET SCREEN 2", none, "0\r\n", "Screen Change Error.", ""},
    {"SET SCREEN 1", rfOn, "0\r\n", "RF Signal is not Off State.", ""},
    {"SET SCR 0", [](FakeTarget& t) { t.aging = true; }, "0\r\n", "RF Signal is not Off State.", ""},
    // MODE: the argument and the analyzer screen.
    {"SET MODE 1", analyzer, "1\r\n", "prev", "mode 1"},
    {"SET MOD 2", none, "0\r\n", "Graph Mode Change Error.", ""},
    {"SET MOD 3", analyzer, "0\r\n", "Graph Mode Change Error.", ""},
    // SECOND, SWEEP, STIME, ATIME
    {"SET SECOND 90", none, "1\r\n", "prev", "time axis 5"},
    {"SET SEC 45", none, "0\r\n", "Out of Setting Range.", ""},
    {"SET SWEEP SIN", none, "1\r\n", "prev", "single 1"},
    {"SET SWP CON", none, "1\r\n", "prev", "single 0"},
    {"SET SWP X", none, "0\r\n", "Unknown Parameter", ""},
    {"SET STIME 180", none, "1\r\n", "prev", ""},
    {"SET STM 45", none, "0\r\n", "Out of Setting Range.", ""},
    {"SET ATIME 7", none, "1\r\n", "prev", ""},
    {"SET ATM 8", none, "0\r\n", "Out of Setting Range.", ""},
    // UNIT, GRAPH, SDIR
    {"SET UNIT DBM", none, "1\r\n", "prev", "unit 0"},
    {"SET UNI 0", none, "1\r\n", "prev", "unit 1"},
    {"SET UNI DB", none, "0\r\n", "PIM Unit Change Error.", ""},
    {"SET GRAPH UPPER", none, "1\r\n", "prev", "graph 2"},
    {"SET GRP LOW", none, "1\r\n", "prev", "graph 1"},
    {"SET GRP DUAL", none, "1\r\n", "prev", "graph 0"},
    {"SET GRP 3", none, "0\r\n", "Graph Setting Error.", ""},
    {"SET SDIR 2", none, "1\r\n", "prev", "upper 1"},
    {"SET SDIR LOWER", none, "1\r\n", "prev", "upper 0"},
    {"SET SDIR 3", none, "0\r\n", "Sweep Direction Setting Error.", ""},
    // SDIR while a sweep runs: the band button its plan stands on stays.
    {"SET SDIR 2", sweepRfOn, "0\r\n", "RF Signal is not Off State.", ""},
    {"SET SDIR LOW", rfOn, "0\r\n", "RF Signal is not Off State.", ""},
    // Unknown keyword, no keyword, a missing argument, a trailing blank.
    {"SET FOO 1", none, "Unknown Command.\r\n", "prev", ""},
    {"SET", none, "Unknown Command.\r\n", "prev", ""},
    {"SET ALC", none, "Unknown Command.\r\n", "prev", ""},
    {"SET F1", rfOn, "Unknown Command.\r\n", "prev", ""},
    {"SET ALC ", none, "0\r\n", "ALC Parameter Error.", ""},
    {"SET  ALC 1", none, "Unknown Command.\r\n", "prev", ""},
    {"SET ALC 1 extra words", none, "1\r\n", "prev", "alc 1"},
};
// The suite is instantiated three times, so each prefix must stay unique; it also lets a test
// filter pick one table.
INSTANTIATE_TEST_SUITE_P(Set, CommandTable, ::testing::ValuesIn(kSet));

// A GET sets nothing, so the calls stay empty except for the captures, which start a job and
// answer nothing yet. Replies keep two kinds of empty result apart: "_ _ _._" means no reading,
// while a 0 can be a real value, as in GET PIM with Meas_Stored set and no level filled in.
const Case kGet[] = {
    {"GET STATUS", [](FakeTarget& t) { t.f[1] = 2110.0; }, "2110,2140.5,43,43,1,2,0\r\n", "prev", ""},
    {"GET STA", rfOn, "2110,2140.5,43,43,1,2,1\r\n", "prev", ""},
    {"GET MSG", none, "0\r\n", "prev", ""},
    {"GET F1", none, "2110\r\n", "prev", ""},
    {"GET F1", sweep, "1930\r\n", "prev", ""},
    {"GET F2", none, "2140.5\r\n", "prev", ""},
    {"GET F2", rfOn, "0\r\n", "RF Signal is not Off State.", ""},
    {"GET P1", rfOn, "43\r\n", "prev", ""},
    {"GET P2", [](FakeTarget& t) { t.p[2] = 40.5; }, "40.5\r\n", "prev", ""},
    {"GET BAND", sweep, "L\r\n", "prev", ""},
    {"GET BAND", none, "0\r\n", "Graph is not Sweep Mode.", ""},
    {"GET ORDER", sweep, "5\r\n", "prev", ""},
    {"GET ORD", sweepRfOn, "0\r\n", "RF Signal is not Off State.", ""},
    {"GET ORD", rfOn, "0\r\n", "Graph is not Sweep Mode.", ""},
    {"GET LORDER", none, "ALL\r\n", "prev", ""},
    {"GET LORD", [](FakeTarget& t) { t.listIdx[1] = 2; }, "5\r\n", "prev", ""},
    {"GET LORD", sweep, "0\r\n", "Graph is not Frequency or Time Mode.", ""},
    {"GET UORDER", none, "3\r\n", "prev", ""},
    {"GET UORD", sweep, "0\r\n", "Graph is not Frequency or Time Mode.", ""},
    {"GET ALC", [](FakeTarget& t) { t.alcOn = false; }, "0\r\n", "prev", ""},
    {"GET BW", none, "2\r\n", "prev", ""},
    {"GET RF", rfOn, "1\r\n", "prev", ""},
    {"GET ERR", none, "prev\r\n", "prev", ""},
    {"GET ERROR", [](FakeTarget&) { G.Remote_Err.clear(); }, "\r\n", "", ""},
    {"GET PIM", [](FakeTarget&) { G.Meas_Stored = 1; G.Meas_Val[12] = -118.25f; G.Im_Freq[1] = 3; G.Im_Freq[3] = 1935.5f; },
     "-118.25,3,1935.5\r\n", "prev", ""},
    {"GET PIM", [](FakeTarget&) { G.Meas_Stored = 1; }, "0,0,0\r\n", "prev", ""},
    // Before the run's first measurement the level is the screens' "no reading" mark.
    {"GET PIM", [](FakeTarget&) { G.Meas_Val[12] = -118.25f; G.Im_Freq[1] = 3; G.Im_Freq[3] = 1935.5f; },
     "_ _ _._,3,1935.5\r\n", "prev", ""},
    {"GET IMA", [](FakeTarget&) { G.Meas_Stored = 1; G.Im_Freq[1] = 3; G.Im_Freq[3] = 1935.5f; }, "-118.2,3,1935.5,\r\n", "prev", ""},
    {"GET IMA", [](FakeTarget&) { G.Im_Freq[1] = 3; G.Im_Freq[3] = 1935.5f; }, "_ _ _._,3,1935.5,\r\n", "prev", ""},
    {"GET IMALL",
     [](FakeTarget& t) {
         // Analyzer_On selects the reply with one group per slot. Without Meas_Stored the levels
         // would not count as measured.
         G.Analyzer_On = 1; G.Meas_Stored = 1;
         // Element 1 holds the first order, and each further slot adds 2, so the second group
         // shows 5 although no 5 is stored. The frequencies sit in every other element, 3 and then
         // 5.
         G.Im_Freq[0] = 2; G.Im_Freq[1] = 3; G.Im_Freq[3] = 1935.5f; G.Im_Freq[5] = 1945.5f;
         // One text has a blank in front and the other one behind, so the expected reply proves
         // that both ends are trimmed.
         t.analyzerLevels[0] = " -120.5"; t.analyzerLevels[1] = "-131.2 ";
     },
     "-120.5,3,1935.5,-131.2,5,1945.5,\r\n", "prev", ""},
    {"GET IMA", analyzer, "\r\n", "prev", ""},
    {"GET IMA", analyzerSweep, "IMA command cannot be used in the sweep mode. (Use the GET PIM command)\r\n", "prev", ""},
    {"GET RSSI", none, "-101.5\r\n", "prev", ""},
    {"GET LOG", none, "Data not found\r\n", "prev", ""},
    {"GET LOG LOW", none, "End of Data\r\n", "prev", ""},
    {"GET LOG UPPER", none, "Data not found\r\n", "prev", ""},
    {"GET LOG LOWER", [](FakeTarget& t) { t.rowLists[0] = {"a,1", "b,2"}; }, "a,1\r\nb,2\r\nEnd of Data\r\n", "prev", ""},
    {"GET LOG UPP", [](FakeTarget& t) { t.rowLists[1] = {"u"}; }, "u\r\nEnd of Data\r\n", "prev", ""},
    {"GET LOG ", none, "0\r\n", "prev", ""},
    {"GET SCREEN", analyzer, "1\r\n", "prev", ""},
    {"GET SCR", none, "0\r\n", "prev", ""},
    {"GET MODE", none, "0\r\n", "prev", ""},
    {"GET MOD", analyzerSweep, "2\r\n", "prev", ""},
    {"GET CAPTURE", none, "", "prev", "capture kind 1; capture start"},
    {"GET CAP", none, "", "prev", "capture kind 1; capture start"},
    {"GET BMP", none, "", "prev", "capture kind 1; capture start"},
    {"GET PNG", none, "", "prev", "capture kind 2; capture start"},
    {"GET MIN", [](FakeTarget&) { G.Meas_Stored = 1; G.Top_Min_dBc = -5.3f; G.Unit_dBm = 1; G.Avg_Carrier_dBm = 43; }, "-05.3\r\n", "prev", ""},
    {"GET MAX XYZ", [](FakeTarget&) { G.Meas_Stored = 1; G.Top_Max_dBc = -120.44f; G.Top_Min_dBc = -130; }, "-120.4\r\n", "prev", ""},
    // Nothing measured: before the run's first measurement, and extremes as RF on leaves them
    // (the maximum below the minimum).
    {"GET MIN", [](FakeTarget&) { G.Top_Min_dBc = -5.3f; }, "_ _ _._\r\n", "prev", ""},
    {"GET MAX", [](FakeTarget&) { G.Meas_Stored = 1; G.Top_Max_dBc = -200; G.Top_Min_dBc = -60; }, "_ _ _._\r\n", "prev", ""},
    {"GET MIN",
     [](FakeTarget& t) {
         G.Analyzer_On = 1; G.Meas_Stored = 1; G.Im_Freq[0] = 2; G.Im_Freq[1] = 3;
         // The slots count from 1 here, unlike analyzerLevels, which starts at 0. The second
         // decimals are there to be rounded away: -128.44 becomes -128.4.
         t.x.Slot_Min[1] = -128.44f; t.x.Slot_Min[2] = -140.2f;
         // A maximum below its minimum means that nothing was measured, so both maxima must lie
         // above the minima or the reply would show the no-reading mark.
         t.x.Slot_Max[1] = -100; t.x.Slot_Max[2] = -100;
     },
     "3, -128.4, 5, -140.2\r\n", "prev", ""},
    {"GET MIN",
     [](FakeTarget& t) {
         G.Analyzer_On = 1; G.Meas_Stored = 1; G.Im_Freq[0] = 2; G.Im_Freq[1] = 3;
         // Slot 2 is left as the fixture made it. Its order 5 is still sent, with the mark in
         // place of a level, so a client can rely on the pairs keeping their places.
         t.x.Slot_Min[1] = -128.44f; t.x.Slot_Max[1] = -100;
     },
     "3, -128.4, 5, _ _ _._\r\n", "prev", ""},
    {"GET MAX UPP",
     [](FakeTarget& t) {
         // The upper side reads its own arrays, Im_Freq2 and Slot_Max2. With Unit_dBm set, the
         // average carrier of 43 is added to each stored level; the field screen's GET MIN row has
         // the same unit and carrier but returns -5.3 without adding it.
         G.Analyzer_On = 1; G.Meas_Stored = 1; G.Im_Freq2[0] = 6; G.Im_Freq2[1] = 5; G.Unit_dBm = 1; G.Avg_Carrier_dBm = 43;
         // Each value has 43 taken off so that the added carrier gives back a plain number: -85.26
         // rounds to -85.3, 0.4 prints as .4, 0 as .0 and -200 as -200.0.
         t.x.Slot_Max2[1] = -85.26f - 43; t.x.Slot_Max2[2] = 0.4f - 43; t.x.Slot_Max2[3] = -43; t.x.Slot_Max2[4] = -243;
         // Puts every minimum under the lowest maximum, -243, so that no slot counts as
         // unmeasured. The reference is needed to write into the array.
         for (float& m : t.x.Slot_Min2) m = -300;
     },
     "5, -85.3, 7, .4, 9, .0, 11, -200.0\r\n", "prev", ""},
    {"GET MIN MID", analyzer, "0\r\n", "prev", ""},
    {"GET MAX",
     [](FakeTarget& t) {
         // In sweep mode the analyzer answers two levels, rising leg first and falling leg second,
         // without orders.
         G.Analyzer_On = 1; G.Meas_Stored = 1; t.modeIndex = 2;
         // The minima lie below both maxima so that each leg counts as measured; the next row
         // leaves out the falling leg and gets the mark for it.
         t.x.Swp_Up_Max = -112.6f; t.x.Swp_Down_Max = -118; t.x.Swp_Up_Min = -150; t.x.Swp_Down_Min = -150;
     },
     "-112.6, -118.0\r\n", "prev", ""},
    // The falling leg not measured yet in the first cycle.
    {"GET MAX", [](FakeTarget& t) { G.Analyzer_On = 1; G.Meas_Stored = 1; t.modeIndex = 2; t.x.Swp_Up_Max = -112.6f; t.x.Swp_Up_Min = -150; },
     "-112.6, _ _ _._\r\n", "prev", ""},
    {"GET MAX", [](FakeTarget& t) { G.Analyzer_On = 1; G.Meas_Stored = 1; t.modeIndex = 2; t.x.Hold_Up_Max = -99; t.x.Hold_Down_Max = -98.5f; },
     "-99.0, -98.5\r\n", "prev", ""},
    {"GET MIN", [](FakeTarget& t) { G.Analyzer_On = 1; G.Meas_Stored = 1; t.modeIndex = 2; t.x.Swp_Up_Min = -130; t.x.Run_Up_Min = -140; t.x.Run_Down_Min = -141; },
     "-140.0, -141.0\r\n", "prev", ""},
    {"GET GRAPH", [](FakeTarget&) { G.Screen_Mode = 2; }, "2\r\n", "prev", ""},
    {"GET SWEEP", none, "1\r\n", "prev", ""},
    {"GET SWP", [](FakeTarget& t) { t.single = true; }, "2\r\n", "prev", ""},
    {"GET STIME", [](FakeTarget&) { G.Sweep_Time_Idx = 7; }, "180\r\n", "prev", ""},
    {"GET STM", none, "CON\r\n", "prev", ""},
    {"GET ATIME", [](FakeTarget&) { G.Aging_Time = 4; }, "4\r\n", "prev", ""},
    {"GET ATM", none, "0\r\n", "prev", ""},
    {"GET SLOG", none, "0\r\n", "prev", ""},
    {"GET SLOG", analyzer, "End of Data\r\n", "prev", ""},
    {"GET INFO", none, "10.2Inch, V2.2.3, WCDMA\r\n", "prev", ""},
    {"GET", none, "Unknown Command.\r\n", "prev", ""},
    {"GET FOO", none, "Unknown Command.\r\n", "prev", ""},
    {"GET RF ", none, "0\r\n", "prev", ""},
    // Common commands.
    {"*IDN?", none, "Corvalen Co., Ltd., Portable DOV Irederev Z7Q, S/N:12345678\r\n", "prev", ""},
    {"*idn? extra", none, "Corvalen Co., Ltd., Portable DOV Irederev Z7Q, S/N:12345678\r\n", "prev", ""},
    {" *IDN?", none, "Unknown Command.\r\n", "prev", ""},
    {"HELLO", none, "Unknown Command.\r\n", "prev", ""},
    {"*RST", rfOn, "1\r\n", "prev", "rfoff; freq 1 2110; freq 2 2170; level 1 30; level 2 30; alc 1"},
};
INSTANTIATE_TEST_SUITE_P(Get, CommandTable, ::testing::ValuesIn(kGet));

// While the program leaves (a restart or a close decided), every SET but a switch-off, and *RST,
// is refused with the reason; a switch-off and the GETs are served.
const Setup restarting = [](FakeTarget&) { leaving::begin(leaving::Why::Restart); };
// RF is on and the program is leaving, so both refusals would apply. SET SCR 0 must answer
// "Program is Closing.", which shows that the leaving check comes before the RF check, while SET
// RF OFF still reaches the switch.
const Setup closingRfOn = [](FakeTarget& t) {
    t.rf = true;
    // This state is held outside the fake target, so replacing the fake alone does not clear it
    // for the next test.
    leaving::begin(leaving::Why::Close);
};
// SET RF ON with RF already on would normally answer "1" at once; while closing it is refused, so
// the leaving check also precedes that shortcut.
const Case kLeaving[] = {
    {"SET RF ON", restarting, "0\r\n", "Program is Restarting.", ""},
    {"SET SCR 1", restarting, "0\r\n", "Program is Restarting.", ""},
    {"SET MOD 0", restarting, "0\r\n", "Program is Restarting.", ""},
    {"SET AGING ON", restarting, "0\r\n", "Program is Restarting.", ""},
    {"SET F1 2120", restarting, "0\r\n", "Program is Restarting.", ""},
    {"*RST", restarting, "0\r\n", "Program is Restarting.", ""},
    {"GET RF", restarting, "0\r\n", "prev", ""},
    {"SET RF ON", closingRfOn, "0\r\n", "Program is Closing.", ""},
    {"SET SCR 0", closingRfOn, "0\r\n", "Program is Closing.", ""},
    {"SET RF OFF", closingRfOn, "1\r\n", "prev", "rf 0"},
};
INSTANTIATE_TEST_SUITE_P(Leaving, CommandTable, ::testing::ValuesIn(kLeaving));

// What a SET may change during which kind of run: each line is taken ("1") or refused with its
// reason in GET ERR, nothing set, during a frequency or time run, a sweep, an aging run, a distance
// and a VSWR measurement and the self-test. Every line is one the program takes with no run on.
namespace {
// Both texts are compared whole with GET ERR's text. This one ends in a full stop and the next
// does not.
constexpr const char* R = "RF Signal is not Off State.";
constexpr const char* M = "Can not use this function on Measuring";
// One command line with its outcome in each of the six kinds of run. A refused entry holds the
// exact reason rather than the "0" that is sent.
struct DuringRun {
    const char* line;
    // Measure, Sweep, Aging, Distance, Vswr, SelfTest: "1" or the refusal.
    std::array<const char*, 6> reply;
};
// Lines that only store a setting for later, such as BW, STM and ATM, are taken throughout. MOD 1
// passes only in a frequency or time run, because it swaps those two views, while MOD 2 would turn
// the run into a sweep. RF ON is taken during aging since it starts over that run, but not during
// a distance, VSWR or self-test run.
const DuringRun kDuringRuns[] = {
    {"SET F1 2120", {R, R, R, R, R, R}},
    {"SET P2 40", {R, R, R, R, R, R}},
    {"SET ALC 0", {R, R, R, R, R, R}},
    {"SET BAND U", {R, R, R, R, R, R}},
    {"SET ORD 3", {R, R, R, R, R, R}},
    {"SET SDIR 2", {R, R, R, R, R, R}},
    {"SET SCR 1", {R, R, R, R, R, R}},
    {"SET SCR 0", {R, R, R, R, R, R}},
    {"SET MOD 1", {"1", R, R, R, R, R}},
    {"SET MOD 2", {R, R, R, R, R, R}},
    {"SET REF -100", {R, R, "1", "1", "1", "1"}},
    {"SET SEC 30", {R, R, "1", "1", "1", "1"}},
    {"SET SWP SIN", {"1", "1", R, "1", "1", "1"}},
    {"SET RF ON", {"1", "1", "1", M, M, M}},
    {"SET RF OFF", {"1", "1", "1", M, M, "1"}},
    {"SET AGING OFF", {M, M, "1", "1", "1", "1"}},
    {"SET AGING ON", {M, M, "1", M, M, M}},
    {"SET BW 3", {"1", "1", "1", "1", "1", "1"}},
    {"SET STM 30", {"1", "1", "1", "1", "1", "1"}},
    {"SET ATM 3", {"1", "1", "1", "1", "1", "1"}},
    {"SET UNI 1", {"1", "1", "1", "1", "1", "1"}},
    {"SET GRP 1", {"1", "1", "1", "1", "1", "1"}},
    {"*RST", {"1", R, R, R, R, R}},
};
} // namespace

TEST_F(RemoteFixture, WhatMayChangeDuringWhichRun)
{
    // The order must match the columns of DuringRun::reply, because the same index picks the kind
    // and the expected answer.
    const run::Kind kinds[] = {run::Kind::Measure, run::Kind::Sweep, run::Kind::Aging,
                               run::Kind::Distance, run::Kind::Vswr, run::Kind::SelfTest};
    for (const DuringRun& d : kDuringRuns) {
        // The 6 is the length of both kinds and reply. A new kind of run needs all three changed,
        // and a row with too few entries would leave null pointers in its array.
        for (std::size_t k = 0; k < 6; ++k) {
            // Adds the command and the column number to every failure inside the loop; 0 is
            // Measure and 5 is SelfTest.
            SCOPED_TRACE(std::string(d.line) + " during run kind " + std::to_string(k));
            // googletest calls this once per test, but every pass needs a fresh state: recorded
            // calls or an error text left from the pass before would spoil the checks below. SetUp
            // must therefore bear being called repeatedly.
            SetUp();
            // SET MOD works only on the analyzer screen. Without this, MOD 1 during a Measure run
            // would be refused for its screen instead of being taken.
            G.Analyzer_On = 1;
            // The switches as such a run has them; the others are the owner's word alone.
            const run::Kind kind = kinds[k];
            // Measure and Sweep both run with RF on and differ only in the mode index set next.
            t.rf = kind == run::Kind::Measure || kind == run::Kind::Sweep;
            t.modeIndex = kind == run::Kind::Sweep ? 2 : 0;
            t.aging = kind == run::Kind::Aging;
            // Relies on Distance, Vswr and SelfTest being declared after Aging in run::Kind, and
            // on Measure and Sweep not being. Another enumerator order would leave the fake
            // without its kind, and the case would test the wrong run.
            if (kind > run::Kind::Aging)
                t.kind = kind;
            const QByteArray reply = run(d.line);
            // Wrapped in QByteArray to compare the characters; two plain char pointers would
            // compare addresses.
            const bool taken = QByteArray(d.reply[k]) == "1";
            // An RF start over the aging run runs (the fake's "<run>" mark) before its "1".
            EXPECT_EQ(reply, taken ? (reply.startsWith("<run>") ? "<run>1\r\n" : "1\r\n") : "0\r\n");
            // A refusal must also name its reason and set nothing. For a taken line the calls are
            // not checked, since several accepted settings record none.
            if (!taken) {
                EXPECT_EQ(G.Remote_Err, QString(d.reply[k]));
                EXPECT_TRUE(t.calls.isEmpty()) << t.calls.join("; ").toStdString();
            }
        }
    }
}

TEST_F(RemoteFixture, ResetSetsTheWantedLevelsWithTheEdits)
{
    // Both starting values differ from what the reset writes, 30 and 2, so the checks cannot pass
    // on values that were there before.
    G.Tx_Level = {43, 43};
    G.Band_Width = 5;
    EXPECT_EQ(run("*RST"), "1\r\n");
    EXPECT_EQ(G.Tx_Level[0], 30.0f);
    EXPECT_EQ(G.Tx_Level[1], 30.0f);
    EXPECT_EQ(G.Band_Width, 2);
}

// Each SET P writes both wanted levels but only its own edit. After P1 43 and P2 40 the edits read
// 43 and 40, while both wanted levels hold 40, the last one sent. The edits count from 1 and
// Tx_Level from 0.
TEST_F(RemoteFixture, LevelsSetBothWantedLevelsEachEditItsOwn)
{
    EXPECT_EQ(run("SET P1 43"), "1\r\n");
    EXPECT_EQ(run("SET P2 40"), "1\r\n");
    EXPECT_EQ(t.p[1], 43);
    EXPECT_EQ(t.p[2], 40);
    EXPECT_EQ(G.Tx_Level[0], 40.0f);
    EXPECT_EQ(G.Tx_Level[1], 40.0f);
}

// Some settings are kept as sent and others as a list position: SEC 120 stores 120, but STM 90
// stores index 4. BW 2.5 ends up as 2, so the fraction is not kept.
TEST_F(RemoteFixture, SettingsLandInTheSharedVariables)
{
    EXPECT_EQ(run("SET BW 2.5"), "1\r\n");
    EXPECT_EQ(G.Band_Width, 2);
    EXPECT_EQ(run("SET STM 90"), "1\r\n");
    EXPECT_EQ(G.Sweep_Time_Idx, 4);
    EXPECT_EQ(run("SET ATM 3"), "1\r\n");
    EXPECT_EQ(G.Aging_Time, 3);
    EXPECT_EQ(run("SET SEC 120"), "1\r\n");
    EXPECT_EQ(G.Time_Axis, 120);
    EXPECT_EQ(run("SET SCR 1"), "1\r\n");
    EXPECT_EQ(G.Analyzer_On, 1);
    EXPECT_EQ(G.Select_Kind, SelectKind::Analyzer);
}

TEST_F(RemoteFixture, AnRfRunThatNeverCompletedItsSequenceAnswersZero)
{
    // The fake run still starts and leaves its mark, but reports that the RF-on sequence was not
    // completed, hence "<run>0".
    io.runFinishes = false;
    // Stands in for the reason a run leaves behind. The failure writes its own text to Remote_Err
    // only, so the client can still fetch the cause.
    G.Remote_Msg = "Out of range the frequency band.";
    EXPECT_EQ(run("SET RF ON"), "<run>0\r\n");
    EXPECT_EQ(G.Remote_Err, "RF On Failed.");
    EXPECT_EQ(G.Remote_Msg, "Out of range the frequency band.") << "the reason stays for GET MSG";
}

// With no client run active the same command answers "1" at once, as the Set table shows. Inside
// one, the switch-off takes effect immediately but the reply is empty, so the client does not get
// an extra answer ahead of the run's own.
TEST_F(RemoteFixture, RfOffInsideTheClientsRunWaitsForTheRunsClosingOne)
{
    t.rf = true;
    io.runActive = true;
    EXPECT_EQ(run("SET RF OFF"), "");
    EXPECT_FALSE(t.rf);
}

TEST_F(RemoteFixture, MessagesAreHandedOnceAndErrorsStay)
{
    G.Remote_Msg = "Check the cable.";
    // The flag marks the message as waiting. Fetching it uses it up, and the second GET MSG gets
    // the same "0" as when there was no message at all.
    G.Remote_Msg_Flag = 1;
    EXPECT_EQ(run("GET MSG"), "Check the cable.\r\n");
    EXPECT_EQ(run("GET MSG"), "0\r\n");
    // RF on makes GET F1 fail, which puts a known text into Remote_Err; reading that twice shows
    // that GET ERR does not clear it.
    t.rf = true;
    EXPECT_EQ(run("GET F1"), "0\r\n");
    EXPECT_EQ(run("GET ERR"), "RF Signal is not Off State.\r\n");
    EXPECT_EQ(run("GET ERR"), "RF Signal is not Off State.\r\n");
}

TEST(RemoteNumbers, ReplyTextsOfNumbers)
{
    struct Row {
        // Kept as double for easy writing but narrowed to float at the call, so the rounding is
        // tested on float values like those the screens store.
        double v;
        const char* pattern;
        const char* text;
    };
    // A # drops a leading zero and a 0 pads with one: 0.4 gives ".4" under "##.0", while 7 gives
    // "07.0" under "00.0".
    const Row rows[] = {{-85.26, "##.0", "-85.3"}, {0.4, "##.0", ".4"},    {0, "##.0", ".0"},
                        {-200, "##.0", "-200.0"},  {-5.3, "00.0", "-05.3"}, {-120.44, "00.0", "-120.4"},
                        {7, "00.0", "07.0"}};
    for (const Row& r : rows)
        EXPECT_EQ(vb::Format(float(r.v), r.pattern), QString(r.text)) << r.v << " " << r.pattern;
    EXPECT_EQ(remote::numText(-0.25), "-.25");
    EXPECT_EQ(remote::numText(2110.0), "2110");
    EXPECT_EQ(remote::numText(1935.5f), "1935.5");
    // A float has to print with its own short digits, not the longer tail it shows once widened to
    // double.
    EXPECT_EQ(remote::numText(-85.26f), "-85.26");
    EXPECT_EQ(remote::numText(short(2)), "2");
}

// Both slash and backslash separate parts, and only what follows the last one is joined to the
// folder, so "../../ETC/PASSWD" becomes PASSWD inside it.
TEST(RemoteCapturePath, OnlyTheLastPartInTheCaptureFolder)
{
    const QString folder = "/docs/PIM/Screen Capture";
    EXPECT_EQ(remote::capturePathFor("SITE1", folder), folder + "/SITE1");
    EXPECT_EQ(remote::capturePathFor("C:\\TEMP\\..\\X.BMP", folder), folder + "/X.BMP");
    EXPECT_EQ(remote::capturePathFor("../../ETC/PASSWD", folder), folder + "/PASSWD");
    // An empty result means refused. "C:\\" and "" leave no name, "A/.." and "A\\." end in a dot
    // name, and "X\tY" holds a control character. The comparison accepts a null or an empty
    // QString, as Qt treats them as equal.
    for (const char* bad : {"", ".", "..", "A/..", "A\\.", "X\tY", "C:\\"})
        EXPECT_EQ(remote::capturePathFor(bad, folder), QString()) << bad;
}

} // namespace
} // namespace remotetest
