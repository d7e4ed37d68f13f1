// The real program closed by SIGTERM against the simulated unit on a pseudo-terminal, with link
// faults on the HPA-off frames, a full or read-only program folder and damaged configuration
// files: it never hangs, never leaves an amplifier on and never loses the stored settings.
#include "common/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/mount.h>
#include <unistd.h>

namespace {

const QString kPim = QStringLiteral(PIM_BINARY_DIR) + "/src/app/PIM";
const QString kSim = QStringLiteral(PIM_BINARY_DIR) + "/sim/rfunit-sim";
const QString kGoodConfig = QStringLiteral(PIM_TESTS_DIR "/core/data") + "/ktrn_wcdma.cfg";

struct Frame {
    qint64 ms = 0;
    int command = -1;
    int index = -1;
    int data = -1;  // first data byte
    QString hex;
};

// rfunit-sim on a pty and PIM on a program folder, both as processes.
class ProgramRun {
public:
    explicit ProgramRun(const QString& programDir) : m_dir(programDir) {}
    ~ProgramRun()
    {
        for (QProcess* p : {&pim, &sim}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
    }

    // Starts the unit and the program, and waits until the program's start-up traffic is over.
    // With a remote port the program listens there for a client.
    bool start(quint16 remotePort = 0)
    {
        sim.start(kSim, {"--log"});
        if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000))
            return false;
        const QString first = QString::fromLatin1(sim.readLine());
        const QRegularExpressionMatch m = QRegularExpression("(/dev/\\S+)").match(first);
        if (!m.hasMatch())
            return false;
        // The port of line 3 of the configuration (1 in the fixtures); both numbers map to the pty.
        const QString pty = m.captured(1);
        QString ini = "[Ports]\r\nCOM1=" + pty + "\r\nCOM2=" + pty + "\r\n";
        if (remotePort != 0)
            ini += "[Remote]\r\nPort=" + QString::number(remotePort) + "\r\n";
        testsupport::writeAll(m_dir + "/PIM.ini", ini.toLatin1());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", m_dir);
        pim.setProcessEnvironment(env);
        pim.start(kPim, {"--program-dir", m_dir});
        if (!pim.waitForStarted(5000))
            return false;
        return waitQuiet(1000, 20000);
    }

    // Frames other than the field screen's RSSI poll (0x09), which runs on while it is idle.
    qsizetype busyFrames()
    {
        qsizetype n = 0;
        for (const Frame& f : frames())
            n += f.command != 0x09;
        return n;
    }

    // Waits until the unit has received no frame but the RSSI poll for `quietMs` (at most
    // `limitMs` in all).
    bool waitQuiet(int quietMs, int limitMs)
    {
        QElapsedTimer all, still;
        all.start();
        still.start();
        qsizetype seen = busyFrames();
        while (all.elapsed() < limitMs) {
            QThread::msleep(50);
            const qsizetype now = busyFrames();
            if (now != seen) {
                seen = now;
                still.restart();
            } else if (seen > 0 && still.elapsed() >= quietMs) {
                return true;
            }
        }
        return false;
    }

    // Gives the unit a setting line and waits until it took it: the unit echoes every line it
    // read on stderr (its frame log's stream), between frames.
    void unitSetting(const QString& line)
    {
        const QByteArray echo = "rfunit-sim: " + line.toLatin1() + "\n";
        sim.write((line + "\n").toLatin1());
        sim.waitForBytesWritten(1000);
        for (QElapsedTimer t; !m_log.contains(echo) && (!t.isValid() || t.elapsed() < 30000);) {
            if (!t.isValid())
                t.start();
            sim.waitForReadyRead(50);
            m_log += sim.readAllStandardError();
        }
    }

    // Waits until the unit has received a frame of `command` after position `from` (only a
    // program that never sends it makes this wait the whole 30 s).
    bool waitFrame(int command, std::size_t from)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30000) {
            const auto& all = frames();
            for (std::size_t i = from; i < all.size(); ++i)
                if (all[i].command == command)
                    return true;
            QThread::msleep(20);
        }
        return false;
    }

    // Every frame the unit received so far.
    const std::vector<Frame>& frames()
    {
        sim.waitForReadyRead(0);
        m_log += sim.readAllStandardError();
        const QList<QByteArray> lines = m_log.split('\n');
        m_frames.clear();
        for (const QByteArray& l : lines) {
            const QList<QByteArray> f = l.trimmed().split(' ');
            if (f.size() < 7 || f[1] != "RX")
                continue;
            Frame fr;
            fr.ms = f[0].toLongLong();
            fr.command = f[5].toInt(nullptr, 16);
            fr.index = f[6].toInt(nullptr, 16);
            fr.data = f.size() > 9 ? f[7].toInt(nullptr, 16) : -1;
            fr.hex = QString::fromLatin1(l.trimmed().mid(f[0].size() + 4));
            m_frames.push_back(fr);
        }
        return m_frames;
    }

    void signal(int sig) { ::kill(static_cast<pid_t>(pim.processId()), sig); }

    // The HPA-off (0x02) and path-off (0x05) frames from position `from` on, with the resends
    // of one frame folded into it.
    std::vector<std::pair<int, int>> hpaOffFrom(std::size_t from)
    {
        // The program may end right after writing its last frame: give the unit time to read
        // and log what is still on the line.
        QElapsedTimer t;
        t.start();
        std::size_t seen = frames().size();
        for (QElapsedTimer still; t.elapsed() < 3000;) {
            if (!still.isValid())
                still.start();
            QThread::msleep(50);
            if (frames().size() != seen) {
                seen = frames().size();
                still.restart();
            } else if (still.elapsed() >= 300) {
                break;
            }
        }
        std::vector<std::pair<int, int>> out;
        const auto& all = frames();
        for (std::size_t i = from; i < all.size(); ++i) {
            const std::pair<int, int> f{all[i].command, all[i].index};
            if ((f.first == 0x02 || f.first == 0x05) && (out.empty() || out.back() != f))
                out.push_back(f);
        }
        return out;
    }

    QString stderrText() { return QString::fromLocal8Bit(pim.readAllStandardError()); }

    QProcess sim;
    QProcess pim;

private:
    QString m_dir;
    QByteArray m_log;
    std::vector<Frame> m_frames;
};

const std::vector<std::pair<int, int>> kAllHpaOff{{0x02, 1}, {0x05, 1}, {0x02, 2}, {0x05, 2}};

bool programsBuilt() { return QFile::exists(kPim) && QFile::exists(kSim); }

QString statusLine(const QString& path)
{
    const QByteArray bytes = testsupport::readAll(path);
    return QString::fromLatin1(bytes.left(bytes.indexOf('\r'))).simplified();
}

} // namespace

TEST(CloseUnderFaults, TermSendsEveryHpaOffFrameSavesAndEndsWhateverTheLinkDoes)
{
    ASSERT_TRUE(programsBuilt());
    struct Case {
        const char* what;
        const char* fault;  // a setting line for the unit: the fault on the first or third frame
        bool timeoutMessage;
    };
    const Case cases[] = {
        {"reply lost, first frame", "fault silence:1:02", true},
        {"reply lost, third frame", "fault silence:1:02:1", true},
        {"reply 3 s late, first frame", "fault delay=3000:1:02", true},
        {"reply 3 s late, third frame", "fault delay=3000:1:02:1", true},
        {"bad checksum, first frame", "fault bad-checksum:1:02", false},
        {"bad checksum, third frame", "fault bad-checksum:1:02:1", false},
        {"status 3, first frame", "fault status3:1:02", false},
        {"status 3, third frame", "fault status3:1:02:1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        QFile::copy(kGoodConfig, dir.filePath("KTRN.CFG"));
        ProgramRun run(dir.path());
        ASSERT_TRUE(run.start());
        QFile::remove(dir.filePath("KTRN.CFG"));  // what is there after the close is the save
        run.unitSetting(c.fault);
        const std::size_t before = run.frames().size();

        run.signal(SIGTERM);
        ASSERT_TRUE(run.pim.waitForFinished(15000)) << "the close hung";
        EXPECT_EQ(run.pim.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.pim.exitCode(), 0);
        EXPECT_EQ(run.hpaOffFrom(before), kAllHpaOff);
        EXPECT_EQ(statusLine(dir.filePath("KTRN.CFG")), "Status : 3");
        const QString err = run.stderrText();
        if (c.timeoutMessage) {
            EXPECT_TRUE(err.contains("PIM: RS-232C Error: RS-232C communication error Response timeout (02)"))
                << err.toStdString();
        }
    }
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A remote client of the program: one command line, one reply line.
class RemoteClient {
public:
    bool connectTo(quint16 port)
    {
        for (int i = 0; i < 100; ++i) {
            m_socket.connectToHost(QHostAddress::LocalHost, port);
            if (m_socket.waitForConnected(1000))
                return readLine(5000).startsWith("Connection Complete.") && !readLine(5000).isEmpty();
            m_socket.abort();
            QThread::msleep(100);
        }
        return false;
    }
    QByteArray command(const QByteArray& line, int replyMs = 20000)
    {
        m_socket.write(line + "\r\n");
        m_socket.waitForBytesWritten(1000);
        return readLine(replyMs);
    }

private:
    QByteArray readLine(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (!m_socket.canReadLine() && t.elapsed() < ms)
            m_socket.waitForReadyRead(100);
        return m_socket.readLine().trimmed();
    }
    QTcpSocket m_socket;
};

// The program with RF on, frequency mode of the analyzer screen or the main field screen,
// switched on by a remote client, and measuring.
struct RfOnRun {
    QTemporaryDir dir;
    std::unique_ptr<ProgramRun> run;
    RemoteClient client;

    bool start(bool analyzer)
    {
        QFile::copy(kGoodConfig, dir.filePath("KTRN.CFG"));
        run = std::make_unique<ProgramRun>(dir.path());
        const quint16 port = freePort();
        if (!run->start(port) || !client.connectTo(port))
            return false;
        if (analyzer && (client.command("SET SCREEN 1") != "1" || client.command("SET MODE 0") != "1"))
            return false;
        if (!analyzer && client.command("SET SCREEN 0") != "1")
            return false;
        if (client.command("SET RF ON") != "1")
            return false;
        // Measuring: measure frames come in.
        const std::size_t on = run->frames().size();
        for (int i = 0; i < 200; ++i) {
            QThread::msleep(50);
            qsizetype measures = 0;
            const auto& all = run->frames();
            for (std::size_t k = on; k < all.size(); ++k)
                measures += all[k].command == 0x09;
            if (measures >= 3)
                return true;
        }
        return false;
    }
};

// The last four HPA-off and path-off frames, each with its off data byte.
std::vector<std::pair<int, int>> lastHpaOff(ProgramRun& run, std::size_t from)
{
    std::vector<std::pair<int, int>> offs = run.hpaOffFrom(from);
    if (offs.size() > 4)
        offs.erase(offs.begin(), offs.end() - 4);
    const auto& all = run.frames();
    for (std::size_t i = from; i < all.size(); ++i) {
        const Frame& f = all[i];
        if (f.command == 0x02) {
            EXPECT_EQ(f.data, 0) << "an HPA switched on during the close";
        }
        if (f.command == 0x05) {
            EXPECT_EQ(f.data, 1) << "a path switched on during the close";
        }
    }
    return offs;
}

// Screen and fault of a close with RF on.
struct RfOnCase {
    const char* what;
    bool analyzer;
    std::vector<std::string> faults;  // setting lines for the unit
};

void PrintTo(const RfOnCase& c, std::ostream* os) { *os << c.what << (c.analyzer ? ", analyzer" : ", main field"); }

class CloseWithRfOn : public ::testing::TestWithParam<RfOnCase> {};

// Every close with RF on ends with all four HPA-off frames attempted, whatever the link did to
// the RF-off sequence before them; then the settings are saved and the program ends.
TEST_P(CloseWithRfOn, TermSendsEveryHpaOffFrameSavesAndEnds)
{
    ASSERT_TRUE(programsBuilt());
    const RfOnCase& c = GetParam();
    RfOnRun r;
    ASSERT_TRUE(r.start(c.analyzer));
    ProgramRun& run = *r.run;
    QFile::remove(r.dir.filePath("KTRN.CFG"));  // what is there after the close is the save
    for (const std::string& f : c.faults)
        run.unitSetting(QString::fromStdString(f));
    const std::size_t before = run.frames().size();

    run.signal(SIGTERM);
    ASSERT_TRUE(run.pim.waitForFinished(30000)) << "the close hung";
    EXPECT_EQ(run.pim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.pim.exitCode(), 0);
    EXPECT_EQ(lastHpaOff(run, before), kAllHpaOff);
    EXPECT_EQ(statusLine(r.dir.filePath("KTRN.CFG")), "Status : 3");
}

// Every frame of the RF-off sequence and of the HPA-off pairs: ALC, sound, level, HPA, path.
std::vector<std::string> everyReply(const std::string& kind)
{
    std::vector<std::string> out;
    for (const char* command : {"0C", "71", "03", "02", "05"})
        out.push_back("fault " + kind + ":-1:" + command);
    return out;
}

std::vector<RfOnCase> rfOnCases()
{
    std::vector<RfOnCase> out;
    for (const bool analyzer : {true, false}) {
        out.push_back({"ReplyLostFirstHpaOff", analyzer, {"fault silence:1:02"}});
        out.push_back({"EveryReplyBadChecksum", analyzer, everyReply("bad-checksum")});
        out.push_back({"EveryReplyStatus5", analyzer, everyReply("status5")});
        out.push_back({"Status3OnHpaOff", analyzer, {"fault status3:-1:02"}});
        out.push_back({"ReplyLostFirstPathOff", analyzer, {"fault silence:1:05"}});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Faults, CloseWithRfOn, ::testing::ValuesIn(rfOnCases()),
                         [](const ::testing::TestParamInfo<RfOnCase>& i) {
                             return std::string(i.param.what) +
                                    (i.param.analyzer ? "_Analyzer" : "_MainField");
                         });

// Every reply 2.4 s late: the close's deadline skips the rest of the RF-off sequence, still
// writes the HPA-off frames and saves. The RF-off sequence alone would take eight exchanges of
// 2.4 s; past the deadline (8 s) the second carrier's level frame is never sent. The bound on the
// whole close is the deadline plus the reply under way and the 0.6 s of the pairs; the wait here
// is wider only so that a loaded machine cannot fail it.
TEST(CloseWithRfOnDeadline, LateRepliesSkipTheRestOfTheRfOffSequence)
{
    ASSERT_TRUE(programsBuilt());
    RfOnRun r;
    ASSERT_TRUE(r.start(true));
    ProgramRun& run = *r.run;
    QFile::remove(r.dir.filePath("KTRN.CFG"));
    run.unitSetting("delay-ms 2400");
    const std::size_t before = run.frames().size();

    run.signal(SIGTERM);
    ASSERT_TRUE(run.pim.waitForFinished(60000)) << "the close hung";
    EXPECT_EQ(run.pim.exitCode(), 0);
    EXPECT_EQ(lastHpaOff(run, before), kAllHpaOff);
    EXPECT_EQ(statusLine(r.dir.filePath("KTRN.CFG")), "Status : 3");
    const auto& all = run.frames();
    bool alcOff = false, level2 = false;
    for (std::size_t i = before; i < all.size(); ++i) {
        alcOff = alcOff || all[i].command == 0x0C;
        level2 = level2 || (all[i].command == 0x03 && all[i].index == 2);
    }
    EXPECT_TRUE(alcOff) << "the RF-off sequence began";
    EXPECT_FALSE(level2) << "the steps past the deadline were skipped";
}

// A second signal during the close ends its waits, never its off frames: with every reply lost,
// the frames after the one under way are written without waiting, and the program ends.
TEST(CloseUnderFaults, SecondTermEndsTheWaitsNotTheOffFrames)
{
    ASSERT_TRUE(programsBuilt());
    QTemporaryDir dir;
    QFile::copy(kGoodConfig, dir.filePath("KTRN.CFG"));
    ProgramRun run(dir.path());
    ASSERT_TRUE(run.start());
    run.unitSetting("fault silence:-1");
    const std::size_t before = run.frames().size();
    run.signal(SIGTERM);
    // The second signal comes while the first HPA-off frame is under way (its reply never comes).
    ASSERT_TRUE(run.waitFrame(0x02, before));
    run.signal(SIGTERM);
    QElapsedTimer t;
    t.start();
    // A whole close with every exchange timing out takes over 10 s; after the second signal only
    // the reply wait of the frame under way is left. The time only has to stay below the whole
    // close's, with room for a loaded machine.
    ASSERT_TRUE(run.pim.waitForFinished(15000));
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_EQ(run.pim.exitCode(), 0);
    EXPECT_EQ(run.hpaOffFrom(before), kAllHpaOff);
}

// A program folder on its own small file system: full, or read-only.
class FolderOnTmpfs {
public:
    FolderOnTmpfs()
    {
        QDir().mkpath(m_base.path() + "/prog");
        m_path = m_base.path() + "/prog";
        m_mounted = ::geteuid() == 0 &&
                    ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", 0, "size=256k") == 0;
    }
    ~FolderOnTmpfs()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString path() const { return m_path; }
    // Fills the file system to the last byte.
    void fill()
    {
        QFile f(m_path + "/filler");
        f.open(QIODevice::WriteOnly);
        const QByteArray block(4096, 'x');
        while (f.write(block) == block.size() && f.flush()) {
        }
        // What a block write leaves, byte by byte.
        while (f.write("x", 1) == 1 && f.flush()) {
        }
    }
    bool makeReadOnly()
    {
        return ::mount(nullptr, QFile::encodeName(m_path).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                       "size=256k") == 0;
    }

private:
    QTemporaryDir m_base;
    QString m_path;
    bool m_mounted = false;
};

TEST(CloseUnderFaults, FullOrReadOnlyFolderKeepsTheOldFileAndStillEnds)
{
    ASSERT_TRUE(programsBuilt());
    const QByteArray good = testsupport::readAll(kGoodConfig);
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only folder" : "full disk");
        FolderOnTmpfs folder;
        if (!folder.mounted())
            GTEST_SKIP() << "a small file system cannot be mounted here (needs root)";
        testsupport::writeAll(folder.path() + "/KTRN.CFG", good);
        ProgramRun run(folder.path());
        ASSERT_TRUE(run.start());
        if (readOnly)
            ASSERT_TRUE(folder.makeReadOnly());
        else
            folder.fill();
        const std::size_t before = run.frames().size();
        run.signal(SIGTERM);
        ASSERT_TRUE(run.pim.waitForFinished(15000)) << "the close hung";
        EXPECT_EQ(run.pim.exitCode(), 0);
        EXPECT_EQ(run.hpaOffFrom(before), kAllHpaOff);
        EXPECT_EQ(testsupport::readAll(folder.path() + "/KTRN.CFG"), good);
        const QString err = run.stderrText();
        EXPECT_TRUE(err.contains("PIM: Configuration: The configuration file could not be saved."))
            << err.toStdString();
        EXPECT_FALSE(QFile::exists(folder.path() + "/KTRN.CFG.damaged"));
    }
}

TEST(CloseUnderFaults, DamagedConfigurationIsKeptBesideTheSavedOne)
{
    ASSERT_TRUE(programsBuilt());
    const QByteArray good = testsupport::readAll(kGoodConfig);
    QByteArray twenty;
    for (int i = 0, at = 0; i < 20; ++i) {
        const int end = good.indexOf("\r\n", at) + 2;
        twenty += good.mid(at, end - at);
        at = end;
    }
    QByteArray huge = good;
    // Line 36, the level bar's start, holds a number no Single can take.
    {
        QList<QByteArray> lines = good.split('\n');
        const int colon = lines[35].indexOf(':');
        lines[35] = lines[35].left(colon + 1) + " 1e400\r";
        huge = lines.join('\n');
    }
    struct Case {
        const char* what;
        QByteArray bytes;
        bool damaged;
    };
    const Case cases[] = {
        {"cut in half", good.left(good.size() / 2), true},
        {"20 lines", twenty, true},
        {"1e400 on a number line", huge, true},
        {"undamaged", good, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        testsupport::writeAll(dir.filePath("KTRN.CFG"), c.bytes);
        ProgramRun run(dir.path());
        ASSERT_TRUE(run.start());
        run.signal(SIGTERM);
        ASSERT_TRUE(run.pim.waitForFinished(15000));
        EXPECT_EQ(run.pim.exitCode(), 0);
        const QString copy = dir.filePath("KTRN.CFG.damaged");
        if (c.damaged) {
            ASSERT_TRUE(QFile::exists(copy));
            EXPECT_EQ(testsupport::readAll(copy), c.bytes);
            EXPECT_EQ(statusLine(dir.filePath("KTRN.CFG")), "Status : 3");
            EXPECT_NE(testsupport::readAll(dir.filePath("KTRN.CFG")), c.bytes);
        } else {
            EXPECT_FALSE(QFile::exists(copy));
        }
    }
}
