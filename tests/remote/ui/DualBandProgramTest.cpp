// The real program on a unit with two receive bands (LTE700UL, band 19) and the configuration
// file of its band, driven as a remote client over a real socket: from start-up on, the upper
// band's order can be chosen and a run measures it at its frequency in that band.
#include "ProgramProcess.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The IM frequencies (MHz) of each band-2 measure command (0x11) in the unit's log lines
// ("<ms> RX AA 07 00 11 01 1E 64 ..").
QList<QList<double>> upperRequests(const QByteArray& log)
{
    QList<QList<double>> out;
    for (const QByteArray& line : log.split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 7 || f[1] != "RX" || f[5] != "11")
            continue;
        QList<double> mhz;
        const int n = f[6].toInt(nullptr, 16);
        for (int k = 0; k < n && 8 + 2 * k < f.size(); ++k)
            mhz << ((f[7 + 2 * k].toInt(nullptr, 16) << 8) | f[8 + 2 * k].toInt(nullptr, 16)) / 10.0;
        out << mhz;
    }
    return out;
}

// Switches RF on, reads the unit's log until it holds five band-2 measure commands (or the
// wait's bound passes) and switches RF off again: the IM frequencies those commands asked for.
QList<QList<double>> upperRun(ProgramProcess& run)
{
    run.sim.setReadChannel(QProcess::StandardError);
    run.sim.readAll();
    const QByteArray on = run.query("SET RF ON");
    EXPECT_EQ(on.toStdString(), "1") << run.query("GET MSG").constData();
    if (on != "1")
        return {};
    QByteArray log;
    waitUntil([&] {
        run.sim.waitForReadyRead(100);
        log += run.sim.readAll();
        return upperRequests(log).size() >= 5;
    });
    EXPECT_EQ(run.query("SET RF OFF"), "1");
    EXPECT_EQ(run.query("GET RF"), "0");
    return upperRequests(log);
}

} // namespace

// F1 730 and F2 754 put IM 3 at 778 MHz in the upper receive band (776-788). Right after
// start-up the upper list held "IM  0" instead, and SET UORD 3 answered "0" ("Upper IM Order is
// not Valid.").
TEST(DualBandProgram, TheUpperBandsOrderIsThereFromStartUp)
{
    ASSERT_TRUE(ProgramProcess::built());
    ProgramProcess run;
    run.config("ktrn_lte700ul.cfg",
               {{"Current Carrier2 Frequency :  757.5", "Current Carrier2 Frequency :  754"},
                {"RX Band : True", "RX Band : False"}});
    run.unitSettings = {"--band", "19"};
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.connect());
    ASSERT_EQ(run.query("SET SCR 1"), "1");
    EXPECT_EQ(run.query("GET UORD").toStdString(), "ALL");
    EXPECT_EQ(run.query("SET UORD 3").toStdString(), "1") << run.query("GET ERR").constData();
    EXPECT_EQ(run.query("GET UORD").toStdString(), "3");

    const QList<QList<double>> asked = upperRun(run);
    ASSERT_GE(asked.size(), 5) << "band-2 measure commands";
    for (const QList<double>& a : asked)
        EXPECT_EQ(a, QList<double>{778.0});
}

namespace {

using Edits = QList<std::pair<QByteArray, QByteArray>>;

// A unit whose KTRN.CFG is the one of its band, with the upper receive band chosen.
struct UpperUnit {
    const char* name;
    const char* bandCode;
    const char* cfg;  // a file of tests/core/data
    Edits edits;
    double upperIm;  // IM 3 of the carriers in the upper receive band (MHz)
};

// Starts the program on `u`; right after start-up a client switches RF on (the main field
// screen): the unit measures, and RF goes off again. Then the analyzer's sweep starts are two
// carriers, carrier 1 below carrier 2.
void runRightAfterStartUp(const UpperUnit& u)
{
    ProgramProcess run;
    run.config(u.cfg, u.edits);
    ASSERT_TRUE(testsupport::readAll(run.file("KTRN.CFG")).contains("RX Band : True"));
    run.unitSettings = {"--band", u.bandCode};
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.connect());

    run.sim.setReadChannel(QProcess::StandardError);
    run.sim.readAll();
    ASSERT_EQ(run.query("SET RF ON").toStdString(), "1") << run.query("GET MSG").constData();
    QByteArray log;
    EXPECT_TRUE(waitUntil([&] {
        run.sim.waitForReadyRead(100);
        log += run.sim.readAll();
        return log.count(" RX AA 07 00 09 ") + log.count(" RX AA 07 00 11 ") >= 5;
    })) << "measure commands";
    EXPECT_EQ(run.query("SET RF OFF"), "1");
    EXPECT_EQ(run.query("GET RF"), "0");

    // The analyzer screen's upper list holds the upper band's order: a run with it chosen asks
    // the unit for it in band-2 measure commands at its frequency in the upper band.
    // The order is chosen at once, in the same write as the screen switch.
    run.client->write("SET SCR 1\r\nSET UORD 3\r\n");
    ASSERT_EQ(run.replyLine(), "1");
    EXPECT_EQ(run.replyLine().toStdString(), "1") << run.query("GET ERR").constData();
    EXPECT_EQ(run.query("GET UORD").toStdString(), "3");
    const QList<QList<double>> asked = upperRun(run);
    EXPECT_GE(asked.size(), 5) << "band-2 measure commands";
    for (const QList<double>& a : asked)
        EXPECT_EQ(a, QList<double>{u.upperIm});

    ASSERT_EQ(run.query("SET MOD 2"), "1");
    const double f1 = run.query("GET F1").toDouble();
    const double f2 = run.query("GET F2").toDouble();
    EXPECT_LT(f1, f2) << f1 << " " << f2;
}

} // namespace

// The same unit and file with the upper receive band chosen ("RX Band : True"), on band 19 and
// on band 61 (LTE700ULA, with its own file). Right after start-up SET RF ON answered "0" ("Out
// of range the frequency band."): the sweep dialog's starts were both 728 MHz, which the RF start
// refuses in every mode. The start-up's apply step set the sweep up before the program knew the
// band has two receive bands, took the upper switch for band 1's side, found no order and put
// carrier 2's start back. Now RF starts and ends on the main field screen, and the sweep's
// starts are two carriers.
// Then on the analyzer screen SET UORD 3 answered "0" ("Upper IM Order is not Valid."): the
// screen's activation rebuilt the lower list and ran its click, whose markers run an event pass,
// and the client's next line (sent with the screen switch) was served there while the upper
// list was still the old "ALL" alone. Now both lists are whole before either click: IM 3 is
// chosen and the run asks for it at 778 MHz in 0x11 frames.
TEST(DualBandProgram, RfStartsRightAfterStartUpWithTheUpperBandChosen)
{
    ASSERT_TRUE(ProgramProcess::built());
    const Edits lte = {{"Current Carrier2 Frequency :  757.5", "Current Carrier2 Frequency :  754"}};
    const UpperUnit units[] = {
        {"LTE700UL, band 19", "19", "ktrn_lte700ul.cfg", lte, 778.0},
        {"LTE700ULA, band 61", "61", "ktrn_lte700ul.cfg",
         lte + Edits{{"Equipment : LTE700UL", "Equipment : LTE700ULA"},
                     {"RX Stop Frequency :  788", "RX Stop Frequency :  790"}},
         778.0},
    };
    for (const UpperUnit& u : units) {
        SCOPED_TRACE(u.name);
        runRightAfterStartUp(u);
    }
}
