// Seeded random input to the command stream: random bytes, damaged command lines, over-long
// lines, every input cut at random places, some sent over a real socket and dropped mid-line.
// Whatever comes, nothing crashes, and once a case is ended by CR LF a final *IDN? gets its
// exact reply. Build with -DPIM_SANITIZE=ON to have memory errors reported.
#include "RemoteFixture.h"
#include "common/TestSupport.h"
#include "remote/Dispatcher.h"
#include "remote/RemoteServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <random>

namespace remotetest {
namespace {

// Must match the fixture byte for byte: the model "Z7Q" and serial number "12345678" are what
// SetUp puts into G, so a change there needs the same change here.
const QByteArray kIdn = "Corvalen Co., Ltd., Portable DOV Irederev Z7Q, S/N:12345678\r\n";

const char* const kLines[] = {
    "SET F1 2120", "SET F2 2150", "SET P1 43", "SET P2 40", "SET BAND U", "SET ORDER 5",
    "SET LORDER 3", "SET UORD 0", "SET REF -100", "SET ALC ON", "SET BW 3", "SET RF ON",
    "SET RF OFF", "SET AGING ON", "SET CAPTURE X", "SET SCREEN 1", "SET SCREEN 0", "SET MODE 2",
    "SET SECOND 30", "SET SWEEP SIN", "SET STIME 60", "SET ATIME 3", "SET UNIT DBM",
    "SET GRAPH 2", "SET SDIR 1", "GET STATUS", "GET MSG", "GET F1", "GET F2", "GET P1", "GET BAND",
    "GET ORDER", "GET LORDER", "GET UORDER", "GET ALC", "GET BW", "GET RF", "GET ERR", "GET PIM",
    "GET IMA", "GET RSSI", "GET LOG", "GET LOG LOW", "GET SCREEN", "GET MODE", "GET PNG",
    "GET BMP", "GET MIN", "GET MAX UPP", "GET GRAPH", "GET SWEEP", "GET STIME", "GET ATIME",
    "GET SLOG", "GET INFO", "*IDN?", "*RST"};

// Builds the input cases. Every choice draws from the one engine, so a case depends on all draws
// before it: adding or reordering a draw changes every later case, and a reported seed and case
// number repeat only with the same code and standard library.
class Gen {
public:
    explicit Gen(unsigned seed) : m_rng(seed) {}
    // Both ends are included, so upTo(3) == 0 holds one time in four, and an index into n entries
    // needs upTo(n - 1).
    int upTo(int n) { return std::uniform_int_distribution<int>(0, n)(m_rng); }
    char byte()
    {
        static const char special[] = {'\r', '\n', ' ', '\0', char(0xFF), char(0x80), 'A', '9', '.', '-'};
        // A quarter of the bytes come from the list above, so that line ends, blanks and NULs turn
        // up far more often than by chance. The 9 is the last index of its ten entries.
        return upTo(3) == 0 ? special[upTo(9)] : char(upTo(255));
    }
    QByteArray randomBytes(int max)
    {
        QByteArray b;
        for (int i = upTo(max); i > 0; --i)
            b += byte();
        return b;
    }
    // Makes 0 to 3 random changes to a listed command, so about one line in four goes through
    // intact and really runs.
    QByteArray damagedLine()
    {
        QByteArray line = kLines[upTo(int(std::size(kLines)) - 1)];
        for (int m = upTo(3); m > 0; --m) {
            // May equal the line's size, which appends on an insert; the removal below has to
            // clamp it to the last byte.
            const int at = upTo(int(line.size()));
            switch (upTo(4)) {
            case 0: line.insert(at, byte()); break;
            case 1: if (!line.isEmpty()) line.remove(std::min(at, int(line.size()) - 1), 1); break;
            case 2: line.insert(at, ' '); break;
            case 3: line = line.toLower(); break;
            // Pushes numbers out of range or breaks words: -120 inserted at 7 in "SET P1 43" gives
            // "SET P1 -12043".
            default: line.insert(at, QByteArray::number(upTo(100000) - 50000)); break;
            }
        }
        return line;
    }
    // One case: lines or bytes, ended by CR LF.
    QByteArray input()
    {
        QByteArray in;
        // Of ten equal outcomes, one is raw bytes, one an over-long line of 4000 to 4200 equal
        // letters with a random tail, and eight are 1 to 4 damaged command lines, about one in six
        // ended by a bare LF.
        switch (upTo(9)) {
        case 0: in = randomBytes(300); break;
        case 1: in = QByteArray(4000 + upTo(200), char('A' + upTo(25))) + randomBytes(20); break;
        default:
            for (int n = upTo(3) + 1; n > 0; --n)
                in += damagedLine() + (upTo(5) == 0 ? "\n" : "\r\n");
        }
        // Closes whatever line is still open, so the *IDN? sent next starts a line of its own.
        return in + "\r\n";
    }
    // The input in 1 to 5 pieces.
    QList<QByteArray> cut(const QByteArray& in)
    {
        // Both ends are always cut points and up to four more are drawn. Equal points give empty
        // pieces: 0, 4, 4, 10 yields pieces of 4, 0 and 6 bytes.
        QList<int> at{0, int(in.size())};
        for (int n = upTo(4); n > 0; --n)
            at << upTo(int(in.size()));
        // Without ascending order a piece's length could be negative; sorted, the pieces joined
        // again are exactly the input.
        std::sort(at.begin(), at.end());
        QList<QByteArray> pieces;
        for (int i = 1; i < at.size(); ++i)
            pieces << in.mid(at[i - 1], at[i] - at[i - 1]);
        return pieces;
    }

private:
    std::mt19937 m_rng;
};

class RemoteFuzz : public RemoteFixture {
protected:
    void SetUp() override
    {
        RemoteFixture::SetUp();
        // Queued rather than called directly, so the picture's reply comes from a later event
        // pass, when more input may already have been received.
        t.onCapture = [this] {
            // The capture timer's transfer, half a second later in the program.
            QMetaObject::invokeMethod(
                qApp, [this] {
                    // Looked at when the event runs, not when it is queued, since the test may
                    // have cleared it by then.
                    if (d) {
                        d->send("00000000");
                        d->captureDone();
                    }
                },
                Qt::QueuedConnection);
        };
    }
    // The dispatcher of the running test, set at its start and cleared on its last line.
    remote::Dispatcher* d = nullptr;
};

// Runs up to 50 event passes until idle, then one more in any case for what is still queued. It
// gives up silently, so callers that need idleness check it themselves.
void settle(const std::function<bool()>& idle)
{
    for (int i = 0; i < 50 && !idle(); ++i)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

TEST_F(RemoteFuzz, RandomCutInputNeverStopsTheStream)
{
    const unsigned seed = 20261214;
    Gen gen(seed);
    remote::Dispatcher dispatcher(t);
    d = &dispatcher;
    // The fake target reports the end of switching on and of a run through these hooks, which pass
    // it on to the dispatcher under test.
    t.finishRfOn = [&] { dispatcher.Finish_RF_On(); };
    t.runEnded = [&] {
        dispatcher.Finish_RF_Off();
        dispatcher.rfRunOver();
    };
    QByteArray out;
    dispatcher.open([&](const QByteArray& b) { out += b; });
    const int cases = 100000;
    for (int k = 0; k < cases; ++k) {
        out.clear();
        t.calls.clear();
        // About one case in 51. The previous case was asserted idle, so the new client takes over
        // between commands, not during one.
        if (gen.upTo(50) == 0) {  // a new client now and then
            dispatcher.open([&](const QByteArray& b) { out += b; });
        }
        for (const QByteArray& piece : gen.cut(gen.input())) {
            dispatcher.receive(piece);
            // After about half the pieces the next one follows without an event pass, so input
            // also arrives while earlier commands are pending.
            if (gen.upTo(1) == 0)
                settle([&] { return dispatcher.idle(); });
        }
        dispatcher.receive("*IDN?\r\n");
        settle([&] { return dispatcher.idle(); });
        // Only the end is compared, because the replies to the case's own lines come before it.
        ASSERT_TRUE(out.endsWith(kIdn)) << "seed " << seed << " case " << k << ": " << out.right(200).toStdString();
        ASSERT_TRUE(dispatcher.idle()) << "case " << k;
    }
    d = nullptr;
}

TEST_F(RemoteFuzz, OverARealSocketWithDropsMidLine)
{
    const unsigned seed = 77;
    Gen gen(seed);
    G.Remote_Mode = 0;
    remote::RemoteServer server(t);
    d = &server.dispatcher();
    t.finishRfOn = [&] { server.dispatcher().Finish_RF_On(); };
    t.runEnded = [&] {
        server.dispatcher().Finish_RF_Off();
        server.dispatcher().rfRunOver();
    };
    server.setPort(testsupport::freePort());
    ASSERT_TRUE(server.listen());
    for (int k = 0; k < 200; ++k) {
        QTcpSocket c;
        QByteArray in;
        QObject::connect(&c, &QTcpSocket::readyRead, [&] { in += c.readAll(); });
        QElapsedTimer timer;
        timer.start();
        // The socket advances only while this thread's events are processed, so the loops here
        // pump events instead of blocking.
        c.connectToHost(QHostAddress::LocalHost, server.port());
        // Bounds for events that come at once on an idle machine; only a hang reaches them.
        while (c.state() != QAbstractSocket::ConnectedState && timer.elapsed() < 30000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (c.state() == QAbstractSocket::UnconnectedState)  // the last drop not seen yet
                c.connectToHost(QHostAddress::LocalHost, server.port());
        }
        ASSERT_EQ(c.state(), QAbstractSocket::ConnectedState) << "case " << k;
        const bool drop = gen.upTo(2) == 0;
        QByteArray input = gen.input();
        // Removes from 1 byte up to the whole input, so at least the final LF is missing: of 10
        // bytes, 1 to 10 go.
        if (drop)
            input.chop(1 + gen.upTo(int(input.size()) - 1));
        for (const QByteArray& piece : gen.cut(input)) {
            c.write(piece);
            c.flush();
            QCoreApplication::processEvents();
        }
        // No reply is awaited after a drop; that the server got over it shows when the next case
        // connects and gets its answers.
        if (drop) {
            c.abort();
            continue;
        }
        c.write("*IDN?\r\n");
        // The timer has run since before the connect, so the 60 s cover the whole case.
        while (!in.endsWith(kIdn) && timer.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_TRUE(in.endsWith(kIdn)) << "seed " << seed << " case " << k << ": " << in.right(200).toStdString();
        c.abort();
    }
    d = nullptr;
}

} // namespace
} // namespace remotetest
