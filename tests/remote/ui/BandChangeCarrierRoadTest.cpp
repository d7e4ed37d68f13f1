// A band change with a carrier and a site chosen, on the user's road: the carrier and the site
// chosen with touches on the lists, a client connected over a socket, the unit's band changed,
// the client's SET SCR 0. The restart that follows asks nobody anything and greets the next
// client at its end. A carrier the new band cannot carry is left: the program runs on the
// band's initial carriers, with no carrier chosen, and the main field screen says why; one the
// band carries is applied as before. The read-outs, GET F1/GET F2 and the carriers the unit
// switches on are the same numbers.
#include "RemoteProgramFixture.h"
#include "core/state/Globals.h"
#include "platform/ui/controls/CWButton.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"
#include "sites/CarSiteDb.h"
#include "sites/ui/FrmSelect.h"

#include <QPointer>
#include <QTcpSocket>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace {

// CarA on the default carriers (2110 / 2170 MHz, as a new carrier gets on WCDMA), CarB inside
// AWS's carriers (2110 to 2155 MHz); each with one site.
const QByteArray kCarriers = "car\tCarA\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tA1\t0\r\n"
                             "site\tNorth\tfa\tsa\tu\tA1_N1\t\t\t\t\r\n"
                             "car\tCarB\t 2120\t 43\t 2150\t 43\t 2090\tTrue\tB2\t0\r\n"
                             "site\tEast\tfe\tse\tu\tB2_E1\t\t\t\t\r\n";

struct BandChangeCase {
    const char* what;
    int carrierRow;     // the row touched on the carrier list
    int bandCode;       // the unit's new band
    const char* band;   // its name
    const char* f1;     // the carriers the program runs on after the restart
    const char* f2;
    bool carrierKept;   // the chosen carrier (and its site) stays chosen
};

void PrintTo(const BandChangeCase& c, std::ostream* os) { *os << c.what; }

class BandChangeWithACarrierChosen : public RemoteProgramFixture,
                                     public ::testing::WithParamInterface<BandChangeCase> {
protected:
    BandChangeWithACarrierChosen() : RemoteProgramFixture(5) {}

    void SetUp() override
    {
        RemoteProgramFixture::SetUp();
        testsupport::writeAll(cardb::filePath(), kCarriers);
        box.responder.install();
        frmMDI::Start();
        settle(5);
    }

    static frmMainTop* field() { return forms::get<frmMainTop>(); }
    static FrmSelect* list() { return forms::get<FrmSelect>(); }
    void touch(QWidget* w)
    {
        click(w);
        settle();
    }

    // CARRIER, a row, Back; SITE, the first row, Back.
    void chooseCarrierAndSite(int row)
    {
        touch(&field()->CWbtnselect(0));
        ASSERT_TRUE(list()->isVisible());
        touch(&list()->txt_name(row));
        touch(list()->CWbtnclose);
        ASSERT_TRUE(field()->isVisible());
        touch(&field()->CWbtnselect(4));
        ASSERT_TRUE(list()->isVisible());
        touch(&list()->txt_site(0));
        touch(list()->CWbtnclose);
        ASSERT_TRUE(field()->isVisible());
    }

    // Program time passes a tenth of a second at a time until `done` holds (at most a minute).
    template <class F>
    static bool runUntil(F done)
    {
        for (int i = 0; i < 600 && !done(); ++i) {
            clk::advance(100);
            passEvents();
        }
        return done();
    }

    // A client connected and greeted; its lines go to `lines`.
    bool connectClient(QTcpSocket& client, QList<QByteArray>& lines)
    {
        onLines(client, [this, &lines](const QByteArray& l) {
            lines << l;
            if (react)
                react(l);
        });
        client.connectToHost(QHostAddress::LocalHost, port);
        return runUntil([&] { return lines.size() >= 2; }) &&
               lines.mid(0, 2) == QList<QByteArray>({"Connection Complete.", "Welcome DOV Irederev."});
    }

    // Called with each line a client reads, after it is in its list: where the test answers
    // while a command of the client runs inside the program's handler.
    std::function<void(const QByteArray&)> react;

    // One command and its reply line ("" when none came).
    static QByteArray command(QTcpSocket& client, QList<QByteArray>& lines, const QByteArray& line)
    {
        const qsizetype before = lines.size();
        client.write(line + "\r\n");
        if (!runUntil([&] { return lines.size() > before; }))
            return {};
        return lines.at(before);
    }
};

TEST_P(BandChangeWithACarrierChosen, TheRestartAsksNobodyAndRunsOnCarriersTheUnitTakes)
{
    const BandChangeCase& c = GetParam();
    chooseCarrierAndSite(c.carrierRow);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(field()->CWbtnRF->isEnabled()) << "a carrier and a site are chosen";

    QTcpSocket first;
    QList<QByteArray> firstLines;
    ASSERT_TRUE(connectClient(first, firstLines)) << firstLines.join(" | ").constData();

    // The unit's band changes (the settings FIFO of scripts/run); SET SCR 0 finds it out.
    unit.setBandCode(static_cast<uint8_t>(c.bandCode));
    box.responder.seen.clear();
    const QPointer<frmMainTop> oldScreen = field();
    first.write("SET SCR 0\r\n");
    ASSERT_TRUE(runUntil([&] { return first.state() == QAbstractSocket::UnconnectedState; }))
        << "the restart ends the connection";
    EXPECT_EQ(firstLines.mid(2), QList<QByteArray>{"1"});

    // The next client connects at once and is greeted once the restart's start-up is over.
    QTcpSocket second;
    QList<QByteArray> lines;
    ASSERT_TRUE(connectClient(second, lines)) << lines.join(" | ").constData();
    EXPECT_TRUE(oldScreen.isNull()) << "no restart";
    EXPECT_TRUE(box.responder.seen.isEmpty())
        << "the restart waited for a person: " << box.responder.messageTexts().join(" | ").toStdString();
    EXPECT_EQ(G.Eqp_Band.trimmed(), c.band);

    // Read-outs, GET F1/GET F2: the same carriers.
    frmMainTop* f = field();
    frmMain* analyzer = forms::get<frmMain>();
    const std::string f1 = std::string(c.f1) + ".0", f2 = std::string(c.f2) + ".0";
    EXPECT_EQ(f->lblfreq(1).Caption().toStdString(), f1);
    EXPECT_EQ(f->lblfreq(2).Caption().toStdString(), f2);
    EXPECT_EQ(analyzer->lblfreq(1).Caption().toStdString(), f1);
    EXPECT_EQ(analyzer->lblfreq(2).Caption().toStdString(), f2);
    EXPECT_EQ(command(second, lines, "GET F1"), c.f1);
    EXPECT_EQ(command(second, lines, "GET F2"), c.f2);

    // What the screen says of the carrier chosen: applied, or left with the reason, no question.
    EXPECT_EQ(cardb::selectedCarrier().value(1).toStdString(), c.carrierKept ? "CarB" : "");
    EXPECT_EQ(f->CWbtnRF->isEnabled(), c.carrierKept);
    EXPECT_EQ(f->lblsite->Caption().isEmpty(), !c.carrierKept);
    EXPECT_EQ(f->lblnote->isVisible(), !c.carrierKept);
    const QString note = QString("Carrier CarA (2110.0 / 2170.0 MHz) does not fit the unit's band %1: the band's "
                                 "carriers are in use.")
                             .arg(c.band);
    EXPECT_EQ(f->lblnote->Caption().toStdString(), c.carrierKept ? "" : note.toStdString());

    // The unit's carriers are the ones shown. SET RF ON's run goes on inside the program's
    // handler: at its "1" the carriers the unit switched on are noted and SET RF OFF is sent.
    std::optional<RfUnitSim::State> on;
    react = [&](const QByteArray&) {
        if (on)
            return;
        on = unit.state();
        second.write("SET RF OFF\r\n");
    };
    const qsizetype before = lines.size();
    second.write("SET RF ON\r\n");
    ASSERT_TRUE(runUntil([&] { return lines.size() >= before + 2; })) << lines.join(" | ").constData();
    react = nullptr;
    EXPECT_EQ(lines.mid(before), QList<QByteArray>({"1", "1"})) << "SET RF ON, SET RF OFF";
    ASSERT_TRUE(on);
    EXPECT_TRUE(on->hpaOn[1] && on->hpaOn[2]);
    EXPECT_DOUBLE_EQ(on->freqMhz[1], QByteArray(c.f1).toDouble());
    EXPECT_DOUBLE_EQ(on->freqMhz[2], QByteArray(c.f2).toDouble());
    EXPECT_TRUE(box.responder.seen.isEmpty()) << box.responder.messageTexts().join(" | ").toStdString();
    second.disconnectFromHost();
    runUntil([&] { return G.Remote_Mode == 0; });
}

INSTANTIATE_TEST_SUITE_P(
    Roads, BandChangeWithACarrierChosen,
    ::testing::Values(BandChangeCase{"CarrierOutsideTheNewBand", 0, 2, "PCS1900", "1930", "1990", false},
                      BandChangeCase{"CarrierInsideTheNewBand", 1, 7, "AWS", "2120", "2150", true}),
    [](const ::testing::TestParamInfo<BandChangeCase>& i) { return std::string(i.param.what); });

} // namespace
