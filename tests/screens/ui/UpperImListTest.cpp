// The IM-order lists of a unit with two receive bands, as the program starts on it: the upper
// band's list the analyzer screen builds holds "ALL" and that band's orders at every activation,
// and a run measures the order chosen there at its frequency in the band.
#include "platform/VbNum.h"
#include "platform/ui/controls/VbComboBox.h"
#include "platform/ui/controls/VbLabel.h"
#include "screens/ui/AnalyzerRunFixture.h"
#include "screens/ui/frmswppara.h"
#include "common/MenuClick.h"

namespace {

// A measure command as the unit received it: its code and the IM frequencies it asks for (MHz).
struct Request {
    int command = 0;
    QList<double> mhz;
    bool operator==(const Request&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Request& r)
{
    os << std::hex << "0x" << r.command << std::dec;
    for (double f : r.mhz)
        os << ' ' << f;
    return os;
}

} // namespace

class UpperImList : public AnalyzerRunFixture {
protected:
    struct Case {
        Plan plan;
        // The measure commands of one step: band 1 ("ALL"), then band 2 with IM 3 chosen.
        QList<Request> step;
        std::string upperCaption;  // band 2's first result slot
    };

    // Units whose configuration file is the one of their band, the main field screen on the
    // lower band; the carriers put one order in each receive band, IM 3 in the upper one. The
    // unit with two transmit bands measures band 2 with 0x09 too.
    static QList<Case> cases()
    {
        const std::pair<QString, QString> lte[] = {
            {"Current Carrier2 Frequency :  757.5", "Current Carrier2 Frequency :  754"},
            {"RX Band : True", "RX Band : False"}};
        // F1 730, F2 754: IM 3 at 706 (698-716) and at 778 MHz (776-788, 776-790).
        Case band19{{"LTE700UL, band 19", 19, "ktrn_lte700ul.cfg", {lte[0], lte[1]}},
                    {{0x09, {706.0}}, {0x11, {778.0}}},
                    "IM 3 778.0MHz"};
        Case band61{{"LTE700ULA, band 61", 61, "ktrn_lte700ul.cfg",
                     {lte[0], lte[1], {"Equipment : LTE700UL", "Equipment : LTE700ULA"},
                      {"RX Stop Frequency :  788", "RX Stop Frequency :  790"}}},
                    band19.step,
                    band19.upperCaption};
        // F1 1930, F2 1990: IM 7 at 1750 (1710-1755), IM 3 at 1870 MHz (1850-1910).
        Case band36{{"AWS/PCS, band 36", 36, "ktrn_aws_pcs.cfg",
                     {{"Current Carrier1 Frequency :  1940.5", "Current Carrier1 Frequency :  1930"},
                      {"Current Carrier2 Frequency :  2150", "Current Carrier2 Frequency :  1990"},
                      {"Screen Mode :  1", "Screen Mode :  0"}}},
                    {{0x09, {1750.0}}, {0x09, {1870.0}}},
                    "IM 3 1870.0MHz"};
        return {band19, band61, band36};
    }

    static std::string entries(const VbComboBox* list)
    {
        QStringList out;
        for (int i = 0; i < list->ListCount(); ++i)
            out << list->List(i);
        return out.join(" | ").toStdString();
    }

    // The measure commands (0x09, 0x11) the unit received since its log was cleared.
    std::vector<Request> requests() const
    {
        std::vector<Request> out;
        for (const auto& r : unit.log()) {
            const std::vector<uint8_t>& b = r.bytes;
            if (b.size() < 5 || (b[3] != 0x09 && b[3] != 0x11))
                continue;
            Request q{b[3], {}};
            for (std::size_t k = 0; k < b[4] && 6 + 2 * k < b.size(); ++k)
                q.mhz << ((b[5 + 2 * k] << 8) | b[6 + 2 * k]) / 10.0;
            out.push_back(q);
        }
        return out;
    }
};

// Right after start-up the upper list read "ALL | IM  0": it was built with the lowest order of
// an earlier calculation (none yet), and a run with "IM  0" chosen asked the unit for 1.0 MHz.
// Now it offers IM 3; chosen with the arrow key, IM 3 is what every band-2 measure command asks
// for and what its slot shows. After RETURN and ANALYZER the lists are built the same way.
TEST_F(UpperImList, TheUpperListOffersTheBandsOrdersFromStartUp)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.plan.name);
        TearDown();
        SetUp();
        box.responder.seen.clear();
        startAnalyzer(c.plan, QTime(10, 0, 0));
        ASSERT_EQ(G.Dual_Rx, 1);
        ASSERT_EQ(G.Screen_Mode, 0);
        VbComboBox* upper = analyzer->Cmbim2;
        EXPECT_EQ(entries(upper), "ALL | IM  3");
        EXPECT_EQ(upper->Text().toStdString(), "ALL");
        EXPECT_EQ(entries(analyzer->Cmbim), c.plan.bandCode == 36 ? "ALL | IM  7" : "ALL | IM  3");
        EXPECT_EQ(analyzer->lblimfreq(4).Caption().toStdString(), c.upperCaption);

        upper->setFocus();
        QTest::keyClick(upper, Qt::Key_Down);
        ASSERT_EQ(upper->ListIndex(), 1);
        unit.clearLog();
        QString shown, level;
        runFor(5000, [&] {
            shown = analyzer->lblimfreq(4).Caption();
            level = analyzer->lblimdbc(4).Caption();
        });
        EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();
        const std::vector<Request> asked = requests();
        ASSERT_GE(asked.size(), 4u) << "two steps at least";
        std::size_t wrong = 0;
        while (wrong < asked.size() && asked[wrong] == c.step[int(wrong % 2)])
            ++wrong;
        if (wrong < asked.size())
            ADD_FAILURE() << "measure command " << wrong << " of " << asked.size() << ": "
                          << asked[wrong] << " (expected " << c.step[int(wrong % 2)] << ")";
        EXPECT_EQ(shown.toStdString(), c.upperCaption);
        EXPECT_TRUE(vb::IsNumeric(level)) << level.toStdString();

        click(analyzer->CWbtnreturn);
        settle(1);
        click(&field()->CWbtnselect(1));  // ANALYZER
        settle(1);
        ASSERT_EQ(G.Analyzer_On, 1);
        EXPECT_EQ(entries(upper), "ALL | IM  3") << "after RETURN and ANALYZER";
    }
}

// A file that chooses the upper receive band ("RX Band : True"), and a single receive band above
// the carriers (LTE_Upper). Right after start-up the sweep dialog's starts were both 728 MHz
// (and the two-band file warned "CHECK! Frequency Sweep Range!" twice once the band was known
// sooner), so the analyzer's RF refused to start in every mode: the apply step set the sweep up
// before the band's receive bands and their side of the carriers were known. The starts are now
// two carriers with an order in band after start-up, after Initialize Program and (two bands)
// after the restart to band 61 that the field screen's activation asks for; a run starts.
TEST_F(UpperImList, TheSweepStartsAreTheBandsAfterStartUpInitializeProgramAndRestart)
{
    const QList<std::pair<QString, QString>> lteUpper = {
        {"Equipment : WCDMA", "Equipment : LTE_Upper"},
        {"RX Start Frequency :  1920", "RX Start Frequency :  776"},
        {"RX Stop Frequency :  2060", "RX Stop Frequency :  788"},
        {"Start Frequency :  2110", "Start Frequency :  728"},
        {"Stop Frequency :  2170", "Stop Frequency :  759"},
        {"Current Carrier1 Frequency :  2140.5", "Current Carrier1 Frequency :  730"},
        {"Current Carrier2 Frequency :  2165", "Current Carrier2 Frequency :  754"}};
    const struct {
        Plan plan;
        int restartTo;  // the band the unit reports on the way back to the field screen; 0 none
    } cases[] = {
        {{"LTE700UL, upper band chosen", 19, "ktrn_lte700ul.cfg",
          {{"Current Carrier2 Frequency :  757.5", "Current Carrier2 Frequency :  754"}}},
         61},
        {{"LTE_Upper, one band above the carriers", 18, "ktrn_wcdma.cfg", lteUpper}, 0},
    };
    // `run`: a run on the analyzer screen's carriers (Initialize Program puts them at 728 and
    // 759 MHz, whose IM products fall in no receive band: that run is refused for its order).
    auto check = [&](const char* when, bool run) {
        SCOPED_TRACE(when);
        frmswppara* swp = forms::frmswppara_();
        EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();
        EXPECT_LT(swp->CWeditswpfreq(1).Value(), swp->CWeditswpfreq(2).Value());
        EXPECT_GT(swp->CmbSWPIM->ListCount(), 0);
        if (!run)
            return;
        unit.clearLog();
        runFor(3000);
        EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();
        EXPECT_GE(requests().size(), 2u) << "measure commands of the run";
        box.responder.seen.clear();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plan.name);
        TearDown();
        SetUp();
        box.responder.seen.clear();
        startAnalyzer(c.plan, QTime(10, 0, 0));
        check("after start-up", true);

        testsupport::chooseMenu(frame()->menuBar(), frame()->mnuinitial);
        settle(1);
        check("after Initialize Program", false);

        if (c.restartTo == 0)
            continue;
        unit.setBandCode(c.restartTo);
        click(analyzer->CWbtnreturn);
        settle(3);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(G.Eqp_Band.trimmed(), "LTE700ULA");
        click(&field()->CWbtnselect(1));  // ANALYZER
        settle(1);
        ASSERT_EQ(G.Analyzer_On, 1);
        analyzer = forms::get<frmMain>();
        check("after the restart", true);
    }
}
