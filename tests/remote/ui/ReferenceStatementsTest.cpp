// What docs/remote.md says a client reads, beyond its tables, against the program: each case is a
// sentence of the page (found there, blanks and line breaks aside) and the client's road that
// shows it, a real client over a socket against the program in-process with the simulated unit on
// the virtual clock. A sentence the program contradicts fails its case, and so does a sentence
// the page no longer has.
#include "RunOfKind.h"

#include "common/TestSupport.h"
#include "core/ui/frmMDI.h"
#include "sites/CarSiteDb.h"
#include "sites/ui/FrmSelect.h"

#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The page with every run of blanks and line breaks as one blank.
QString page()
{
    static const QString text =
        QString::fromUtf8(testsupport::readAll(QStringLiteral(PIM_TESTS_DIR "/../docs/remote.md")))
            .simplified();
    return text;
}

class ReferenceStatements;
using Road = script::Task (ReferenceStatements::*)();

struct Statement {
    const char* name;
    const char* sentence;  // as the page has it
    Road road;
};

class ReferenceStatements : public RunOfKindFixture, public ::testing::WithParamInterface<Statement> {
public:
    ReferenceStatements() : RunOfKindFixture(31) {}

    // ---- The roads ----

    // The client's lines, each answered "1" (a plain call: a list's array may not live across a
    // script's suspension).
    template <class... Lines>
    script::Task send(Lines... lines)
    {
        return commands(std::vector<QByteArray>{QByteArray(lines)...});
    }

    // The client connected, its lines each answered "1".
    template <class... Lines>
    script::Task connectAndSend(Lines... lines)
    {
        const std::vector<QByteArray> all{QByteArray(lines)...};
        co_await connect();
        if (!HasFailure())
            co_await commands(all);
    }

    // A sweep of the analyzer screen set up: its kind and sweep time.
    script::Task sweepSetUp(const char* kindWord, const char* time)
    {
        co_await connectAndSend("SET SCR 1", "SET MOD 2", QByteArray("SET SWP ") + kindWord, QByteArray("SET STM ") + time);
    }

    // The next line the client reads, within `ms` of program time ("" when none came); `atMs`
    // the program time it came at.
    script::Task nextLine(QByteArray& line, qint64& atMs, qint64 ms)
    {
        line.clear();
        const bool came = co_await script::until{[this] { return client.hasLine(); }, ms};
        atMs = clk::elapsedMs();
        if (came)
            line = client.take();
    }

    // No line comes within `ms` of program time.
    script::Task nothingFor(qint64 ms)
    {
        const bool came = co_await script::until{[this] { return client.hasLine(); }, ms};
        EXPECT_FALSE(came) << "a line came unasked: " << client.take().constData();
    }

    // The client's run, on since `onAt`, ends by itself between `earliest` and `latest` ms later:
    // one "1" unasked, the carriers off, and after it GET RF "0", SET RF OFF "1" at once, nothing
    // more.
    script::Task endsUnasked(qint64 onAt, qint64 earliest, qint64 latest)
    {
        QByteArray line;
        qint64 at = 0;
        co_await nextLine(line, at, latest + 10000);
        EXPECT_EQ(line, "1") << "the run's unasked closing line";
        EXPECT_TRUE(carriersOff());
        EXPECT_GE(at - onAt, earliest) << "the run ended before its time";
        EXPECT_LE(at - onAt, latest) << "the run ended long after its time";
        co_await expectReply(client, "GET RF", "0");
        co_await expectReply(client, "SET RF OFF", "1");
        co_await nothingFor(3000);
    }

    script::Task continuousSweepEndsAtItsTime()
    {
        co_await sweepSetUp("CON", "15");
        if (HasFailure())
            co_return;
        const QByteArray on = co_await client.ask("SET RF ON");
        CO_ASSERT(on == "1", "SET RF ON: " << on.constData());
        co_await endsUnasked(clk::elapsedMs(), 10000, 20000);
    }

    // A GET STATUS sent while the sweep runs: its reply, or the run's "1" first and then it.
    script::Task pollingSeesTheEnd()
    {
        co_await sweepSetUp("CON", "15");
        if (HasFailure())
            co_return;
        co_await expectReply(client, "SET RF ON", "1");
        bool ended = false;
        for (int i = 0; i < 60 && !ended; ++i) {
            const QByteArray reply = co_await client.ask("GET STATUS");
            if (reply == "1") {
                ended = true;
                QByteArray status;
                qint64 at = 0;
                co_await nextLine(status, at, 10000);
                EXPECT_TRUE(status.endsWith(",0")) << "GET STATUS after the run's end: " << status.constData();
                break;
            }
            EXPECT_EQ(reply.count(','), 6) << reply.constData();
            co_await script::pause(500);
        }
        EXPECT_TRUE(ended) << "no \"1\" in place of a GET STATUS reply";
        co_await nothingFor(3000);
    }

    // A single sweep to the end of its cycle: the first unasked "1" and when it came.
    script::Task singleSweepToItsEnd(qint64& firstAt)
    {
        co_await sweepSetUp("SIN", "CON");
        if (HasFailure())
            co_return;
        co_await expectReply(client, "SET RF ON", "1");
        QByteArray line;
        co_await nextLine(line, firstAt, 120000);
        CO_ASSERT(line == "1", "the sweep's first unasked line: " << line.constData());
    }

    script::Task singleSweepSecondOne()
    {
        qint64 firstAt = 0;
        co_await singleSweepToItsEnd(firstAt);
        if (HasFailure())
            co_return;
        QByteArray line;
        qint64 at = 0;
        co_await nextLine(line, at, 5000);
        EXPECT_EQ(line, "1") << "the second \"1\"";
        EXPECT_GT(at - firstAt, 0);
        EXPECT_LE(at - firstAt, 1500) << "the second \"1\" after the first";
        co_await expectReply(client, "GET RF", "0");
        co_await expectReply(client, "SET RF OFF", "1");
        co_await nothingFor(3000);
    }

    script::Task singleSweepLineInBetween()
    {
        qint64 firstAt = 0;
        co_await singleSweepToItsEnd(firstAt);
        if (HasFailure())
            co_return;
        co_await expectReply(client, "GET RF", "0");
        QByteArray line;
        qint64 at = 0;
        co_await nextLine(line, at, 5000);
        EXPECT_EQ(line, "1") << "the second \"1\" after the reply of the line sent in between";
        co_await expectReply(client, "*IDN?", "Corvalen Co., Ltd., Portable DOV Irederev , S/N:12345678");
    }

    // A SET RF ON sent 0.2 s after the first "1": the second "1" comes first, then the new
    // sweep's own "1" once its carriers are on, and that sweep ends with its two "1"s.
    script::Task singleSweepStartedInBetween()
    {
        qint64 firstAt = 0;
        co_await singleSweepToItsEnd(firstAt);
        if (HasFailure())
            co_return;
        co_await script::pause(200);
        const QByteArray answer = co_await client.ask("SET RF ON");
        EXPECT_EQ(answer, "1") << "the last sweep's second \"1\", read as the answer";
        EXPECT_LE(clk::elapsedMs() - firstAt, 1500) << "the answer read is not the last sweep's second \"1\"";
        QByteArray own;
        qint64 at = 0;
        co_await nextLine(own, at, 10000);
        EXPECT_EQ(own, "1") << "the new sweep's own \"1\", one line late";
        std::vector<QByteArray> end;
        co_await takeLines(client, 2, end, 30000);
        EXPECT_EQ(end, (std::vector<QByteArray>{"1", "1"})) << "the new sweep's end";
        co_await nothingFor(3000);
    }

    script::Task singleSweepStoppedEarly()
    {
        co_await sweepSetUp("SIN", "CON");
        if (HasFailure())
            co_return;
        co_await expectReply(client, "SET RF ON", "1");
        co_await script::pause(300);
        CO_ASSERT(!client.hasLine(), "the sweep ended before its stop");
        co_await expectReply(client, "SET RF OFF", "1", 120000);
        co_await nothingFor(5000);
        co_await expectReply(client, "GET RF", "0");
    }

    script::Task agingSeenFromThePort()
    {
        co_await connectAndSend("SET SCR 0", "SET ATIME 1", "SET AGING ON");
        if (HasFailure())
            co_return;
        const qint64 onAt = clk::elapsedMs();
        CO_ASSERT(carriersOn(RunKind::AgingField), "the aging run's carriers");
        co_await expectReply(client, "GET RF", "0");
        const QByteArray status = co_await client.ask("GET STATUS");
        EXPECT_TRUE(status.endsWith(",0")) << status.constData();
        co_await expectReply(client, "SET RF OFF", "1");
        co_await script::pause(2000);
        EXPECT_TRUE(carriersOn(RunKind::AgingField)) << "SET RF OFF ended the aging run";
        // Its end by its time sends nothing.
        const bool off = co_await script::until{[this] { return carriersOff(); }, 70000};
        CO_ASSERT(off, "the aging run did not end at its time");
        EXPECT_GE(clk::elapsedMs() - onAt, 55000);
        EXPECT_FALSE(client.hasLine()) << "a line came at the aging run's end";
        co_await nothingFor(5000);
        co_await expectReply(client, "SET AGING OFF", "1");
    }

    script::Task agingClockCountsOn()
    {
        co_await connectAndSend("SET SCR 0", "SET ATIME 1", "SET AGING ON");
        if (HasFailure())
            co_return;
        co_await script::pause(20000);
        co_await expectReply(client, "SET AGING OFF", "1");
        const bool off = co_await script::until{[this] { return carriersOff(); }, 10000};
        CO_ASSERT(off, "SET AGING OFF did not end the run");
        co_await expectReply(client, "SET AGING ON", "1");
        const qint64 onAt = clk::elapsedMs();
        const bool ended = co_await script::until{[this] { return carriersOff(); }, 70000};
        CO_ASSERT(ended, "the second aging run did not end at its time");
        const qint64 lasted = clk::elapsedMs() - onAt;
        EXPECT_LT(lasted, 50000) << "the second run lasted the whole aging time";
        EXPECT_GT(lasted, 30000);
    }

    script::Task sweepDirectionOnTheFieldScreen()
    {
        co_await connectAndSend("SET SDIR 2", "SET SCR 0");
        if (HasFailure())
            co_return;
        co_await expectReply(client, "SET RF ON", "0");
        co_await expectReply(client, "GET ERR", "RF On Failed.");
        co_await expectReply(client, "GET MSG", "IM order out of range the frequency band.");
        co_await expectReply(client, "*RST", "1");
        co_await expectReply(client, "SET RF ON", "0");
        co_await expectReply(client, "GET MSG", "IM order out of range the frequency band.");
        co_await send("SET SCR 1", "SET MOD 2");
        co_await expectReply(client, "GET BAND", "U");
        co_await send("SET SDIR 1");
        co_await expectReply(client, "GET BAND", "L");
        co_await send("SET SCR 0", "SET RF ON", "SET RF OFF");
    }

    script::Task graphOnOneBand()
    {
        co_await connectAndSend("SET SCR 1", "SET MOD 0");
        static const char* const kViews[] = {"SET GRAPH 0", "SET GRAPH 2", "SET GRAPH DUAL", "SET GRAPH UPP"};
        for (std::size_t i = 0; i < std::size(kViews); ++i) {
            const char* line = kViews[i];
            co_await expectReply(client, line, "1");
            co_await expectReply(client, "GET GRAPH", "1");
        }
    }

    script::Task levelOfBothCarriers()
    {
        co_await connectAndSend("SET SCR 1", "SET MOD 0", "*RST", "SET P1 35");
        if (HasFailure())
            co_return;
        co_await expectReply(client, "GET P1", "35");
        co_await expectReply(client, "GET P2", "30");
        co_await expectReply(client, "GET STATUS", "2110,2170,35,30,1,2,0");
        // The levels the unit was given, with carrier 2's edit at 30, then with both edits at 35.
        co_await expectReply(client, "SET RF ON", "1");
        const double first1 = unit.state().levelDbm[1];
        const double first2 = unit.state().levelDbm[2];
        co_await expectReply(client, "SET RF OFF", "1");
        co_await expectReply(client, "SET P2 35", "1");
        co_await expectReply(client, "GET STATUS", "2110,2170,35,35,1,2,0");
        co_await expectReply(client, "SET RF ON", "1");
        EXPECT_EQ(first2, first1) << "carrier 2 came on at another level than carrier 1";
        EXPECT_EQ(first2, unit.state().levelDbm[2]) << "carrier 2 with its edit at 30 and at 35";
        EXPECT_EQ(first1, unit.state().levelDbm[1]);
        co_await expectReply(client, "SET RF OFF", "1");
    }

    // A run of a few seconds on the analyzer screen (frequency mode) or the main field screen, ended.
    script::Task extremesAfterARun(bool analyzer)
    {
        co_await connect();
        if (HasFailure())
            co_return;
        if (analyzer)
            co_await send("SET SCR 1", "SET MOD 0", "SET RF ON");
        else
            co_await send("SET SCR 0", "SET RF ON");
        co_await script::pause(5000);
        co_await expectReply(client, "SET RF OFF", "1");
    }

    script::Task minOnTheFieldScreen()
    {
        co_await extremesAfterARun(false);
        if (HasFailure())
            co_return;
        const QRegularExpression form(R"(^-?\d{2,}\.\d$)");
        static const char* const kLines[] = {"GET MIN", "GET MAX"};
        for (std::size_t i = 0; i < std::size(kLines); ++i) {
            const char* line = kLines[i];
            const QByteArray reply = co_await client.ask(line);
            EXPECT_TRUE(form.match(QString::fromLatin1(reply)).hasMatch()) << line << ": " << reply.constData();
        }
    }

    script::Task upperExtremesOnOneBand()
    {
        co_await extremesAfterARun(true);
        if (HasFailure())
            co_return;
        static const char* const kLines[] = {"GET MAX UPP", "GET MIN UPP"};
        for (std::size_t i = 0; i < std::size(kLines); ++i) {
            const char* line = kLines[i];
            const qint64 sentAt = clk::elapsedMs();
            const QByteArray reply = co_await client.ask(line);
            EXPECT_EQ(reply, "") << line;
            EXPECT_LT(clk::elapsedMs() - sentAt, 5000) << line << " sent no line";
        }
        // Band 1's, for comparison: "order, level" per order shown.
        const QByteArray lower = co_await client.ask("GET MAX");
        const QRegularExpression form(R"(^\d+, -?\d+\.\d(, \d+, -?\d+\.\d)*$)");
        EXPECT_TRUE(form.match(QString::fromLatin1(lower)).hasMatch()) << "GET MAX: " << lower.constData();
    }

    script::Task sweepLogWithNoSweep()
    {
        co_await connectAndSend("SET SCR 1");
        co_await expectReply(client, "GET SLOG", "End of Data");
        co_await send("SET SCR 0");
        co_await expectReply(client, "GET SLOG", "0");
    }

    script::Task identityWithNoModelCode()
    {
        co_await connect();
        co_await expectReply(client, "*IDN?", "Corvalen Co., Ltd., Portable DOV Irederev , S/N:12345678");
    }

    script::Task agingOffWithNoAging()
    {
        co_await connect();
        co_await expectReply(client, "SET AGING OFF", "1");
        co_await expectReply(client, "GET RF", "0");
        co_await nothingFor(2000);
    }

    // The main field screen's run with RF ON Time at its first choice, one minute (as in a fresh
    // program folder; the fixture has it at "Always").
    script::Task fieldRunAtItsRfOnTime()
    {
        G.Rf_On_Time = 0;
        co_await connectAndSend("SET SCR 0", "SET RF ON");
        if (HasFailure())
            co_return;
        co_await endsUnasked(clk::elapsedMs(), 55000, 65000);
    }

    // The link lost during the main field screen's run (the serial adapter pulled out).
    script::Task fieldRunEndedByAFault()
    {
        co_await connectAndSend("SET SCR 0", "SET RF ON");
        if (HasFailure())
            co_return;
        adapter().pull();
        QByteArray line;
        qint64 at = 0;
        co_await nextLine(line, at, 60000);
        EXPECT_EQ(line, "1") << "the run's unasked closing line";
        const QByteArray cause = co_await client.ask("GET MSG");
        EXPECT_TRUE(cause.startsWith("RS-232C communication error")) << "GET MSG: " << cause.constData();
        adapter().putBack();
        const bool off = co_await script::until{[this] { return carriersOff(); }, 10000};
        EXPECT_TRUE(off) << "the owed off frames";
        client.drop();
        co_await expectReply(client, "GET RF", "0");
        co_await expectReply(client, "SET RF OFF", "1");
        co_await nothingFor(3000);
    }

    // ---- What a sweep leaves, the screen change, ALC, captures, aging, the log ----

    // The lines of a row transfer (GET LOG, GET SLOG) up to and with its closing line.
    script::Task rowsOf(const char* line, std::vector<QByteArray>& rows)
    {
        rows.clear();
        client.send(line);
        while (rows.empty() || (rows.back() != "End of Data" && rows.back() != "Data not found" && rows.back() != "0")) {
            const bool came = co_await script::until{[this] { return client.hasLine(); }, 10000};
            CO_ASSERT(came, line << ": no closing line after " << rows.size() << " rows");
            rows.push_back(client.take());
        }
    }

    script::Task singleSweepStoresNoSummary()
    {
        co_await singleSweepSecondOne();
        if (HasFailure())
            co_return;
        std::vector<QByteArray> rows;
        co_await rowsOf("GET SLOG", rows);
        EXPECT_EQ(rows, (std::vector<QByteArray>{"End of Data"})) << "the single sweep's one cycle";
    }

    // The carriers as GET STATUS gives them ("F1,F2").
    script::Task statusCarriers(QByteArray& carriers)
    {
        const QList<QByteArray> status = (co_await client.ask("GET STATUS")).split(',');
        carriers = status.size() == 7 ? status[0] + "," + status[1] : "GET STATUS: " + status.join(',');
    }

    // The carriers the unit was last sent ("F1,F2").
    QByteArray unitCarriers() const
    {
        return QByteArray::number(unit.state().freqMhz[1]) + "," + QByteArray::number(unit.state().freqMhz[2]);
    }

    // A continuous sweep ended (its carriers off) by `end`; then what GET STATUS, GET F1 and GET F2
    // give, in sweep mode and after SET MODE 0, and the carriers the unit was last sent and those
    // of the next frequency-mode run agree on the sweep's starts.
    script::Task carriersAfterASweep(bool stoppedByTheClient)
    {
        co_await sweepSetUp("CON", stoppedByTheClient ? "CON" : "15");
        if (HasFailure())
            co_return;
        co_await send("SET F1 2110", "SET F2 2170");
        co_await expectReply(client, "SET RF ON", "1");
        if (stoppedByTheClient) {
            // Within the first cycle's rising leg: the sweep finishes its cycle first.
            co_await script::pause(300);
            co_await expectReply(client, "SET RF OFF", "1", 120000);
        } else {
            QByteArray end;
            qint64 at = 0;
            co_await nextLine(end, at, 60000);
            CO_ASSERT(end == "1", "the sweep time's end: " << end.constData());
        }
        CO_ASSERT(carriersOff(), "the sweep's carriers");
        QByteArray status;
        co_await statusCarriers(status);
        EXPECT_EQ(status, "2110,2170") << "GET STATUS in sweep mode";
        EXPECT_EQ(unitCarriers(), "2110,2170") << "the carriers the unit was last sent";
        co_await expectReply(client, "GET F1", "2110");
        co_await expectReply(client, "GET F2", "2170");
        co_await send("SET MOD 0");
        co_await statusCarriers(status);
        EXPECT_EQ(status, "2110,2170") << "GET STATUS in frequency mode";
        co_await expectReply(client, "GET F1", "2110");
        co_await expectReply(client, "GET F2", "2170");
        co_await expectReply(client, "SET RF ON", "1");
        EXPECT_EQ(unitCarriers(), "2110,2170") << "the carriers of the next run";
        co_await expectReply(client, "SET RF OFF", "1");
    }
    script::Task carriersAfterAStoppedSweep() { return carriersAfterASweep(true); }
    script::Task carriersAfterASweepTime() { return carriersAfterASweep(false); }

    // A carrier chosen on the main field screen (CARRIER, Back on its list), then changed by the
    // client: SET SCREEN 0 puts the carrier's values back.
    script::Task screenZeroPutsTheCarrierBack()
    {
        // With no carrier chosen the client's values stay.
        co_await connectAndSend("SET F1 2115", "SET F2 2165", "SET SCR 1", "SET SCR 0");
        QByteArray carriers;
        co_await statusCarriers(carriers);
        EXPECT_EQ(carriers, "2115,2165") << "no carrier chosen";
        client.close();
        co_await script::pause(2000);
        testsupport::writeAll(cardb::filePath(), "car\tB\t 2120\t 40\t 2160\t 40\t 2080\tTrue\tB1\t0\r\n"
                                                 "site\tEast\tfe\tse\tu\tB1_E1\t\t\t\t\r\n");
        clickLater(&forms::get<frmMainTop>()->CWbtnselect(0));  // CARRIER
        const bool listed = co_await script::until{[] { return forms::get<FrmSelect>()->isVisible(); }, 10000};
        CO_ASSERT(listed, "the carrier list did not open");
        clickLater(forms::get<FrmSelect>()->CWbtnclose);  // Back: the highlighted first row chosen
        const bool back = co_await script::until{[] { return forms::get<frmMainTop>()->isVisible(); }, 10000};
        CO_ASSERT(back, "the main field screen did not come back");
        co_await connectAndSend("SET F1 2115", "SET F2 2165", "SET P1 35", "SET P2 35");
        co_await statusCarriers(carriers);
        EXPECT_EQ(carriers, "2115,2165");
        co_await send("SET SCR 1", "SET SCR 0");
        co_await statusCarriers(carriers);
        EXPECT_EQ(carriers, "2120,2160") << "the chosen carrier's frequencies";
        co_await expectReply(client, "GET P1", "40");
        co_await expectReply(client, "GET P2", "40");
    }

    script::Task screenZeroSwitchesAlcOn()
    {
        co_await connectAndSend("SET SCR 1", "SET ALC 1", "SET ALC 0");
        co_await expectReply(client, "GET ALC", "0");
        co_await send("SET SCR 0");
        co_await expectReply(client, "GET ALC", "1");
    }

    // ALC in sweep mode and after it: from the start's ALC off (KTRN.CFG's), after SET ALC 1 and
    // after SET ALC 0.
    script::Task alcInSweepMode()
    {
        co_await connectAndSend("SET SCR 1", "SET MOD 0");
        struct Case {
            const char* set;     // "" none
            const char* before;  // GET ALC before sweep mode
            const char* after;   // and after it
        };
        static const Case kCases[] = {{"", "0", "1"}, {"SET ALC 1", "1", "1"}, {"SET ALC 0", "0", "0"}};
        for (std::size_t i = 0; i < std::size(kCases) && !HasFailure(); ++i) {
            const Case& c = kCases[i];
            if (*c.set)
                co_await send(c.set);
            co_await expectReply(client, "GET ALC", c.before);
            co_await send("SET MOD 2");
            co_await expectReply(client, "GET ALC", "0");
            co_await send(i == 1 ? "SET MOD 1" : "SET MOD 0");
            co_await expectReply(client, "GET ALC", c.after);
        }
    }

    script::Task captureFileName()
    {
        co_await connect();
        co_await expectReply(client, "SET CAPTURE probe11.png", "1");
        const QString folder = box.documentsDir() + "/PIM/Screen Capture/";
        // The condition takes the folder by reference: a temporary awaiter's captures must need no
        // destruction (GCC 12 destroys such a temporary twice).
        const bool written = co_await script::until{[&folder] { return QFileInfo::exists(folder + "PROBE11.PNG.bmp"); }, 5000};
        CO_ASSERT(written, "no PROBE11.PNG.bmp");
        EXPECT_FALSE(QImage(folder + "PROBE11.PNG.bmp", "BMP").isNull()) << "a BMP picture";
        EXPECT_FALSE(QFileInfo::exists(folder + "probe11.png"));
        EXPECT_FALSE(QFileInfo::exists(folder + "PROBE11.PNG"));
    }

    // A one-minute aging run: its time counts from the line, its "1" comes some seconds later.
    script::Task agingTimeFromTheLine()
    {
        co_await connectAndSend("SET SCR 0", "SET ATIME 1");
        if (HasFailure())
            co_return;
        const qint64 sentAt = clk::elapsedMs();
        co_await expectReply(client, "SET AGING ON", "1");
        const qint64 answeredAt = clk::elapsedMs();
        EXPECT_GE(answeredAt - sentAt, 2000) << "the aging run's \"1\" came at once";
        const bool off = co_await script::until{[this] { return carriersOff(); }, 70000};
        CO_ASSERT(off, "the aging run did not end at its time");
        const qint64 offAt = clk::elapsedMs();
        EXPECT_GE(offAt - sentAt, 60000) << "ended before a minute after the line";
        EXPECT_LE(offAt - sentAt, 61500) << "ended a minute after its \"1\", not after the line";
    }

    // During an aging run a SET of F1 to the value GET F1 gives is refused; with none it is taken.
    script::Task agingToldBySetF1()
    {
        co_await connectAndSend("SET SCR 0", "SET ATIME 0");
        if (HasFailure())
            co_return;
        const QByteArray f1 = co_await client.ask("GET F1");
        const QByteArray same = "SET F1 " + f1;
        co_await expectReply(client, same.constData(), "1");
        co_await expectReply(client, "SET AGING ON", "1");
        co_await expectReply(client, "GET RF", "0");
        co_await expectReply(client, "GET F1", f1.constData());
        co_await expectReply(client, same.constData(), "0");
        co_await expectReply(client, "GET ERR", "RF Signal is not Off State.");
        co_await expectReply(client, "SET AGING OFF", "1");
        co_await expectReply(client, same.constData(), "1");
        co_await expectReply(client, "GET F1", f1.constData());
    }

    // The log rows of a run of a few seconds on the main field screen, then on the analyzer screen
    // (frequency mode), then on the main field screen again: `levels` the carrier level columns of
    // each run's rows.
    script::Task logRowsOfRuns(std::vector<std::vector<QByteArray>>& levels)
    {
        co_await connect();
        static const bool kAnalyzer[] = {false, true, false};
        const QRegularExpression form(
            R"(^\d{4}-\d\d-\d\d,\d\d:\d\d:\d\d\.\d{3},2110\.0,2170\.0,([^,]+,[^,]+),\d+,\d+\.\d,-\d+\.\d\d,-\d+\.\d$)");
        for (std::size_t i = 0; i < std::size(kAnalyzer) && !HasFailure(); ++i) {
            if (kAnalyzer[i])
                co_await send("SET SCR 1", "SET MOD 0");
            else
                co_await send("SET SCR 0");
            co_await send("SET F1 2110", "SET F2 2170", "SET RF ON");
            co_await script::pause(3000);
            co_await expectReply(client, "SET RF OFF", "1");
            std::vector<QByteArray> rows;
            co_await rowsOf("GET LOG", rows);
            CO_ASSERT(rows.size() > 1 && rows.back() == "End of Data", "GET LOG: " << rows.size() << " lines");
            levels.push_back({});
            for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
                const QRegularExpressionMatch m = form.match(QString::fromLatin1(rows[r]));
                EXPECT_TRUE(m.hasMatch()) << "row " << r << ": " << rows[r].constData();
                levels.back().push_back(m.captured(1).toLatin1());
            }
        }
    }

    script::Task logRowForm()
    {
        std::vector<std::vector<QByteArray>> levels;
        co_await logRowsOfRuns(levels);
        CO_ASSERT(levels.size() == 3, "three runs");
        for (const QByteArray& l : levels[0])
            EXPECT_EQ(l, "OFF,OFF") << "a run on the main field screen before any on the analyzer screen";
        const QRegularExpression measured(R"(^\d+\.\d,\d+\.\d$)");
        for (const QByteArray& l : levels[1])
            EXPECT_TRUE(measured.match(QString::fromLatin1(l)).hasMatch()) << "the analyzer screen's run: " << l.constData();
        for (const QByteArray& l : levels[2])
            EXPECT_EQ(l, levels[1].back()) << "the main field screen's run after it: the analyzer screen's last levels";
    }

    script::Task notANumber()
    {
        co_await connect();
        co_await expectReply(client, "SET BW 5", "1");
        co_await expectReply(client, "SET REF 0", "0");
        co_await expectReply(client, "SET BW X", "Unknown Command.");
        co_await expectReply(client, "GET ERR", "Reference Value is Out of Range.");
        static const char* const kNotNumbers[] = {"SET BW 1X", "SET BW .", "SET BW 1E", "SET BW "};
        for (std::size_t i = 0; i < std::size(kNotNumbers); ++i)
            co_await expectReply(client, kNotNumbers[i], "Unknown Command.");
        co_await expectReply(client, "GET BW", "5");
        // Every spelling of a number is read.
        co_await expectReply(client, "SET BW 1.5E0", "1");
        co_await expectReply(client, "GET BW", "2");
        co_await expectReply(client, "SET BW &H3", "1");
        co_await expectReply(client, "GET BW", "3");
        co_await expectReply(client, "SET BW 4D0", "1");
        co_await expectReply(client, "GET BW", "4");
        co_await expectReply(client, "SET BW +5.", "1");
        co_await expectReply(client, "GET BW", "5");
        co_await expectReply(client, "SET REF -150", "1");
        co_await expectReply(client, "SET F1 2.11E3", "1");
        co_await expectReply(client, "GET F1", "2110");
        co_await expectReply(client, "SET F1 2111.5", "1");
        co_await expectReply(client, "GET F1", "2111.5");
    }

    // ---- Captures in turn, readings before the first, a restart's last line, GET ERR ----

    // Three captures sent back to back, then two 0.2 s apart: each "1" a picture of its own, in
    // the order sent.
    script::Task capturesEachSaved()
    {
        co_await connect();
        if (HasFailure())
            co_return;
        client.send("SET CAPTURE first");
        client.send("SET CAPTURE second");
        client.send("SET CAPTURE third");
        std::vector<QByteArray> answers;
        co_await takeLines(client, 3, answers, 10000);
        EXPECT_EQ(answers, (std::vector<QByteArray>{"1", "1", "1"}));
        co_await expectReply(client, "SET CAPTURE fourth", "1");
        co_await script::pause(200);
        co_await expectReply(client, "SET CAPTURE fifth", "1");
        const QString folder = box.documentsDir() + "/PIM/Screen Capture/";
        static const char* const kNames[] = {"FIRST.bmp", "SECOND.bmp", "THIRD.bmp", "FOURTH.bmp", "FIFTH.bmp"};
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            const QString file = folder + QString::fromLatin1(kNames[i]);
            const bool written = co_await script::until{[&file] { return QFileInfo::exists(file); }, 5000};
            EXPECT_TRUE(written) << "no " << kNames[i];
            EXPECT_FALSE(QImage(file, "BMP").isNull()) << kNames[i] << " is a BMP picture";
            for (std::size_t j = i + 1; j < std::size(kNames); ++j)
                EXPECT_FALSE(QFileInfo::exists(folder + QString::fromLatin1(kNames[j])))
                    << kNames[j] << " was there before " << kNames[i];
        }
    }

    // GET PIM sent every tenth of a second until its level is a number (at most `ms` of program
    // time): its reply then.
    script::Task firstReading(QByteArray& reply, qint64 ms)
    {
        const qint64 end = clk::elapsedMs() + ms;
        do {
            reply = co_await client.ask("GET PIM");
            if (!reply.startsWith("_ _ _._"))
                co_return;
            co_await script::pause(100);
        } while (clk::elapsedMs() < end);
    }

    // Right after a run's "1", before its first measurement has come back: no reading in any
    // reply, not the last run's; then GET PIM polled until the first one comes.
    script::Task noReadingUntilTheFirst(const std::vector<QByteArray>& before)
    {
        co_await expectReply(client, "SET RF ON", "1", 60000);
        for (const QByteArray& line : before) {
            const QByteArray reply = co_await client.ask(line);
            const QRegularExpression noReading(
                line == "GET PIM"   ? R"(^_ _ _\._,3,2050$)"
                : line == "GET IMA" ? R"(^(_ _ _\._,\d+,\d+,)+$)"
                                    : R"(^(_ _ _\._|\d+, _ _ _\._(, \d+, _ _ _\._)*)$)");
            EXPECT_TRUE(noReading.match(QString::fromLatin1(reply)).hasMatch()) << line.constData() << ": " << reply.constData();
        }
        QByteArray reading;
        co_await firstReading(reading, 10000);
        const QRegularExpression level(R"(^-\d+(\.\d{1,3})?,3,2050$)");
        EXPECT_TRUE(level.match(QString::fromLatin1(reading)).hasMatch()) << "the first reading: " << reading.constData();
        co_await expectReply(client, "SET RF OFF", "1", 60000);
    }

    // A unit that takes 0.8 s a reply, so that the first measurement comes back well after the
    // run's "1": two runs on the main field screen, one on the analyzer screen.
    script::Task readingsBeforeTheFirst()
    {
        co_await connectAndSend("SET SCR 0", "SET F1 2110", "SET F2 2170");
        if (HasFailure())
            co_return;
        unit.setReplyDelayMs(800);
        const std::vector<QByteArray> all{"GET PIM", "GET IMA", "GET MIN", "GET MAX"};
        co_await noReadingUntilTheFirst(all);
        co_await noReadingUntilTheFirst(all);
        co_await send("SET SCR 1", "SET MOD 0");
        co_await noReadingUntilTheFirst(all);
        unit.setReplyDelayMs(0);
    }

    // An aging run measures nothing: in a program that has measured nothing yet, no reading.
    script::Task agingHasNoReading()
    {
        co_await connectAndSend("SET SCR 0", "SET F1 2110", "SET F2 2170", "SET ATIME 0", "SET AGING ON");
        if (HasFailure())
            co_return;
        static const std::pair<const char*, const char*> kNoReading[] = {
            {"GET PIM", "_ _ _._,3,2050"}, {"GET IMA", "_ _ _._,3,2050,"}, {"GET MIN", "_ _ _._"}, {"GET MAX", "_ _ _._"}};
        for (const auto& [line, want] : kNoReading)
            co_await expectReply(client, line, want);
        co_await expectReply(client, "SET AGING OFF", "1");
        // After a run that measured, an aging run gives what that run left.
        co_await expectReply(client, "SET RF ON", "1");
        QByteArray last;
        co_await firstReading(last, 10000);
        co_await script::pause(1000);
        co_await expectReply(client, "SET RF OFF", "1");
        last = co_await client.ask("GET PIM");
        EXPECT_FALSE(last.startsWith("_")) << "the run's last reading: " << last.constData();
        co_await expectReply(client, "SET AGING ON", "1");
        co_await expectReply(client, "GET PIM", last.constData());
        co_await expectReply(client, "SET AGING OFF", "1");
    }

    // The unit on another band: SET SCR 0 and a line sent with it in one write. The "1" is the
    // last line the client reads; the next client finds the program on the unit's band.
    script::Task restartTakesNoLineBehind()
    {
        co_await connect();
        if (HasFailure())
            co_return;
        unit.setBandCode(2);  // PCS1900
        client.send("SET SCR 0\r\nGET F1");
        QByteArray line;
        qint64 at = 0;
        co_await nextLine(line, at, 60000);
        EXPECT_EQ(line, "1") << "SET SCR 0";
        const bool closed = co_await script::until{[this] { return !client.connected(); }, 60000};
        EXPECT_TRUE(closed) << "the connection stays open";
        EXPECT_FALSE(client.hasLine()) << "a line came after the \"1\": " << client.take().constData();
        co_await connect();
        co_await expectReply(client, "GET INFO", "10.2Inch, V2.2.3, PCS1900");
    }

    // The status bar on both measurement screens while the client is connected, and after it.
    script::Task statusBarWhileConnected()
    {
        co_await connect();
        if (HasFailure())
            co_return;
        auto panel = [] { return forms::frmMDI_()->panel(2)->text(); };
        EXPECT_EQ(panel(), "Remote Control Mode") << "on connecting";
        co_await send("SET SCR 1");
        EXPECT_EQ(panel(), "Remote Control Mode") << "on the analyzer screen";
        co_await send("SET SCR 0");
        EXPECT_EQ(panel(), "Remote Control Mode") << "back on the main field screen";
        co_await send("SET SCR 0");
        EXPECT_EQ(panel(), "Remote Control Mode") << "the main field screen shown again";
        client.close();
        const bool ended = co_await script::until{[] { return G.Remote_Mode == 0; }, 5000};
        EXPECT_TRUE(ended) << "remote control did not end with the client";
        EXPECT_EQ(panel(), "") << "after the client";
    }

    // A start refused on the main field screen (its sweep direction upper on a unit with one
    // receive band), then the analyzer screen in frequency mode.
    script::Task analyzerAfterAFieldRefusal()
    {
        co_await connectAndSend("SET SDIR 2", "SET SCR 0");
        if (HasFailure())
            co_return;
        co_await expectReply(client, "SET RF ON", "0");
        co_await send("SET SCR 1", "SET MOD 0");
        co_await expectReply(client, "GET IMA", "");
        co_await expectReply(client, "GET LORD", "ALL");
        co_await expectReply(client, "SET RF ON", "0");
        co_await expectReply(client, "GET MSG", "IM order out of range the frequency band.");
        co_await send("SET SDIR 1");
        co_await expectReply(client, "GET IMA", "");
        co_await expectReply(client, "SET RF ON", "0");
        co_await send("SET SCR 1");
        co_await expectReply(client, "GET IMA", "");
        co_await expectReply(client, "SET RF ON", "0");
        co_await send("SET SCR 0", "SET SCR 1");
        const QByteArray ima = co_await client.ask("GET IMA");
        EXPECT_TRUE(QRegularExpression(R"(^([^,]+,\d+,[\d.]+,)+$)").match(QString::fromLatin1(ima)).hasMatch())
            << "the IM orders back: " << ima.constData();
        co_await expectReply(client, "SET RF ON", "1");
        co_await expectReply(client, "SET RF OFF", "1");
    }

    // A line answered "1" by a unit that takes `delayMs` a reply: the program time from the line
    // to its "1", and the frames of `commands` the unit took meanwhile (the unit's log cleared at
    // the line).
    script::Task timed(const char* line, int delayMs, std::vector<int> commands, std::size_t& taken,
                       qint64& tookMs)
    {
        unit.setReplyDelayMs(delayMs);
        unit.clearLog();
        const qint64 at = clk::elapsedMs();
        co_await expectReply(client, line, "1", 60000);
        tookMs = clk::elapsedMs() - at;
        unit.setReplyDelayMs(0);
        taken = 0;
        const std::vector<RfUnitSim::Received> log = unit.log();
        for (const RfUnitSim::Received& r : log) {
            const int command = r.bytes.size() > 3 ? r.bytes[3] : -1;
            if (r.ms - at > tookMs || command == 0x09 || command == 0x11)
                break;
            if (std::find(commands.begin(), commands.end(), command) != commands.end())
                ++taken;
        }
    }

    // What a start's "1" waits for, with a unit that answers at once and with one that takes 0.3 s
    // a reply: `exchanges` frames each answered before the next, and `pausesMs` of pauses.
    script::Task startTakes(const char* line, const char* end, std::vector<int> commands,
                            std::size_t exchanges, qint64 pausesMs)
    {
        static const int kDelays[] = {0, 300};
        for (const int delay : kDelays) {
            std::size_t taken = 0;
            qint64 took = 0;
            co_await timed(line, delay, commands, taken, took);
            EXPECT_EQ(taken, exchanges) << line << " at " << delay << " ms a reply";
            const qint64 least = qint64(exchanges) * delay + pausesMs;
            EXPECT_GE(took, least) << line << " at " << delay << " ms a reply";
            EXPECT_LE(took, least + 500) << line << " at " << delay << " ms a reply";
            if (*end)
                co_await send(end);
        }
    }

    // The carriers' frames of an RF or aging start: start, ALC, bandwidth, then per carrier its
    // frequency, path, amplifier and level.
    static std::vector<int> startFrames() { return {0x07, 0x0C, 0x08, 0x01, 0x05, 0x02, 0x03}; }

    script::Task rfOnTakes()
    {
        co_await connectAndSend("SET SCR 1", "SET MOD 0");
        if (!HasFailure())
            co_await startTakes("SET RF ON", "SET RF OFF", startFrames(), 11, 1700);
    }

    script::Task agingOnTakes()
    {
        co_await connectAndSend("SET SCR 0", "SET ATIME 0");
        if (!HasFailure())
            co_await startTakes("SET AGING ON", "SET AGING OFF", startFrames(), 22, 3400);
    }

    // From the analyzer screen, whose RSSI poll is off: the band query twice, the band select, then
    // the idle state's sound, bandwidth, start, both amplifiers and paths off and both levels.
    script::Task screenZeroTakes()
    {
        co_await connect();
        if (HasFailure())
            co_return;
        static const int kDelays[] = {0, 300};
        const std::vector<int> frames{0x00, 0x0E, 0x71, 0x08, 0x07, 0x02, 0x05, 0x03};
        for (const int delay : kDelays) {
            co_await send("SET SCR 1");
            std::size_t taken = 0;
            qint64 took = 0;
            co_await timed("SET SCR 0", delay, frames, taken, took);
            EXPECT_EQ(taken, 12u) << "at " << delay << " ms a reply";
            const qint64 least = 12 * delay + 900;
            EXPECT_GE(took, least) << "at " << delay << " ms a reply";
            EXPECT_LE(took, least + 500) << "at " << delay << " ms a reply";
        }
    }

    // A continuous sweep's summary rows, read once it has two.
    script::Task sweepSummaryRows()
    {
        co_await sweepSetUp("CON", "CON");
        if (HasFailure())
            co_return;
        co_await send("SET F1 2110", "SET F2 2170");
        co_await expectReply(client, "SET RF ON", "1");
        std::vector<QByteArray> rows;
        for (int i = 0; i < 60 && rows.size() < 3; ++i) {
            co_await script::pause(5000);
            co_await rowsOf("GET SLOG", rows);
        }
        co_await expectReply(client, "SET RF OFF", "1", 120000);
        CO_ASSERT(rows.size() >= 3, "GET SLOG: " << rows.size() << " lines");
        const QRegularExpression form(R"(^(\d+)(,-?\d+\.\d){20}$)");
        for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
            const QRegularExpressionMatch m = form.match(QString::fromLatin1(rows[r]));
            EXPECT_TRUE(m.hasMatch()) << "row " << r << ": " << rows[r].constData();
            EXPECT_EQ(m.captured(1).toInt(), int(r) + 1) << "the cycle's number";
            const QList<QByteArray> f = rows[r].split(',');
            // Per extreme: dBm = dBc + the mean carrier level; the carriers inside the band.
            for (int g = 0; g < 4 && f.size() == 21; ++g) {
                const double dbc = f[1 + 5 * g].toDouble(), dbm = f[2 + 5 * g].toDouble();
                EXPECT_GT(dbm, dbc) << "row " << r << " group " << g;
                EXPECT_GE(f[4 + 5 * g].toDouble(), 2110.0) << "F1 of row " << r << " group " << g;
                EXPECT_LE(f[5 + 5 * g].toDouble(), 2170.0) << "F2 of row " << r << " group " << g;
            }
        }
        std::cerr << "GET SLOG row: " << rows.front().constData() << "\n";
    }

    // The reason of the last refusal goes to the next client too.
    script::Task errOfThePreviousClient()
    {
        co_await connect();
        if (HasFailure())
            co_return;
        co_await expectReply(client, "GET ERR", "");
        co_await expectReply(client, "SET REF 0", "0");
        client.close();
        co_await script::pause(2000);
        co_await connect();
        co_await expectReply(client, "GET ERR", "Reference Value is Out of Range.");
    }
};

const Statement kStatements[] = {
    {"SingleSweepStoresNoSummary",
     "one row per cycle, stored when the next cycle takes its first step, so the last cycle of a run has none: "
     "after a single sweep only \"End of Data\"",
     &ReferenceStatements::singleSweepStoresNoSummary},
    {"CarriersAfterAStoppedSweep",
     "A sweep that ends, at the end of a single sweep, stopped by `SET RF OFF` or at its sweep time, ends with "
     "its carriers back at their sweep starts",
     &ReferenceStatements::carriersAfterAStoppedSweep},
    {"CarriersAfterASweepTime",
     "after it `GET STATUS` gives the sweep starts as its carriers, as `GET F1` and `GET F2` do, and as the unit "
     "was last sent; after `SET MODE 0` `GET F1` and `GET F2` give them too and the next run measures there",
     &ReferenceStatements::carriersAfterASweepTime},
    {"ScreenZeroPutsTheCarrierBack",
     "With a carrier chosen on that screen (CARRIER, a row, Back), its frequencies and levels come back into "
     "`F1`, `F2`, `P1` and `P2`, whatever the client had set (after `SET F1 2115`, `GET F1` gives the carrier's "
     "frequency again); with none chosen they stay as set.",
     &ReferenceStatements::screenZeroPutsTheCarrierBack},
    {"ScreenZeroSwitchesAlcOn",
     "after `SET ALC 1` and `SET ALC 0`, `SET SCREEN 0` leaves `GET ALC` at \"1\"",
     &ReferenceStatements::screenZeroSwitchesAlcOn},
    {"AlcInSweepMode",
     "Sweep mode runs with ALC off: there `GET ALC` answers \"0\", and leaving sweep mode (`SET MODE 0` or "
     "`1`) puts ALC back as it was set when sweep mode began: \"1\" after `SET ALC 1`, \"0\" after "
     "`SET ALC 0`. ALC off as `KTRN.CFG` had it at the start, not set since, comes back on.",
     &ReferenceStatements::alcInSweepMode},
    {"CaptureFileName",
     "`SET CAPTURE probe11.png` answers \"1\" and writes `PROBE11.PNG.bmp`",
     &ReferenceStatements::captureFileName},
    {"AgingTimeFromTheLine",
     "The aging time counts from the moment `SET AGING ON` is served, not from its \"1\"",
     &ReferenceStatements::agingTimeFromTheLine},
    {"AgingToldBySetF1",
     "A script tells that an aging run is on by a `SET F1` with the value `GET F1` gives",
     &ReferenceStatements::agingToldBySetF1},
    {"LogRowForm",
     "the carriers' levels as the analyzer screen's read-outs show them",
     &ReferenceStatements::logRowForm},
    {"WhatANumberIs",
     "A number is the whole argument: digits, with an optional sign in front, at most one decimal point and an "
     "optional exponent (`E` or `D`): `2110`, `-150`, `1935.5`, `2.11E3`; or `&H`/`&O` followed by "
     "hexadecimal/octal digits. `X`, `1X`, `.`, `1E` and an empty argument (a line that ends in a blank) are "
     "not numbers.",
     &ReferenceStatements::notANumber},
    {"FieldRunAtItsRfOnTime",
     "The main field screen's RF run at its RF ON Time (the limit chosen on the settings screen): one \"1\".",
     &ReferenceStatements::fieldRunAtItsRfOnTime},
    {"RunEndedByAFault",
     "An RF run that a fault ends (a lost reply, an alarm of the unit): one \"1\"; the cause waits in `GET MSG`.",
     &ReferenceStatements::fieldRunEndedByAFault},
    {"ContinuousSweepEndsAtItsSweepTime",
     "A continuous sweep with a sweep time (`SET STIME` `15` to `180`) ends by itself once that time is up "
     "and its sweep cycle is done, about the sweep time after its `SET RF ON` answered: its \"1\" comes "
     "without a request.",
     &ReferenceStatements::continuousSweepEndsAtItsTime},
    {"AfterTheEndRfIsOff",
     "After a run's unasked \"1\", `GET RF` answers \"0\", and `SET RF OFF` answers \"1\" at once.",
     &ReferenceStatements::continuousSweepEndsAtItsTime},
    {"PollingWithStatusSeesTheEnd",
     "a \"1\" read where the reply of a `GET STATUS` was expected is the run's end, and the `GET STATUS` "
     "reply follows it (its last number 0).",
     &ReferenceStatements::pollingSeesTheEnd},
    {"SingleSweepSecondOne",
     "a second \"1\" follows within 1.5 s of the first (1.5 s after the cycle's last step)",
     &ReferenceStatements::singleSweepSecondOne},
    {"SingleSweepLineInBetween",
     "A line sent between the two is answered before the second \"1\"",
     &ReferenceStatements::singleSweepLineInBetween},
    {"SingleSweepStartedInBetween",
     "(A `SET RF ON` sent in between would read the second \"1\" as its answer, its own \"1\" coming as the "
     "next line.)",
     &ReferenceStatements::singleSweepStartedInBetween},
    {"SingleSweepStoppedEarly",
     "A single sweep that `SET RF OFF` stops answers it with its one closing \"1\" once its carriers are "
     "off: no second \"1\" follows.",
     &ReferenceStatements::singleSweepStoppedEarly},
    {"AgingSeenFromThePort",
     "During an aging run `GET RF` answers \"0\" and so does the last number of `GET STATUS`",
     &ReferenceStatements::agingSeenFromThePort},
    {"AgingRfOffGoesOn",
     "`SET RF OFF` during an aging run answers \"1\" at once and the aging run goes on.",
     &ReferenceStatements::agingSeenFromThePort},
    {"AgingEndSendsNothing",
     "An aging run that reaches its aging time (`SET ATIME` `1` to `7`) switches its carriers off and sends "
     "the client nothing.",
     &ReferenceStatements::agingSeenFromThePort},
    {"AgingClockCountsOn",
     "a run ended before its time leaves the clock where it stopped, and the next run counts on from there",
     &ReferenceStatements::agingClockCountsOn},
    {"AgingOffWithNoAging",
     "`SET AGING OFF` answers \"1\" whether or not an aging run is on",
     &ReferenceStatements::agingOffWithNoAging},
    {"SweepDirectionOnTheFieldScreen",
     "After `SET SDIR 2` the main field screen's `SET RF ON` answers \"0\" (\"RF On Failed.\") with "
     "\"IM order out of range the frequency band.\" in `GET MSG`",
     &ReferenceStatements::sweepDirectionOnTheFieldScreen},
    {"SweepDirectionKeptAndRead",
     "`*RST` does not change it. There is no `GET SDIR`: in sweep mode `GET BAND` reads the same button",
     &ReferenceStatements::sweepDirectionOnTheFieldScreen},
    {"GraphOnOneBand",
     "On a unit with one receive band `SET GRAPH` answers \"1\" to every view and changes nothing: `GET GRAPH` "
     "stays 1.",
     &ReferenceStatements::graphOnOneBand},
    {"LevelOfBothCarriers",
     "after `SET P1 35` both carriers come on at 35 dBm while `GET P2` and the fourth number of `GET STATUS` "
     "still give 30",
     &ReferenceStatements::levelOfBothCarriers},
    {"MinOnTheFieldScreen",
     "main field screen one level in dBc with one decimal and at least two digits before the point "
     "(`-160.1`, `-05.3`)",
     &ReferenceStatements::minOnTheFieldScreen},
    {"UpperExtremesOnOneBand",
     "`UPP` on a unit with one receive band: an empty line",
     &ReferenceStatements::upperExtremesOnOneBand},
    {"SweepLogWithNoSweep",
     "with no sweep run yet only \"End of Data\"",
     &ReferenceStatements::sweepLogWithNoSweep},
    {"IdentityWithNoModelCode",
     "a unit whose version gives no model code has none there: "
     "`Corvalen Co., Ltd., Portable DOV Irederev , S/N:12345678`",
     &ReferenceStatements::identityWithNoModelCode},
    {"NotANumber",
     "an argument that is not a number where a number is read get \"Unknown Command.\" and change nothing "
     "(`GET ERR` keeps the reason it had)",
     &ReferenceStatements::notANumber},
    {"CapturesEachSaved",
     "Each `SET CAPTURE` that answers \"1\" saves a picture of its own, in the order the lines were "
     "sent: the picture is taken half a second after the line, and one asked while an earlier one is "
     "still to be taken waits its turn",
     &ReferenceStatements::capturesEachSaved},
    {"ReadingsBeforeTheFirst",
     "right after `SET RF ON`'s \"1\" `GET PIM` answers `_ _ _._,3,2050` (the new run's IM order and "
     "frequency), `GET IMA` `_ _ _._,3,2050,`, `GET MIN` and `GET MAX` `_ _ _._` on the main field "
     "screen and the order with `_ _ _._` on the analyzer screen (`3, _ _ _._`).",
     &ReferenceStatements::readingsBeforeTheFirst},
    {"WaitingForTheFirstReading",
     "To wait for the run's first reading, a script sends `GET PIM` again, say every tenth of a second, "
     "until its first field is a number.",
     &ReferenceStatements::readingsBeforeTheFirst},
    {"PimDecimals",
     "level in dBc with 0 to 3 decimals (as many as it needs)",
     &ReferenceStatements::readingsBeforeTheFirst},
    {"AnalyzerWithNoImOrder",
     "the analyzer screen shown after `SET SDIR 2` (on a unit of band 0, WCDMA) has no IM order (`GET IMA` "
     "answers an empty line), and its `SET RF ON` in frequency or time mode answers \"0\" with the same message.",
     &ReferenceStatements::analyzerAfterAFieldRefusal},
    {"AgingHasNoReading",
     "So do they before any run has measured since the program started; an aging run measures nothing, "
     "and during it they give what the last run left (the mark when there is none).",
     &ReferenceStatements::agingHasNoReading},
    {"RestartTakesNoLineBehind",
     "no line sent after `SET SCREEN 0` gets a reply, neither one sent before its \"1\" came nor one "
     "sent after it.",
     &ReferenceStatements::restartTakesNoLineBehind},
    {"StatusBarWhileConnected",
     "the status bar says \"Remote Control Mode\" (on either measurement screen, for as long as the "
     "client is connected)",
     &ReferenceStatements::statusBarWhileConnected},
    {"ErrOfThePreviousClient",
     "a new client's first `GET ERR` gives the last reason the client before it got.",
     &ReferenceStatements::errOfThePreviousClient},
    {"AnalyzerAfterAFieldRefusal",
     "with the analyzer screen in front, `SET SDIR 1` and `SET SCREEN 1` leave it without IM orders; "
     "`SET SCREEN 0`, then `SET SCREEN 1`, brings them back.",
     &ReferenceStatements::analyzerAfterAFieldRefusal},
    {"SweepSummaryRows",
     "A row of `GET SLOG` is one sweep cycle, 21 fields joined by \",\": the cycle's number, then "
     "four groups of five",
     &ReferenceStatements::sweepSummaryRows},
    {"RfOnTakes",
     "after eleven exchanges with the unit (start, ALC, bandwidth, then for each carrier its "
     "frequency, path, amplifier and level), each sent once the one before it is answered, and 1.7 s "
     "of pauses",
     &ReferenceStatements::rfOnTakes},
    {"AgingOnTakes",
     "its carriers' frames go out twice (once for each screen's aging switch), 22 exchanges and 3.4 "
     "s of pauses",
     &ReferenceStatements::agingOnTakes},
    {"ScreenZeroTakes",
     "twelve exchanges with the unit (the band asked twice, the band select, then sound, bandwidth, "
     "start, both amplifiers and paths off and both levels) and 0.9 s of pauses",
     &ReferenceStatements::screenZeroTakes},
};

void PrintTo(const Statement& s, std::ostream* os) { *os << s.name; }

// The worked session's lines from `from` on: "> line", "< line" and "(what happens meanwhile)".
QStringList workedSession(const QString& from)
{
    const QString text = QString::fromUtf8(testsupport::readAll(QStringLiteral(PIM_TESTS_DIR "/../docs/remote.md")));
    const qsizetype heading = text.indexOf(QStringLiteral("## A worked session"));
    const qsizetype open = text.indexOf(QStringLiteral("```\n"), heading);
    const qsizetype close = text.indexOf(QStringLiteral("```\n"), open + 4);
    if (heading < 0 || open < 0 || close < 0)
        return {};
    QStringList lines;
    for (const QString& line : text.mid(open + 4, close - open - 4).split('\n', Qt::SkipEmptyParts))
        lines << line.trimmed();
    const qsizetype start = lines.indexOf(from);
    return start < 0 ? QStringList() : lines.mid(start);
}

class WorkedSession : public RunOfKindFixture {
protected:
    WorkedSession() : RunOfKindFixture(32) {}

    // Each "> line" sent, each "< line" read as the next line that comes (within two minutes of
    // program time); after "(... nothing arrives)" the run's carriers go off with no line sent.
    script::Task replay(QStringList lines)
    {
        co_await connect();
        for (qsizetype i = 0; i < lines.size() && !HasFailure(); ++i) {
            const QString line = lines[i];
            if (line.startsWith("> ")) {
                client.send(line.mid(2).toLatin1());
            } else if (line.startsWith("< ")) {
                const bool came = co_await script::until{[this] { return client.hasLine(); }, 120000};
                CO_ASSERT(came, "no line came where the session shows " << line.toStdString());
                const QByteArray got = client.take();
                EXPECT_EQ(got, line.mid(2).toLatin1()) << "session line " << i;
            } else if (line.endsWith("nothing arrives)")) {
                const bool off = co_await script::until{[this] { return carriersOff(); }, 120000};
                CO_ASSERT(off, "the carriers did not go off: " << line.toStdString());
                const bool came = co_await script::until{[this] { return client.hasLine(); }, 3000};
                EXPECT_FALSE(came) << "a line arrived: " << client.take().constData();
            }
        }
    }
};

} // namespace

TEST_F(WorkedSession, TheProgramAnswersTheSweepsAndTheAgingRunAsShown)
{
    const QStringList lines = workedSession(QStringLiteral("> SET SCREEN 1"));
    ASSERT_GT(lines.size(), 20) << "the worked session's sweep and aging part";
    play(replay(lines), 600000);
}

TEST_P(ReferenceStatements, TheProgramAnswersAsThePageSays)
{
    const Statement& s = GetParam();
    EXPECT_TRUE(page().contains(QString::fromUtf8(s.sentence).simplified())) << "not on the page: " << s.sentence;
    play((this->*s.road)(), 300000);
}

INSTANTIATE_TEST_SUITE_P(Page, ReferenceStatements, ::testing::ValuesIn(kStatements),
                         [](const ::testing::TestParamInfo<Statement>& i) { return std::string(i.param.name); });
