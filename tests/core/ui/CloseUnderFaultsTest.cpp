// The real program closed by SIGTERM against the simulated unit on a pseudo-terminal, with link
// faults on the HPA-off frames, a full or read-only program folder and damaged configuration
// files: it never hangs, never leaves an amplifier on and never loses the stored settings.
#include "core/ui/ProgramRun.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/mount.h>
#include <unistd.h>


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
        // The start-up is over once the main field screen's activation has reached its idle
        // state (its RSSI poll runs): the off frames counted below are the close's alone.
        ASSERT_TRUE(run.waitFrame(0x09, 0)) << "the main field screen's activation never ended";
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
        run.unitSettings = {"--band", "0"};  // the file's band: the start leaves the file as it is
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

// A fresh program folder (no KTRN.CFG; PIM.ini names the unit's pty for both port numbers):
// SIGTERM while the start-up's "Configration Data is Initialized." waits, before the
// configuration has named the unit's port. The close sends nothing anywhere (the link's port of
// last resort, /dev/ttyS0, may be another device), says so, writes no KTRN.CFG and ends at once.
TEST(CloseBeforeTheConfiguration, SendsNothingSavesNothingAndSaysSo)
{
    ASSERT_TRUE(programsBuilt());
    QTemporaryDir dir;
    ProgramRun run(dir.path());
    ASSERT_TRUE(run.launch());
    // Signals are caught from the start-up on; the close runs in the message's wait.
    ASSERT_TRUE(run.waitCatches(SIGTERM));
    run.signal(SIGTERM);
    ASSERT_TRUE(run.pim.waitForFinished(15000)) << "the close hung";
    EXPECT_EQ(run.pim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.pim.exitCode(), 0);
    const QString err = run.stderrText();
    EXPECT_FALSE(err.contains("could not be delivered")) << err.toStdString();
    EXPECT_TRUE(err.contains("PIM: Closed before the configuration named the RF unit's port: nothing was sent to the unit."))
        << err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("KTRN.CFG")));
    EXPECT_TRUE(run.frames().empty()) << "the unit received frames";
}
