#pragma once
// The program started as the operator starts it, against the simulated unit answering about
// as late as the wire does, on the virtual clock from a chosen time of day; the analyzer screen
// reached with the field screen's ANALYZER button. Every press is a mouse click on the real
// control.
#include "screens/ui/FieldFixture.h"
#include "common/AwaitedRun.h"

#include "platform/ui/controls/CWGraph.h"

#include <QTest>

class AnalyzerRunFixture : public FieldFixture {
protected:
    bool startProgram() const override { return false; }

    struct Plan {
        const char* name;
        int bandCode;
        const char* cfg;                      // a file of tests/core/data
        QList<std::pair<QString, QString>> edits;  // KTRN.CFG lines changed before the start
    };

    // WCDMA with carriers 2110 and 2170 MHz (IM 3, 5 and 7 in the receive band), and
    // LTE700UL with two receive bands (IM 3 in each; its sweep dialog refuses RF on here, so
    // no run is made on it).
    static QList<Plan> plans()
    {
        return {{"single receive band", 0, "ktrn_wcdma.cfg",
                 {{"Current Carrier1 Frequency :  2140.5", "Current Carrier1 Frequency :  2110"},
                  {"Current Carrier2 Frequency :  2165", "Current Carrier2 Frequency :  2170"}}},
                {"two receive bands", 19, "ktrn_lte700ul.cfg", {}}};
    }

    // Starts the program at `timeOfDay` with the plan's unit and configuration and opens the
    // analyzer screen.
    void startAnalyzer(const Plan& plan, const QTime& timeOfDay, int replyDelayMs = 2)
    {
        clk::setVirtual(QDateTime(QDate(2026, 3, 14), timeOfDay));
        unit.setBandCode(plan.bandCode);
        unit.setReplyDelayMs(replyDelayMs);
        QByteArray cfg = testsupport::readAll(QStringLiteral(PIM_TESTS_DIR "/core/data/") + plan.cfg);
        for (const auto& [from, to] : plan.edits)
            cfg.replace(from.toLatin1(), to.toLatin1());
        testsupport::writeAll(box.file("KTRN.CFG"), cfg);
        frmMDI::Start();
        settle(2);
        click(&field()->CWbtnselect(1));  // ANALYZER
        settle(1);
        ASSERT_EQ(G.Analyzer_On, 1);
        analyzer = forms::get<frmMain>();
    }

    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    // RF on with the analyzer screen's RF button; `ms` of program time after the click `atEnd`
    // runs (RF still on) and RF goes off with a second click. Returns when the run is over.
    void runFor(qint64 ms, const std::function<void()>& atEnd = {})
    {
        PTimer stop;
        stop.setInterval(static_cast<int>(ms));
        stop.onTimer = [&] {
            stop.setEnabled(false);
            if (atEnd)
                atEnd();
            click(analyzer->CWbtngen);
        };
        stop.setEnabled(true);
        click(analyzer->CWbtngen);
        testsupport::untilRfRunEnds();
        stop.setEnabled(false);
    }

    // The graphs of the mode shown: band 1's, and band 2's on a plan with two receive bands.
    QList<CWGraph*> timeGraphs() const
    {
        QList<CWGraph*> out{analyzer->CWGraph2};
        if (G.Dual_Rx == 1)
            out << analyzer->CWGraph7;
        return out;
    }

    frmMain* analyzer = nullptr;
};
