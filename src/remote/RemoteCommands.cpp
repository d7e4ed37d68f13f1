#include "remote/RemoteCommands.h"

#include "core/state/Globals.h"
#include "core/state/Leaving.h"
#include "core/state/RunOwner.h"
#include "core/state/RunReadings.h"
#include "platform/Paths.h"
#include "platform/VbNum.h"
#include "remote/RemoteTarget.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace remote {

namespace {

const QString kUnknown = QStringLiteral("Unknown Command.");
// The reasons of a refusal during a run.
constexpr const char* kBusyRf = "RF Signal is not Off State.";
constexpr const char* kBusyMeasuring = "Can not use this function on Measuring";
const QString kRfNotOff = QString::fromLatin1(kBusyRf);
const QString kNotSweep = QStringLiteral("Graph is not Sweep Mode.");
const QString kNotFreqTime = QStringLiteral("Graph is not Frequency or Time Mode.");
const QString kOutOfSetting = QStringLiteral("Out of Setting Range.");
// The entry of every order in a receive band's order list: what GET LORDER and GET UORDER answer
// for it, and what SET LORDER and SET UORDER take for it besides 0.
const QString kAllOrders = QStringLiteral("ALL");

// One command as the table rows see it.
struct Cmd {
    const QStringList& words;
    RemoteTarget& t;
    CommandIo& io;
    double value = 0;  // the argument's number, for a row that reads one

    bool hasArg() const { return words.size() >= 3; }
    QString arg() const { return hasArg() ? vb::Trim(words[2]) : QString(); }
    void ok() const { io.reply(QStringLiteral("1")); }
    void fail(const QString& text) const
    {
        G.Remote_Err = text;
        io.reply(QStringLiteral("0"));
    }
    void zero() const { io.reply(QStringLiteral("0")); }
    void unknown() const { io.reply(kUnknown); }
    bool sweep() const { return t.mode() == 2; }
    bool freqOrTime() const { return t.mode() == 0 || t.mode() == 1; }
};

// The number a text reads as; nullopt when it does not fit a Double.
std::optional<double> number(const QString& text)
{
    bool overflow = false;
    const double v = vb::Val(text, &overflow);
    if (overflow)
        return std::nullopt;
    return v;
}

// The number of an argument where a number is read: the whole text digits, with an optional
// sign, at most one decimal point and an optional exponent (or an &H/&O whole number). Anything
// else is not a number, a number followed by other characters ("1x") and an empty argument too:
// nullopt, so that a typo is refused rather than read as the number it starts with, or as 0.
std::optional<double> numberArgument(const QString& text)
{
    if (!vb::IsNumeric(text))
        return std::nullopt;
    return number(text);
}

// The order number of a list entry: the number after its first blank.
std::optional<short> entryOrder(const QString& entry)
{
    const int blank = entry.indexOf(' ');
    const auto v = number(blank < 0 ? entry : entry.mid(blank + 1));
    return v ? vb::CInt(*v) : std::nullopt;
}

int indexOf(const QStringList& choices, const QString& word)
{
    return int(choices.indexOf(word));
}

// ---- SET rows ----

void setFreq(const Cmd& c, int carrier, const char* failText)
{
    const double v = c.value;
    const int other = carrier == 1 ? 2 : 1;
    const double otherValue = c.sweep() ? c.t.sweepFreq(other) : c.t.freq(other);
    if (v < G.Tx_Start[carrier] || v > G.Tx_Stop[carrier] || v == otherValue)
        return c.fail(QString::fromLatin1(failText));
    if (c.sweep())
        c.t.setSweepFreq(carrier, v);
    else
        c.t.setFreq(carrier, v);
    // The edit keeps to its own limits and the screen's frequency handling may refuse a value
    // and put the previous one back: "1" only when the edit holds the value now.
    if ((c.sweep() ? c.t.sweepFreq(carrier) : c.t.freq(carrier)) != v)
        return c.fail(QString::fromLatin1(failText));
    c.ok();
}

void setLevel(const Cmd& c, int carrier, const char* failText)
{
    const double v = c.value;
    if (v < 15 || v > 50 || v < c.t.levelMin(carrier) || v > c.t.levelMax(carrier))
        return c.fail(QString::fromLatin1(failText));
    const std::array<float, 2> before = G.Tx_Level;
    G.Tx_Level[0] = vb::CSng(v);
    G.Tx_Level[1] = vb::CSng(v);
    c.t.setLevel(carrier, v);
    // A value the edit did not take leaves the wanted levels as they were.
    if (c.t.level(carrier) != v) {
        G.Tx_Level = before;
        return c.fail(QString::fromLatin1(failText));
    }
    c.ok();
}

void setBand(const Cmd& c)
{
    const QString a = c.arg();
    if (!c.sweep())
        return c.fail(kNotSweep);
    if (a != "U" && a != "L")
        return c.fail(QStringLiteral("Band is not Valid."));
    c.t.setUpperBand(a == "U");
    c.ok();
}

// The first entry from `from` on whose order is n; -1 when none.
int findOrder(const QStringList& items, int from, short n, bool* overflow)
{
    for (int i = from; i < items.size(); ++i) {
        const auto o = entryOrder(items[i]);
        if (!o) {
            *overflow = true;
            return -1;
        }
        if (*o == n)
            return i;
    }
    return -1;
}

void setOrder(const Cmd& c)
{
    const auto n = vb::CInt(c.value);
    if (!n)
        return c.unknown();
    if (!c.sweep())
        return c.fail(kNotSweep);
    bool overflow = false;
    const int i = findOrder(c.t.listItems(ImList::Sweep), 0, *n, &overflow);
    if (overflow)
        return c.unknown();
    if (i < 0)
        return c.fail(QStringLiteral("IM Order is not Valid."));
    c.t.selectListIndex(ImList::Sweep, i);
    c.ok();
}

void setBandOrder(const Cmd& c, ImList list, const char* orderText, const char* emptyText)
{
    const auto n = vb::CInt(c.value);
    if (!n)
        return c.unknown();
    if (c.sweep())
        return c.fail(kNotFreqTime);
    const QStringList items = c.t.listItems(list);
    int index = 0;
    if (*n != 0) {
        bool overflow = false;
        index = findOrder(items, 1, *n, &overflow);
        if (overflow)
            return c.unknown();
        if (index < 0)
            return c.fail(QString::fromLatin1(orderText));
    } else if (items.isEmpty()) {
        return c.fail(QString::fromLatin1(emptyText));
    }
    c.t.selectListIndex(list, index);
    c.ok();
}

void setRef(const Cmd& c)
{
    if (c.value < -200 || c.value > -60)
        return c.fail(QStringLiteral("Reference Value is Out of Range."));
    c.t.setReference(c.value);
    c.ok();
}

// "1"/"ON" = 1, "0"/"OFF" = 0, else -1.
int onOff(const QString& a)
{
    if (a == "1" || a == "ON")
        return 1;
    if (a == "0" || a == "OFF")
        return 0;
    return -1;
}

void setAlc(const Cmd& c)
{
    const int on = onOff(c.arg());
    if (on < 0)
        return c.fail(QStringLiteral("ALC Parameter Error."));
    c.t.setAlc(on == 1);
    c.ok();
}

void setBw(const Cmd& c)
{
    if (c.value < 0 || c.value > 9)
        return c.fail(QStringLiteral("ALC Parameter Error"));
    G.Band_Width = *vb::CInt(c.value);
    c.ok();
}

void setRf(const Cmd& c)
{
    const int on = onOff(c.arg());
    if (on < 0)
        return c.fail(QStringLiteral("RF Switch Parameter Error."));
    // The button already there: nothing to start or end.
    if (c.t.rfSwitchOn() == (on == 1))
        return c.ok();
    if (on == 1) {
        c.io.rfRunStarting();
        c.t.setRfButton(true);
        c.io.awaitRunStart(QString::fromLatin1(kRfOnFailed));
        return;
    }
    c.t.setRfButton(false);
    // The answer is the closing "1" of the run this ends; with no such run, it is given here.
    if (!c.io.awaitRunEnd())
        c.ok();
}

void setAging(const Cmd& c)
{
    const QString a = c.arg();
    if (c.t.rfSwitchOn())
        return c.fail(QString::fromLatin1(kBusyMeasuring));
    const int on = onOff(a);
    if (on < 0)
        return c.fail(QString::fromLatin1(kAgingParameterError));
    c.t.setAging(on == 1);
    // The run's start and stop go on from the event loop: the answer comes once the run is on or
    // off. ON answers "1" only once the run has switched the carriers on; a start that failed (no
    // reply, a link that reported a failure, a band mismatch) has ended the run again, its
    // cause waiting in GET MSG. OFF answers once the off frames are out.
    const RemoteTarget& target = c.t;
    c.io.replyOnceSettled([&target, on] {
        if (on == 1 && !target.agingSwitchOn()) {
            G.Remote_Err = QString::fromLatin1(kAgingOnFailed);
            return QStringLiteral("0");
        }
        return QStringLiteral("1");
    });
}

void setCapture(const Cmd& c)
{
    const QString path = capturePathFor(c.arg(), paths::join(paths::documentsDir(), "PIM/Screen Capture"));
    if (path.isEmpty())
        return c.zero();
    c.t.setCaptureKind(CaptureKind::SaveOnly);
    G.Remote_Capture_Path = path;
    c.t.startCapture();
    c.ok();
}

void setScreen(const Cmd& c)
{
    const QString a = c.arg();
    if (a != "1" && a != "0")
        return c.fail(QStringLiteral("Screen Change Error."));
    if (a == "1") {
        run::owner().setAnalyzerActive(true);
        G.Select_Kind = SelectKind::Analyzer;
        c.t.showAnalyzerScreen();
        return c.ok();
    }
    const double p23 = G.Top_Unit_dBm == 0 ? double(G.Bar_Ref)
                                           : double(G.Tx_Level[1] + G.Tx_Level[0]) / 2 + G.Bar_Ref;
    c.t.setBarPointers(-200, p23);
    c.t.enableAlcButton();
    c.t.setMode(0);
    if (G.Alc_Saved == 1) {
        c.t.setAlc(true);
        G.Alc_Saved = 0;
    }
    c.t.showFieldScreen();
    c.ok();
}

void setMode(const Cmd& c)
{
    const int m = indexOf({"0", "1", "2"}, c.arg());
    if (m < 0 || G.Analyzer_On != 1)
        return c.fail(QStringLiteral("Graph Mode Change Error."));
    // During a frequency or time run only between those two: a sweep is another kind of run.
    if (c.t.runOn() && m == 2)
        return c.fail(kRfNotOff);
    c.t.setMode(m);
    c.ok();
}

void setSecond(const Cmd& c)
{
    const int i = indexOf({"10", "15", "20", "30", "60", "90", "120"}, c.arg());
    if (i < 0)
        return c.fail(kOutOfSetting);
    c.t.selectTimeAxis(i);
    const auto axis = vb::CInt(vb::Val(c.t.timeAxisText()));
    if (axis)
        G.Time_Axis = *axis;
    c.ok();
}

void setSweep(const Cmd& c)
{
    const int i = indexOf({"CON", "SIN"}, c.arg());
    if (i < 0)
        return c.fail(QStringLiteral("Unknown Parameter"));
    c.t.setSingleSweep(i == 1);
    c.ok();
}

void setSweepTime(const Cmd& c)
{
    const int i = indexOf({"CON", "15", "30", "60", "90", "120", "150", "180"}, c.arg());
    if (i < 0)
        return c.fail(kOutOfSetting);
    G.Sweep_Time_Idx = short(i);
    c.ok();
}

void setAgingTime(const Cmd& c)
{
    const int i = indexOf({"0", "1", "2", "3", "4", "5", "6", "7"}, c.arg());
    if (i < 0)
        return c.fail(kOutOfSetting);
    G.Aging_Time = short(i);
    c.ok();
}

void setUnit(const Cmd& c)
{
    const int i = indexOf({"0", "DBC", "1", "DBM"}, c.arg());
    if (i < 0)
        return c.fail(QStringLiteral("PIM Unit Change Error."));
    c.t.changeUnit(i < 2 ? 1 : 0);
    c.ok();
}

void setGraph(const Cmd& c)
{
    const int i = indexOf({"0", "DUAL", "1", "LOW", "LOWER", "2", "UPP", "UPPER"}, c.arg());
    if (i < 0)
        return c.fail(QStringLiteral("Graph Setting Error."));
    c.t.graphSet(i < 2 ? 0 : i < 5 ? 1 : 2);
    c.ok();
}

void setSweepDir(const Cmd& c)
{
    const int i = indexOf({"1", "LOW", "LOWER", "2", "UPP", "UPPER"}, c.arg());
    if (i < 0)
        return c.fail(QStringLiteral("Sweep Direction Setting Error."));
    c.t.setUpperBand(i >= 3);
    c.ok();
}

// A keyword's row. A table is a plain array sized by its rows, and `wellFormed` below checks
// every table when the program is built: a row without a keyword, short form text or action, or
// a word two rows answer, does not compile. A SET row also says during which kinds of run it is
// taken (`during`), the reason it gives during the others (`busy`, in GET ERR), and whether its
// argument is a number (`Arg::Number`: its action reads Cmd::value), or the order of a receive
// band (`Arg::BandOrder`: a number, or ALL for the all-orders entry, read as 0).
enum class Arg { Word, Number, BandOrder };
struct Row {
    const char* keyword;
    const char* shortForm;  // "" when none
    void (*run)(const Cmd&);
    unsigned during = 0;       // SET: the kinds of run (bits of run::Kind) the row is taken during
    const char* busy = nullptr;  // SET: the refusal during any other kind of run
    Arg arg = Arg::Word;         // SET: how its argument is read
};

// ---- What may change during which run ----
// The kinds of run as bits of a set.
constexpr unsigned bit(run::Kind k) { return 1u << unsigned(k); }
constexpr unsigned kMeasure = bit(run::Kind::Measure);  // frequency or time mode
constexpr unsigned kSweep = bit(run::Kind::Sweep);      // continuous or single
constexpr unsigned kAging = bit(run::Kind::Aging);
constexpr unsigned kDistance = bit(run::Kind::Distance);
constexpr unsigned kVswr = bit(run::Kind::Vswr);
constexpr unsigned kSelfTest = bit(run::Kind::SelfTest);
constexpr unsigned kNoRun = 0;
constexpr unsigned kEveryRun = kMeasure | kSweep | kAging | kDistance | kVswr | kSelfTest;

// The one table of what a client may change during a run, as the screens allow a person: while
// a run is on, a SET whose row does not name the run's kind answers "0" with the row's reason
// and changes nothing; SET RF OFF and SET AGING OFF, which end runs, are taken during every run.
// - What the running carriers stand on (frequencies, levels, ALC, the sweep's band, order and
//   direction) and the screen: never during a run (the screens lock those controls, and the
//   fault-location screens and the equipment manager's self-test cover them).
// - The mode: between frequency and time mode during such a run (the screen allows it); never
//   into or out of a sweep, nor during any other run (the screen disables those buttons).
// - The reference line and the time axis: not during an RF run (the analyzer locks the edit; the
//   equipment manager, where the axis is chosen, is closed then).
// - Single or continuous sweep: not during an aging run (the analyzer's sweep buttons are locked
//   then); during a sweep as the screen allows it (the running sweep ends at its cycle's end).
// - RF on: during an RF run (nothing to do), over an aging run (the aging run ends first), never
//   during a fault-location measurement or the self-test; aging on only while it is on already.
//   RF off: not during a distance or VSWR measurement (below).
// - The rest is read at the next start or only shown: taken during every run.
constexpr Row kSetRows[] = {
    {"F1", "", [](const Cmd& c) { setFreq(c, 1, "F1 Value is Out of Range."); }, kNoRun, kBusyRf, Arg::Number},
    {"F2", "", [](const Cmd& c) { setFreq(c, 2, "F2 Value is Out of Range."); }, kNoRun, kBusyRf, Arg::Number},
    {"P1", "", [](const Cmd& c) { setLevel(c, 1, "P1 Value is Out of Range."); }, kNoRun, kBusyRf, Arg::Number},
    {"P2", "", [](const Cmd& c) { setLevel(c, 2, "P2 Value is Out of Range."); }, kNoRun, kBusyRf, Arg::Number},
    {"BAND", "", setBand, kNoRun, kBusyRf},
    {"ORDER", "ORD", setOrder, kNoRun, kBusyRf, Arg::Number},
    {"LORDER", "LORD",
     [](const Cmd& c) { setBandOrder(c, ImList::Band1, "Lower IM Order is not Valid.", "Lower Frequency is out of Range."); },
     kEveryRun, nullptr, Arg::BandOrder},
    {"UORDER", "UORD",
     [](const Cmd& c) { setBandOrder(c, ImList::Band2, "Upper IM Order is not Valid.", "Upper Frequency is out of Range."); },
     kEveryRun, nullptr, Arg::BandOrder},
    {"REF", "", setRef, kAging | kDistance | kVswr | kSelfTest, kBusyRf, Arg::Number},
    {"ALC", "", setAlc, kNoRun, kBusyRf},
    {"BW", "", setBw, kEveryRun, nullptr, Arg::Number},
    {"RF", "", setRf, kMeasure | kSweep | kAging, kBusyMeasuring},
    {"AGING", "AGI", setAging, kAging, kBusyMeasuring},
    {"CAPTURE", "CAP", setCapture, kEveryRun},
    {"SCREEN", "SCR", setScreen, kNoRun, kBusyRf},
    {"MODE", "MOD", setMode, kMeasure, kBusyRf},
    {"SECOND", "SEC", setSecond, kAging | kDistance | kVswr | kSelfTest, kBusyRf},
    {"SWEEP", "SWP", setSweep, kEveryRun & ~kAging, kBusyRf},
    {"STIME", "STM", setSweepTime, kEveryRun},
    {"ATIME", "ATM", setAgingTime, kEveryRun},
    {"UNIT", "UNI", setUnit, kEveryRun},
    {"GRAPH", "GRP", setGraph, kEveryRun},
    {"SDIR", "", setSweepDir, kNoRun, kBusyRf},
};

// ---- GET rows ----

// What the replies read of a run, and all they read of it. While RF is on, the readings the
// measurement loop published when its last step ended, so that a reply sent from an event pass
// inside a step never mixes that step's slots with the previous one's; before the loop's first
// publication and with RF off, the readings of the moment.
RunReadings readingsOf(const Cmd& c)
{
    const std::optional<RunReadings>& published = runReadings();
    return published && c.t.rfSwitchOn() ? *published : c.t.readingsNow();
}

const std::array<float, 31>& imTable(const RunReadings& r, bool upper) { return upper ? r.Im_Freq2 : r.Im_Freq; }

// A result list as the readings count it: during a run, rows a step in progress added are not
// yet part of it.
RowSnapshot rowsOf(const Cmd& c, Rows list)
{
    const RunReadings r = readingsOf(c);
    RowSnapshot rows = c.t.rows(list);
    const qsizetype counted = list == Rows::Band1 ? r.logRows : list == Rows::Band2 ? r.logRows2 : r.summaryRows;
    rows.count = std::min(rows.count, counted);
    return rows;
}

QString onOffText(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// The order of the list's selected entry (ORDER, LORDER, UORDER).
std::optional<QString> selectedOrder(const Cmd& c, ImList list)
{
    const QStringList items = c.t.listItems(list);
    const int i = c.t.listIndex(list);
    const QString text = (i >= 0 && i < items.size()) ? items[i] : QString();
    const auto o = entryOrder(text);
    if (!o)
        return std::nullopt;
    return numText(*o);
}

// Element n of an IM frequency table; nullopt outside it.
std::optional<float> imElement(const std::array<float, 31>& table, double n)
{
    const auto i = vb::CInt(n);
    if (!i || *i < 0 || *i >= int(table.size()))
        return std::nullopt;
    return table[std::size_t(*i)];
}

void getStatus(const Cmd& c)
{
    // A sweep step moves the carrier edits; the run's readings hold those of the step.
    const RunReadings r = readingsOf(c);
    const QStringList parts{numText(r.freq1), numText(r.freq2), numText(c.t.level(1)),
                            numText(c.t.level(2)), onOffText(c.t.alc()),  numText(G.Band_Width),
                            onOffText(c.t.rfSwitchOn())};
    c.io.reply(parts.join(','));
}

void getMsg(const Cmd& c)
{
    if (G.Remote_Msg_Flag != 1)
        return c.zero();
    G.Remote_Msg_Flag = 0;
    c.io.reply(G.Remote_Msg);
}

void getFreq(const Cmd& c, int carrier)
{
    if (c.t.rfSwitchOn())
        return c.fail(kRfNotOff);
    c.io.reply(numText(c.sweep() ? c.t.sweepFreq(carrier) : c.t.freq(carrier)));
}

void getBand(const Cmd& c)
{
    if (!c.sweep())
        return c.fail(kNotSweep);
    c.io.reply(c.t.upperBand() ? QStringLiteral("U") : QStringLiteral("L"));
}

void getOrder(const Cmd& c)
{
    if (!c.sweep())
        return c.fail(kNotSweep);
    if (c.t.rfSwitchOn())
        return c.fail(kRfNotOff);
    const auto text = selectedOrder(c, ImList::Sweep);
    if (!text)
        return c.unknown();
    c.io.reply(*text);
}

void getBandOrder(const Cmd& c, ImList list)
{
    if (c.sweep())
        return c.fail(kNotFreqTime);
    if (c.t.listIndex(list) == 0)
        return c.io.reply(kAllOrders);
    const auto text = selectedOrder(c, list);
    if (!text)
        return c.unknown();
    c.io.reply(*text);
}

void getPim(const Cmd& c)
{
    const RunReadings r = readingsOf(c);
    const std::array<float, 31>& im = imTable(r, false);
    const auto third = imElement(im, im[1]);
    if (!third)
        return c.unknown();
    c.io.reply(numText(r.Meas_Val_12) + ',' + numText(im[1]) + ',' + numText(*third));
}

// One IMA entry: level, order, the order's frequency, each followed by ",".
std::optional<QString> imaEntry(const std::array<float, 31>& im, const QString& level, float order)
{
    const auto f = imElement(im, order);
    if (!f)
        return std::nullopt;
    return vb::Trim(level) + ',' + numText(order) + ',' + numText(*f) + ',';
}

void getIma(const Cmd& c)
{
    const RunReadings r = readingsOf(c);
    const std::array<float, 31>& im = imTable(r, false);
    QString text;
    if (G.Analyzer_On == 1) {
        if (!c.freqOrTime())
            return c.io.reply(QStringLiteral(
                "IMA command cannot be used in the sweep mode. (Use the GET PIM command)"));
        const int n = im[0] > 4 ? 4 : int(im[0]);
        for (int i = 1; i <= n; ++i) {
            const auto e = imaEntry(im, r.analyzerImLevel[std::size_t(i - 1)], im[1] + 2.0f * float(i - 1));
            if (!e)
                return c.unknown();
            text += *e;
        }
    } else {
        const auto e = imaEntry(im, r.fieldImLevel, im[1]);
        if (!e)
            return c.unknown();
        text = *e;
    }
    c.io.reply(text);
}

void sendRows(const Cmd& c, const RowSnapshot& rows, bool emptyIsNotFound)
{
    if (emptyIsNotFound && rows.count == 0)
        return c.io.reply(QStringLiteral("Data not found"));
    c.io.replyRows(rows, QStringLiteral("End of Data"));
}

void getLog(const Cmd& c)
{
    if (!c.hasArg())
        return sendRows(c, rowsOf(c, Rows::Band1), true);
    const QString a = c.arg();
    if (a == "UPP" || a == "UPPER")
        return sendRows(c, rowsOf(c, Rows::Band2), true);
    if (a == "LOW" || a == "LOWER")
        return sendRows(c, rowsOf(c, Rows::Band1), false);
    c.zero();
}

void getSlog(const Cmd& c)
{
    if (G.Analyzer_On != 1)
        return c.zero();
    sendRows(c, rowsOf(c, Rows::SweepSummary), false);
}

void getMode(const Cmd& c)
{
    if (G.Analyzer_On != 1)
        return c.zero();
    c.io.reply(numText(c.t.mode() == 0 ? 0 : c.t.mode() == 1 ? 1 : 2));
}

void capture(const Cmd& c, CaptureKind kind)
{
    c.t.setCaptureKind(kind);
    G.Remote_Capture_Path = paths::inProgramDir("temp");
    c.io.awaitCapture();
    c.t.startCapture();
}

void getMinMax(const Cmd& c, bool max)
{
    const RunReadings r = readingsOf(c);
    const float add = G.Unit_dBm == 1 ? r.Avg_Carrier_dBm : 0.0f;
    if (G.Analyzer_On != 1)
        return c.io.reply(vb::Format(max ? r.Top_Max_dBc : r.Top_Min_dBc, "00.0"));
    const RunExtremes& x = r.extremes;
    if (c.freqOrTime()) {
        bool upper = false;
        if (c.hasArg()) {
            const QString a = c.arg();
            if (a == "UPP" || a == "UPPER")
                upper = true;
            else if (a != "LOW" && a != "LOWER")
                return c.zero();
        }
        const auto& table = imTable(r, upper);
        const float* level = upper ? (max ? x.Slot_Max2 : x.Slot_Min2) : (max ? x.Slot_Max : x.Slot_Min);
        const int n = table[0] > 4 ? 4 : int(table[0]);
        QString text;
        for (int k = 1; k <= n; ++k) {
            if (k > 1)
                text += QStringLiteral(", ");
            text += numText(table[1] + 2.0f * float(k - 1)) + QStringLiteral(", ") +
                    vb::Format(level[k] + add, "##.0");
        }
        return c.io.reply(text);
    }
    float a = 0, b = 0;
    if (max) {
        const bool held = x.Hold_Up_Max > -200;
        a = held ? x.Hold_Up_Max : x.Swp_Up_Max;
        b = held ? x.Hold_Down_Max : x.Swp_Down_Max;
    } else {
        const bool run = x.Run_Up_Min < 0;
        a = run ? x.Run_Up_Min : x.Swp_Up_Min;
        b = run ? x.Run_Down_Min : x.Swp_Down_Min;
    }
    c.io.reply(vb::Format(a + add, "00.0") + QStringLiteral(", ") + vb::Format(b + add, "00.0"));
}

void getSweepTime(const Cmd& c)
{
    static const QStringList texts{"CON", "15", "30", "60", "90", "120", "150", "180"};
    if (G.Sweep_Time_Idx < 0 || G.Sweep_Time_Idx >= texts.size())
        return c.unknown();
    c.io.reply(texts[G.Sweep_Time_Idx]);
}

constexpr Row kGetRows[] = {
    {"STATUS", "STA", getStatus},
    {"MSG", "", getMsg},
    {"F1", "", [](const Cmd& c) { getFreq(c, 1); }},
    {"F2", "", [](const Cmd& c) { getFreq(c, 2); }},
    {"P1", "", [](const Cmd& c) { c.io.reply(numText(c.t.level(1))); }},
    {"P2", "", [](const Cmd& c) { c.io.reply(numText(c.t.level(2))); }},
    {"BAND", "", getBand},
    {"ORDER", "ORD", getOrder},
    {"LORDER", "LORD", [](const Cmd& c) { getBandOrder(c, ImList::Band1); }},
    {"UORDER", "UORD", [](const Cmd& c) { getBandOrder(c, ImList::Band2); }},
    {"ALC", "", [](const Cmd& c) { c.io.reply(onOffText(c.t.alc())); }},
    {"BW", "", [](const Cmd& c) { c.io.reply(numText(G.Band_Width)); }},
    {"RF", "", [](const Cmd& c) { c.io.reply(onOffText(c.t.rfSwitchOn())); }},
    {"ERR", "ERROR", [](const Cmd& c) { c.io.reply(G.Remote_Err); }},
    {"PIM", "", getPim},
    {"IMA", "IMALL", getIma},
    {"RSSI", "", [](const Cmd& c) { c.io.reply(vb::Trim(c.t.rssiText())); }},
    {"LOG", "", getLog},
    {"SCREEN", "SCR", [](const Cmd& c) { c.io.reply(onOffText(G.Analyzer_On == 1)); }},
    {"MODE", "MOD", getMode},
    {"CAPTURE", "CAP", [](const Cmd& c) { capture(c, CaptureKind::SendBmp); }},
    {"BMP", "", [](const Cmd& c) { capture(c, CaptureKind::SendBmp); }},
    {"PNG", "", [](const Cmd& c) { capture(c, CaptureKind::SendPng); }},
    {"MIN", "", [](const Cmd& c) { getMinMax(c, false); }},
    {"MAX", "", [](const Cmd& c) { getMinMax(c, true); }},
    {"GRAPH", "GRP", [](const Cmd& c) { c.io.reply(numText(G.Screen_Mode)); }},
    {"SWEEP", "SWP", [](const Cmd& c) { c.io.reply(c.t.singleSweep() ? QStringLiteral("2") : QStringLiteral("1")); }},
    {"STIME", "STM", getSweepTime},
    {"ATIME", "ATM", [](const Cmd& c) { c.io.reply(numText(G.Aging_Time)); }},
    {"SLOG", "", getSlog},
    {"INFO", "", [](const Cmd& c) { c.io.reply("10.2Inch, V2.2.3, " + G.Unit_Band); }},
};

// Every row has a keyword, a short form text ("" for none) and an action, and no word (keyword or
// short form) belongs to two rows.
template <std::size_t N>
consteval bool wellFormed(const Row (&rows)[N])
{
    std::string_view words[2 * N];
    std::size_t count = 0;
    for (const Row& r : rows) {
        if (!r.keyword || !*r.keyword || !r.shortForm || !r.run)
            return false;
        words[count++] = r.keyword;
        if (*r.shortForm)
            words[count++] = r.shortForm;
    }
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j)
            if (words[i] == words[j])
                return false;
    return true;
}
static_assert(wellFormed(kSetRows), "a SET row lacks a keyword, short form text or action, or repeats a word");
// A SET row refused during some kind of run says why.
template <std::size_t N>
consteval bool refusalsSayWhy(const Row (&rows)[N])
{
    for (const Row& r : rows)
        if ((r.during & kEveryRun) != kEveryRun && (!r.busy || !*r.busy))
            return false;
    return true;
}
static_assert(refusalsSayWhy(kSetRows), "a SET row refused during a run has no reason");
static_assert(wellFormed(kGetRows), "a GET row lacks a keyword, short form text or action, or repeats a word");

// SET RF OFF and SET AGING OFF: they end a run and start nothing.
bool switchesOff(const Row& r, const Cmd& c)
{
    return (r.run == setRf || r.run == setAging) && onOff(c.arg()) == 0;
}

// The reason a SET is refused during the run that is on; nullopt when it is taken. A switch-off
// is taken during every run, but SET RF OFF during a distance or VSWR measurement: the unit
// transmits for a measurement the RF switch does not hold, and a "1" would say it is off (the
// measurement's screen ends it with its Stop).
std::optional<QString> refusedDuringRun(const Row& r, const Cmd& c)
{
    const std::optional<run::Kind> kind = c.t.runOn();
    if (!kind || (r.during & bit(*kind)))
        return std::nullopt;
    if (switchesOff(r, c))
        return r.run == setRf && (*kind == run::Kind::Distance || *kind == run::Kind::Vswr)
                   ? std::optional(QString::fromLatin1(r.busy))
                   : std::nullopt;
    return QString::fromLatin1(r.busy);
}

template <std::size_t N>
const Row* find(const Row (&rows)[N], const QString& keyword)
{
    for (const Row& r : rows)
        if (keyword == QLatin1String(r.keyword) || (*r.shortForm && keyword == QLatin1String(r.shortForm)))
            return &r;
    return nullptr;
}

} // namespace

void CommandIo::replyRows(const RowSnapshot& rows, const QString& closing)
{
    for (qsizetype i = 0; i < rows.count; ++i)
        reply(rows.row(i));
    reply(closing);
}

QString numText(double value) { return vb::Str(value).trimmed(); }
QString numText(int value) { return vb::Str(value).trimmed(); }
QString numText(float value) { return vb::Str(value).trimmed(); }

QString upperLine(const QString& line)
{
    QString out = line;
    for (QChar& ch : out) {
        const QChar up = ch.toUpper();
        // Only characters that stay in the one-byte character set change.
        if (up.unicode() <= 0xFF || up.unicode() == 0x0178 || up.unicode() == 0x0160 ||
            up.unicode() == 0x0152 || up.unicode() == 0x017D)
            ch = up;
    }
    return out;
}

QString capturePathFor(const QString& argument, const QString& captureFolder)
{
    const int cut = std::max(argument.lastIndexOf('\\'), argument.lastIndexOf('/'));
    const QString name = argument.mid(cut + 1);
    if (name.isEmpty() || name == "." || name == "..")
        return QString();
    for (const QChar ch : name)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            return QString();
    return paths::join(captureFolder, name);
}

void Remote_Set(const QStringList& words, RemoteTarget& target, CommandIo& io)
{
    Cmd c{words, target, io};
    if (words.size() < 2)
        return c.unknown();
    const Row* r = find(kSetRows, vb::Trim(words[1]));
    if (!r)
        return c.unknown();
    // Every row reads its argument. One that is not a number where the row reads one is a
    // malformed line as a missing one is, whatever the state: nothing changes.
    if (!c.hasArg())
        return c.unknown();
    if (r->arg != Arg::Word) {
        // A receive band's order takes back the word its GET answers for all orders.
        const bool allOrders = r->arg == Arg::BandOrder && c.arg() == kAllOrders;
        const std::optional<double> v = allOrders ? 0.0 : numberArgument(c.arg());
        if (!v)
            return c.unknown();
        c.value = *v;
    }
    // While the program leaves (a restart or a close decided) a setting would start a run or
    // reach the unit or the screens being torn down: only a switch-off still goes through.
    if (leaving::active() && !switchesOff(*r, c))
        return c.fail(leaving::reason());
    if (const std::optional<QString> busy = refusedDuringRun(*r, c))
        return c.fail(*busy);
    r->run(c);
}

void Remote_Get(const QStringList& words, RemoteTarget& target, CommandIo& io)
{
    const Cmd c{words, target, io};
    if (words.size() < 2)
        return c.unknown();
    const QString keyword = vb::Trim(words[1]);
    const Row* r = find(kGetRows, keyword);
    if (!r)
        return c.unknown();
    r->run(c);
}

void Remote_Other_Cmd(const QStringList& words, RemoteTarget& target, CommandIo& io)
{
    const QString first = words.isEmpty() ? QString() : vb::Trim(words[0]);
    if (first == "*IDN?") {
        io.reply("Corvalen Co., Ltd., Portable DOV Irederev " + G.Model_Code + ", S/N:" + G.Serial_No);
        return;
    }
    if (first == "*RST") {
        // It reaches the unit and the screens: not while the program leaves.
        if (leaving::active()) {
            G.Remote_Err = leaving::reason();
            io.reply(QStringLiteral("0"));
            return;
        }
        // A frequency or time run ends first, its carriers off when the switch-off returns. Any
        // other run is not reset under: a sweep ends only at its cycle's end, an aging run and
        // the fault-location measurements and the self-test are ended by their own commands.
        const std::optional<run::Kind> kind = target.runOn();
        if (kind && *kind != run::Kind::Measure) {
            G.Remote_Err = kRfNotOff;
            io.reply(QStringLiteral("0"));
            return;
        }
        // A run the client started itself answers with its closing "1", as SET RF OFF's does: one
        // reply, and the client's next command keeps its place.
        bool answered = false;
        if (target.rfSwitchOn()) {
            target.switchRfOff();
            answered = io.awaitRunEnd();
        }
        // The switch-off was refused (the stop did not take): nothing is reset under the run.
        // A run whose carriers went off and whose loop still unwinds is over.
        if (target.rfSwitchOn()) {
            if (!answered) {
                G.Remote_Err = kRfNotOff;
                io.reply(QStringLiteral("0"));
            }
            return;
        }
        target.setFreq(1, G.Tx_Start[1]);
        target.setFreq(2, G.Tx_Stop[1]);
        target.setLevel(1, 30);
        target.setLevel(2, 30);
        G.Tx_Level[0] = 30;
        G.Tx_Level[1] = 30;
        target.setAlc(true);
        G.Band_Width = 2;
        if (!answered)
            io.reply(QStringLiteral("1"));
        return;
    }
    io.reply(kUnknown);
}

QList<KeywordRow> keywordRows()
{
    static const std::pair<run::Kind, const char*> kinds[] = {
        {run::Kind::Measure, "measure"}, {run::Kind::Sweep, "sweep"},       {run::Kind::Aging, "aging"},
        {run::Kind::Distance, "distance"}, {run::Kind::Vswr, "vswr"}, {run::Kind::SelfTest, "self-test"}};
    QList<KeywordRow> out;
    for (const Row& r : kSetRows) {
        KeywordRow k{"SET", r.keyword, r.shortForm, {}, {}, r.arg != Arg::Word};
        for (const auto& [kind, name] : kinds)
            if (r.during & bit(kind))
                k.takenDuring << name;
        if ((r.during & kEveryRun) != kEveryRun)
            k.busy = QString::fromLatin1(r.busy);
        out << k;
    }
    for (const Row& r : kGetRows)
        out << KeywordRow{"GET", r.keyword, r.shortForm, {}, {}, false};
    return out;
}

void runLine(const QString& line, RemoteTarget& target, CommandIo& io)
{
    const QStringList words = upperLine(line).split(' ');
    const QString first = vb::Trim(words[0]);
    if (first == "SET")
        Remote_Set(words, target, io);
    else if (first == "GET")
        Remote_Get(words, target, io);
    else
        Remote_Other_Cmd(words, target, io);
}

} // namespace remote
