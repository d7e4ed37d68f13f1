#pragma once
// A PCS1900 plan on the analyzer screen in sweep mode: receive band 1850..1910 MHz below the
// carriers (1930..1990 MHz), sweep starts 1930 and 1990, reference order 3. Measure replies are
// scripted: wanted carrier words 4300 and IM word `imWord`.
#include "engine/ui/RfFixture.h"

#include "platform/ui/controls/CWGraph.h"

#include <QTest>

class SweepFixture : public RfFixture {
protected:
    void SetUp() override
    {
        RfFixture::SetUp();
        G.Eqp_Band = "PCS1900";
        G.Unit_Band = "PCS1900";
        G.Rx_Start = 1850;
        G.Rx_Stop = 1910;
        G.Tx_Start = {0, 1930, 1930};
        G.Tx_Stop = {0, 1990, 1990};
        G.Rx_Upper = 0;
        setCarriers(1930, 1990);
        setStarts(1930, 1990);
        analyzer->Sweep_IM_Setup();
        useAnalyzer(2);
        // Entering sweep mode re-arms the sweep, so the run's first step would discard its
        // reading; the cycle tests start from a step that keeps it.
        modeEntrySkipRead = G.Sweep_Skip_Read;
        G.Sweep_Skip_Read = 0;
        port.measureData = [this](int, int n) {
            ++measures;
            if (onMeasure)
                onMeasure(measures);
            return measureData(n, 4300, 4300, {imWord});
        };
        box.responder.seen.clear();
        unit.clearLog();
    }

    void setStarts(int f1, int f2)
    {
        G.Cfg_Applying = 1;
        swp->CWeditswpfreq(1).setValue(f1);
        swp->CWeditswpfreq(2).setValue(f2);
        G.Cfg_Applying = 0;
    }
    // The end fields as an operator would never write them: for cycles of a chosen length.
    void setEnds(int f1End, int f2End)
    {
        swp->CWeditswpfreq(0).setValue(f1End);
        swp->CWeditswpfreq(3).setValue(f2End);
    }

    // Presses RF (as the program's change, or with the operator's click when `click`) and
    // returns when the run is over; a run still going after `guardMs` fails the test and is ended.
    void runUntilOver(qint64 guardMs = 120000, bool click = false)
    {
        PTimer guard;
        guard.setInterval(static_cast<int>(guardMs));
        guard.onTimer = [&] {
            guard.setEnabled(false);
            ADD_FAILURE() << "the sweep did not end";
            G.Sweep_Stop_Req = 1;
            G.Sweep_Done = 1;
            G.Sweep_State = 3;
        };
        guard.setEnabled(true);
        startMs = clk::elapsedMs();
        if (click)
            QTest::mouseClick(analyzer->CWbtngen, Qt::LeftButton);
        else
            rfSwitch(true);
        testsupport::untilRfRunEnds();
        endMs = clk::elapsedMs();
        guard.setEnabled(false);
    }

    // Runs `action` once, `ms` after the press.
    void at(PTimer& t, qint64 ms, std::function<void()> action)
    {
        t.setInterval(static_cast<int>(ms));
        t.onTimer = [&t, action] {
            t.setEnabled(false);
            action();
        };
        t.setEnabled(true);
    }

    // The carrier pair sent before each measure command, with its IM frequency.
    struct Step {
        int f1 = 0, f2 = 0, e = 0;
        std::vector<int> commands;  // the step's frames, measure command last
    };
    std::vector<Step> steps() const
    {
        std::vector<Step> out;
        Step cur;
        for (const SentFrame& f : frames()) {
            auto word = [&f] { return (f.data[0] << 8 | f.data[1]) / 10; };
            if (f.command == 0x01 || f.command == 0x03 || f.command == 0x09 || f.command == 0x11)
                cur.commands.push_back(f.command);
            if (f.command == 0x01)
                (f.index == 1 ? cur.f1 : cur.f2) = word();
            if (f.command == 0x09 || f.command == 0x11) {
                cur.e = word();
                out.push_back(cur);
                cur.commands.clear();
            }
        }
        return out;
    }

    CWPlot& trace(int n) { return analyzer->CWGraph3->Plots(n); }

    int imWord = -1101;  // -110.0 dBm
    short modeEntrySkipRead = 0;  // Sweep_Skip_Read as sweep mode's entry left it
    int measures = 0;
    std::function<void(int count)> onMeasure;
    qint64 startMs = 0;
    qint64 endMs = 0;
};
