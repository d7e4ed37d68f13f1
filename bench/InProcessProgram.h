#pragma once
// The program in this process against the simulated unit on the in-memory port, on the real
// clock: what the benchmarks of the screens share. A temporary program folder with the WCDMA
// KTRN.CFG, every question answered with its first button, the program's end a no-op, a unit of
// band code 0. start() runs the start-up to the idle main field screen; the object's end unloads
// the forms and lets the port go.
#include "RfUnitSim.h"
#include "SimPort.h"
#include "app/FormWiring.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/ui/frmMDI.h"
#include "core/util/AppExit.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/ui/Form.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace inprocess {

// Events served for `ms`, or until `done` says so (looked at every 10 ms); false on the limit.
inline bool serveUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (done && done())
            return true;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return !done;
}

// No awaited exchange is under way or waits for its turn, and none is being read.
inline bool linkIdle() { return !seriallink::linkBusy() && !seriallink::exchangeActive(); }

struct Program {
    QTemporaryDir dir;
    RfUnitSim unit;
    SimPort port{unit};

    explicit Program(uint64_t seed = 1) : unit(seed)
    {
        paths::setProgramDir(dir.path() + "/program");
        paths::setDocumentsDir(dir.path() + "/documents");
        QDir().mkpath(dir.path() + "/program");
        QFile::copy(QStringLiteral(PIM_SOURCE_DIR) + "/tests/core/data/ktrn_wcdma.cfg",
                    dir.path() + "/program/KTRN.CFG");
        dialogs::setResponder([](const dialogs::Request&) { return QString("1"); });
        appexit::setHook([](int) {});
        clk::setReal();
        unit.setBandCode(0);
        installFormHooks();
    }
    ~Program()
    {
        unload();
        dialogs::clearResponder();
        appexit::setHook(nullptr);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The start-up from fresh program state, its events served for `settleMs` afterwards.
    void start(int settleMs = 3000)
    {
        G = {};
        seriallink::setPort(&port);
        frmMDI::Start();
        serveUntil({}, settleMs);
    }
    // Every form unloaded and deleted, the port let go (a next start() builds them anew).
    static void unload()
    {
        forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        seriallink::setPort(nullptr);
    }
};

} // namespace inprocess
