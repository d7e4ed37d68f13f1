#pragma once
// The carrier/site list and the parameter editor over the simulated RF unit, with the virtual
// clock, a private program folder and a recording dialog responder. The band plan is the one
// with carriers 2110 to 2170 MHz; F1 2110 and F2 2170 give IM3 at 2050 MHz in the receive band.
#include "SimPort.h"
#include "app/FormWiring.h"
#include "common/TestSupport.h"
#include "core/band/BandPlan.h"
#include "core/link/RfCommands.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/state/ProgramState.h"
#include "engine/ImFreq.h"
#include "platform/Clock.h"
#include "platform/ui/Form.h"
#include "screens/ui/frmParameter.h"
#include "sites/CarSiteDb.h"
#include "sites/ui/FrmSelect.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// Texts in failure output as text, control characters escaped.
inline void PrintTo(const QString& s, std::ostream* os)
{
    QString t = s;
    t.replace("\t", "\\t").replace("\r", "\\r").replace("\n", "\\n");
    *os << '"' << t.toStdString() << '"';
}

// A message the program showed: text, style, title.
struct Shown {
    QString text;
    int style = 0;
    QString title;
    bool operator==(const Shown&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Shown& m)
{
    return os << '"' << m.text.toStdString() << "\" (" << m.style << ", \"" << m.title.toStdString() << "\")";
}

class SitesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProgramState();
        installFormHooks();
        seriallink::setPort(&port);
        port.open();
        G.Flush_Rx = 1;
        // The configured band is the unit's: the main field screen's activation never restarts.
        Read_Band_Code();
        G.Eqp_Band = G.Unit_Band;
        port.clearWrites();
        par = forms::frmParameter_();
        usePlan(0, 2110.0, 2170.0);
        box.responder.seen.clear();
    }

    void TearDown() override
    {
        forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        seriallink::setPort(nullptr);
        resetProgramState();
    }

    // Band plan `plan` with the carrier limits the configuration sets and F1, F2 as it writes them.
    void usePlan(short plan, double f1, double f2)
    {
        Band_Plan_Set(plan);
        G.Cfg_Applying = 1;
        for (int k = 1; k <= 2; ++k) {
            par->CWeditfreq(k).SetMinMax(G.Tx_Start[k], G.Dual_Tx == 1 ? G.Tx2_Stop[k] : G.Tx_Stop[k]);
            par->CWeditpower(k).SetMinMax(15, 44);
        }
        par->CWeditfreq(1).setValue(f1);
        par->CWeditfreq(2).setValue(f2);
        G.Cfg_Applying = 0;
        // The IM values of these carriers, as the screens computed them since.
        Calc_IM_Freq(float(f1), float(f2), imfreq::activeScreen());
        Calc_IM_Freq2(float(f1), float(f2), imfreq::activeScreen());
    }

    void writeDb(const QByteArray& bytes) { testsupport::writeAll(cardb::filePath(), bytes); }
    QByteArray dbBytes() const { return testsupport::readAll(cardb::filePath()); }
    // The file as text (Latin-1), for readable failures.
    QString dbText() const { return QString::fromLatin1(dbBytes()); }
    QString inProgram(const QString& relative) const { return box.programDir() + "/" + relative; }

    FrmSelect* list() { return forms::get<FrmSelect>(); }

    // Queued activations and the like run.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            clk::Do_Events();
    }

    // The list opened as the main field screen's carrier or site button opens it: shown first,
    // Select_Kind set after.
    void openList(SelectKind kind)
    {
        G.Select_Return = SelectReturn::FieldScreen;
        list()->Open(kind == SelectKind::Sites, true);
        G.Select_Kind = kind;
        settle();
    }

    // A push of a button: on (its handler acts) and off again.
    static void push(CWButton& b)
    {
        b.setValue(true);
        b.setValue(false);
        settle();
    }
    void pushNew() { push(list()->CWBtn_char(31)); }
    void pushEdit() { push(list()->CWBtn_char(0)); }
    void pushBack() { push(*par->CWbtnclose); }

    std::vector<Shown> messages() const
    {
        std::vector<Shown> out;
        for (const auto& r : box.responder.seen)
            if (r.kind == dialogs::Kind::Message)
                out.push_back({r.text, r.style, r.title});
        return out;
    }
    void clearMessages() { box.responder.seen.clear(); }

    // The carriers' names as the list's page shows them, top to bottom.
    QStringList carrierNamesShown()
    {
        QStringList out;
        for (int r = 0; r < 6; ++r)
            out << list()->txt_name(r).Text();
        return out;
    }

    testsupport::Sandbox box;
    RfUnitSim unit{7};
    SimPort port{unit};
    frmParameter* par = nullptr;
};
