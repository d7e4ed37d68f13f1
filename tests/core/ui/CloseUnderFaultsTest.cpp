// The real program closed by SIGTERM against the simulated unit on a pseudo-terminal, with link
// faults on the HPA-off frames, a full or read-only program folder and damaged configuration
// files: it never hangs, never leaves an amplifier on and never loses the stored settings.
#include "common/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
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
    bool start()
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
        testsupport::writeAll(m_dir + "/PIM.ini",
                              ("[Ports]\r\nCOM1=" + pty + "\r\nCOM2=" + pty + "\r\n").toLatin1());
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

TEST(CloseUnderFaults, SecondTermEndsTheCloseAfterTheFrameUnderWay)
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
    // A whole close with every exchange timing out takes over 10 s; the second signal ends it
    // once the reply wait of the first frame is over. The frames below show which one ran; the
    // time only has to stay below the whole close's, with room for a loaded machine.
    ASSERT_TRUE(run.pim.waitForFinished(15000));
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_EQ(run.pim.exitCode(), 0);
    EXPECT_EQ(run.hpaOffFrom(before), (std::vector<std::pair<int, int>>{{0x02, 1}}));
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
