#pragma once
// The real program running offscreen against rfunit-sim on a pseudo-terminal, with a client on
// its remote port: what the benchmarks of a client's lines share. Started once the start-up's
// identity read is over (*IDN? names the unit); stopped with the object.
#include "ProgramFolder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>

struct RunningProgram {
    QTemporaryDir dir;
    QProcess sim;
    QProcess pim;
    QTcpSocket client;
    bool ready = false;

    // The unit started with `simArgs`; `ms` for the program to greet the client and name the unit.
    RunningProgram(const QStringList& simArgs, qint64 ms)
    {
        const quint16 port = programfolder::freePort();
        if (!programfolder::startProgramAndUnit(sim, pim, dir.path(), simArgs, port))
            return;
        QElapsedTimer t;
        t.start();
        if (programfolder::connectClient(client, port, ms)) {
            QByteArray greeting;
            while (greeting.count('\n') < 2 && client.waitForReadyRead(5000))
                greeting += client.readAll();
            ready = greeting.count('\n') == 2;
        }
        // The start-up ends with the main field screen's activation, which reads the unit's
        // identity: measured from then on.
        while (ready && t.elapsed() < ms) {
            QByteArray reply;
            if (ask("*IDN?\r\n", 1, 10000, &reply) && reply.contains("S/N:1"))
                break;
            QThread::msleep(200);
        }
        if (ready)
            QThread::msleep(500);
    }
    ~RunningProgram()
    {
        client.abort();
        for (QProcess* p : {&pim, &sim}) {
            p->kill();
            p->waitForFinished(3000);
        }
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // `bytes` written at once; true when `lines` reply lines came within `ms` (into `answer`).
    bool ask(const QByteArray& bytes, int lines = 1, int ms = 2000, QByteArray* answer = nullptr)
    {
        client.write(bytes);
        client.flush();
        QByteArray reply;
        QElapsedTimer t;
        t.start();
        while (reply.count('\n') < lines) {
            if (client.bytesAvailable() == 0 && !client.waitForReadyRead(std::max<int>(1, ms - int(t.elapsed()))))
                return false;
            reply += client.readAll();
        }
        if (answer)
            *answer = reply;
        return true;
    }
};
