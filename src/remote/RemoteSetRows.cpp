#include "remote/RemoteRows.h"

#include "core/state/Leaving.h"
#include "platform/Paths.h"

#include <algorithm>

namespace remote::detail {

namespace {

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
    // The button already there: nothing to start or end. The close's own stop of this client's
    // run still ending: its closing "1", once the carriers are off, is the answer.
    if (c.t.rfSwitchOn() == (on == 1)) {
        if (on == 0 && c.io.awaitRunClosing())
            return;
        return c.ok();
    }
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
    const bool leavingBefore = leaving::active();
    c.t.showFieldScreen();
    // The activation's exchanges go on from the event loop: the answer comes once the unit is in
    // its idle state, or a restart was decided. A restart (the unit found on another band) makes
    // that "1" the client's last line: what it sent after the line would be answered on the band
    // the program leaves; it gets no reply, as what it sends later.
    c.io.replyOnceSettled([] { return QStringLiteral("1"); },
                          [leavingBefore] {
                              return !leavingBefore && leaving::active() && !leaving::closing();
                          });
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

static_assert(wellFormed(kSetRows), "a SET row lacks a keyword, short form text or action, or repeats a word");
static_assert(refusalsSayWhy(kSetRows), "a SET row refused during a run has no reason");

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

} // namespace

std::span<const Row> setRows() { return kSetRows; }

} // namespace remote::detail

namespace remote {

using namespace detail;

void Remote_Set(const QStringList& words, RemoteTarget& target, CommandIo& io)
{
    Cmd c{words, target, io};
    const Row* r = rowOf(kSetRows, words);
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

} // namespace remote
