#pragma once
// The parameter editor as the start-up loads it, with the analyzer screen whose read-outs and
// lists it writes, over the simulated RF unit, with the virtual clock and a recording dialog
// responder.
#include "SimPort.h"
#include "app/FormWiring.h"
#include "common/TestSupport.h"
#include "core/band/BandPlan.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/state/ProgramState.h"
#include "platform/Clock.h"
#include "platform/ui/Form.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmParameter.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// A message the program showed: text, style, title.
struct Message {
    QString text;
    int style = 0;
    QString title;
    bool operator==(const Message&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Message& m)
{
    return os << '"' << m.text.toStdString() << "\" (" << m.style << ", \"" << m.title.toStdString() << "\")";
}

class ParamFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProgramState();
        installFormHooks();
        seriallink::setPort(&port);
        par = forms::frmParameter_();
        analyzer = forms::get<frmMain>();
        clearMessages();
    }

    void TearDown() override
    {
        forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        seriallink::setPort(nullptr);
        resetProgramState();
    }

    // Band plan `plan` with the carrier limits the configuration sets, and F1, F2 written as the
    // configuration writes them (the frequency handling only resets its flags).
    void usePlan(short plan, double f1, double f2)
    {
        Band_Plan_Set(plan);
        G.Cfg_Applying = 1;
        for (int k = 1; k <= 2; ++k)
            par->CWeditfreq(k).SetMinMax(G.Tx_Start[k], G.Dual_Tx == 1 ? G.Tx2_Stop[k] : G.Tx_Stop[k]);
        par->CWeditfreq(1).setValue(f1);
        par->CWeditfreq(2).setValue(f2);
        G.Cfg_Applying = 0;
    }

    // The editor shown in front and active, as the user sees it.
    void showEditor()
    {
        par->Show();
        par->activateWindow();
        clk::Do_Events();
        ASSERT_TRUE(QTest::qWaitForWindowActive(par));
        clk::Do_Events();
    }

    std::vector<Message> messages() const
    {
        std::vector<Message> out;
        for (const auto& r : box.responder.seen)
            if (r.kind == dialogs::Kind::Message)
                out.push_back({r.text, r.style, r.title});
        return out;
    }
    void clearMessages() { box.responder.seen.clear(); }

    // A touch of a push button: pressed, and released once its press handling waits for the
    // release (the up/down buttons repeat until then).
    static void tap(QWidget* button)
    {
        QPointer<QWidget> b(button);
        QTimer::singleShot(0, button, [b] {
            if (b)
                QTest::mouseRelease(b, Qt::LeftButton);
        });
        QTest::mousePress(button, Qt::LeftButton);
        clk::Do_Events();
    }

    testsupport::Sandbox box;
    RfUnitSim unit{7};
    SimPort port{unit};
    frmParameter* par = nullptr;
    frmMain* analyzer = nullptr;
};
