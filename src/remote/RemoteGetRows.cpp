#include "remote/RemoteRows.h"

#include "core/state/RunReadings.h"
#include "engine/ResultDisplay.h"
#include "platform/Paths.h"

#include <algorithm>
#include <array>

namespace remote::detail {

namespace {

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

// A level of the readings, or the screens' own "no reading" mark ("_ _ _._") where there is
// none: before the run's first measurement (RF on clears the readings, and until a step has
// stored a level none is there), and for an extreme nothing measured yet (RF on leaves each
// maximum below its minimum; the first level measured puts the maximum at or above it).
QString levelOrMark(bool measured, float level, const char* format)
{
    return measured ? vb::Format(level, format) : engine::kNoLevel;
}
bool extremeMeasured(const RunReadings& r, float max, float min) { return r.measured && max >= min; }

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
    const QString level = r.measured ? numText(r.Meas_Val_12) : engine::kNoLevel;
    c.io.reply(level + ',' + numText(im[1]) + ',' + numText(*third));
}

// One IMA entry: level, order, the order's frequency, each followed by ",".
// Before the run's first measurement the level is the "no reading" mark, whatever a read-out
// still shows.
std::optional<QString> imaEntry(const RunReadings& r, const QString& level, float order)
{
    const auto f = imElement(r.Im_Freq, order);
    if (!f)
        return std::nullopt;
    return (r.measured ? vb::Trim(level) : engine::kNoLevel) + ',' + numText(order) + ',' + numText(*f) + ',';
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
            const auto e = imaEntry(r, r.analyzerImLevel[std::size_t(i - 1)], im[1] + 2.0f * float(i - 1));
            if (!e)
                return c.unknown();
            text += *e;
        }
    } else {
        const auto e = imaEntry(r, r.fieldImLevel, im[1]);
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
        return c.io.reply(levelOrMark(extremeMeasured(r, r.Top_Max_dBc, r.Top_Min_dBc),
                                      max ? r.Top_Max_dBc : r.Top_Min_dBc, "00.0"));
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
        const float* slotMax = upper ? x.Slot_Max2 : x.Slot_Max;
        const float* slotMin = upper ? x.Slot_Min2 : x.Slot_Min;
        const float* level = max ? slotMax : slotMin;
        const int n = table[0] > 4 ? 4 : int(table[0]);
        QString text;
        for (int k = 1; k <= n; ++k) {
            if (k > 1)
                text += QStringLiteral(", ");
            text += numText(table[1] + 2.0f * float(k - 1)) + QStringLiteral(", ") +
                    levelOrMark(extremeMeasured(r, slotMax[k], slotMin[k]), level[k] + add, "##.0");
        }
        return c.io.reply(text);
    }
    // A leg's level of the current cycle is measured once its maximum is not below its minimum;
    // a held cycle's peak and the run's cycle minimum are measured levels.
    float a = 0, b = 0;
    bool aMeasured = extremeMeasured(r, x.Swp_Up_Max, x.Swp_Up_Min);
    bool bMeasured = extremeMeasured(r, x.Swp_Down_Max, x.Swp_Down_Min);
    if (max) {
        const bool held = x.Hold_Up_Max > -200;
        a = held ? x.Hold_Up_Max : x.Swp_Up_Max;
        b = held ? x.Hold_Down_Max : x.Swp_Down_Max;
        aMeasured = aMeasured || (r.measured && held);
        bMeasured = bMeasured || (r.measured && held);
    } else {
        const bool run = x.Run_Up_Min < 0;
        a = run ? x.Run_Up_Min : x.Swp_Up_Min;
        b = run ? x.Run_Down_Min : x.Swp_Down_Min;
        aMeasured = aMeasured || (r.measured && run);
        bMeasured = bMeasured || (r.measured && run);
    }
    c.io.reply(levelOrMark(aMeasured, a + add, "00.0") + QStringLiteral(", ") + levelOrMark(bMeasured, b + add, "00.0"));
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
    {"RF", "", [](const Cmd& c) { c.io.reply(onOffText(c.t.rfShownOn())); }},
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

static_assert(wellFormed(kGetRows), "a GET row lacks a keyword, short form text or action, or repeats a word");

} // namespace

std::span<const Row> getRows() { return kGetRows; }

} // namespace remote::detail
