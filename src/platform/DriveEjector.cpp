/*
 * Removes a medium by running udisksctl on its block device, first to unmount, then to power off.
 * eject() finds the program, then the device, then runs the steps; the first failure ends it and
 * becomes the error text. Callers reach it through one process-wide pointer with a built-in
 * fallback.
 */
#include "platform/DriveEjector.h"

#include "platform/EventPasses.h"
#include "platform/RemovableMedia.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

namespace {

constexpr const char* kCannot = "The USB device cannot be removed: ";

DriveEjector*& installed()
{
    static DriveEjector* e = nullptr;
    return e;
}

// Runs udisksctl with the arguments until it ends, window events going on meanwhile. Empty on
// success, else what went wrong.
QString runStep(const QString& program, const QStringList& args)
{
    QProcess p;
    // Merged so that readAll() below also returns what udisksctl writes to stderr.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(5000))
        return "udisksctl could not be started.";
    QElapsedTimer t;
    t.start();
    passes::Pass pass;
    while (!p.waitForFinished(20)) {
        // waitForFinished() also returns false when the process has already ended, as it may
        // during processEvents(); without this check the loop would run on to the timeout.
        if (p.state() == QProcess::NotRunning)
            break;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        if (t.elapsed() > UdisksEjector::kStepTimeoutMs) {
            p.kill();
            p.waitForFinished(1000);
            return "udisksctl " + args.value(0) + " did not finish.";
        }
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString said = QString::fromLocal8Bit(p.readAll()).trimmed();
        return "udisksctl " + args.value(0) + " failed" + (said.isEmpty() ? "." : ": " + said);
    }
    return {};
}

} // namespace

EjectResult UdisksEjector::eject(const QString& path)
{
    const QString program = QStandardPaths::findExecutable("udisksctl");
    if (program.isEmpty())
        return {false, QString(kCannot) + "udisksctl (package udisks2) is not installed."};
    const auto medium = media::mediumOf(path);
    if (!medium || !medium->device.startsWith("/dev/"))
        return {false, QString(kCannot) + path + " is not on a removable medium."};
    // A failed unmount returns before power-off, so a busy medium keeps its power.
    for (const char* step : {"unmount", "power-off"}) {
        const QString error = runStep(program, {step, "-b", medium->device});
        if (!error.isEmpty())
            return {false, kCannot + error};
    }
    return {true, {}};
}

namespace ejector {

DriveEjector& current()
{
    static UdisksEjector real;
    return installed() ? *installed() : real;
}

// Not owned: `e` must stay alive until another set() replaces it.
void set(DriveEjector* e) { installed() = e; }

} // namespace ejector
