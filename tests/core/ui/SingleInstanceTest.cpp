// One copy of the program per program folder, and SIGTERM/SIGINT closing the program as its
// close box does.
#include "common/TestSupport.h"
#include "core/LinkFixture.h"
#include "core/util/AppExit.h"
#include "core/config/ConfigFile.h"
#include "core/util/SignalCloser.h"
#include "core/util/SingleInstance.h"
#include "core/util/Taskbar.h"
#include "core/ui/frmMDI.h"
#include "platform/ui/Form.h"
#include "platform/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

TEST(SingleInstance, OneHolderPerProgramFolder)
{
    QTemporaryDir a, b;
    auto first = std::make_unique<SingleInstance>(a.path());
    EXPECT_TRUE(first->isFirst());
    SingleInstance second(a.path());
    EXPECT_FALSE(second.isFirst());
    SingleInstance elsewhere(b.path());
    EXPECT_TRUE(elsewhere.isFirst());
    // The same folder by another spelling is the same program.
    SingleInstance spelledOtherwise(a.path() + "/./");
    EXPECT_FALSE(spelledOtherwise.isFirst());

    first.reset();
    SingleInstance after(a.path());
    EXPECT_TRUE(after.isFirst());
}

TEST(SingleInstance, LockOfACopyThatDiedIsTakenOver)
{
    QTemporaryDir dir;
    const QString lock = SingleInstance::lockPathFor(dir.path());
    QDir().mkpath(QFileInfo(lock).absolutePath());
    // What a killed copy leaves behind: a lock naming a process that no longer runs.
    QFile f(lock);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("999999\nPIM\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    f.close();
    SingleInstance next(dir.path());
    EXPECT_TRUE(next.isFirst());
}

class SecondCopyTest : public LinkFixture {};

TEST_F(SecondCopyTest, StartUpEndsAtOnceWhileAnotherCopyRuns)
{
    SingleInstance running(box.programDir());
    ASSERT_TRUE(running.isFirst());
    std::vector<int> ended;
    appexit::setHook([&](int code) { ended.push_back(code); });
    taskbar::show();

    frmMDI* frame = forms::get<frmMDI>();
    EXPECT_EQ(ended, std::vector<int>{0});
    EXPECT_FALSE(taskbar::isHidden());
    EXPECT_TRUE(unit.log().empty());
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(frame->windowTitle(), "DOV Irederev");
    EXPECT_TRUE(QDir(box.programDir()).entryList(QDir::Files).isEmpty());

    forms::unload<frmMDI>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    appexit::setHook(nullptr);
    // The running copy keeps its lock.
    EXPECT_FALSE(SingleInstance(box.programDir()).isFirst());
}

TEST(SignalCloser, TermAndIntReachTheEventLoopAsCalls)
{
    std::vector<int> got;
    SignalCloser* closer = SignalCloser::install([&](int sig) { got.push_back(sig); });
    ASSERT_NE(closer, nullptr);
    ::raise(SIGTERM);
    ::raise(SIGINT);
    EXPECT_TRUE(got.empty());  // nothing runs inside the handler
    QElapsedTimer t;
    t.start();
    while (got.size() < 2 && t.elapsed() < 30000)  // only a lost signal waits that long
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(got, (std::vector<int>{SIGTERM, SIGINT}));
    delete closer;
}

// The real program: a second start ends at once with the first left running; SIGTERM then
// closes the first as its close box would, saving KTRN.CFG.
TEST(ProgramProcess, SecondStartEndsAtOnceAndTermClosesTheFirst)
{
    const QString pim = QStringLiteral(PIM_BINARY_DIR) + "/src/app/PIM";
    ASSERT_TRUE(QFile::exists(pim)) << pim.toStdString();
    QTemporaryDir dir;
    // A port that does not exist: every exchange fails at once instead of waiting on a device.
    textfile::writeLines(dir.filePath("PIM.ini"), {"[Ports]", "COM2=/nonexistent/pim-port"});
    // A good configuration: the first copy stops in the port-failure message, before it reads it.
    const QByteArray goodConfig = testsupport::readAll(QStringLiteral(PIM_TESTS_DIR "/core/data") + "/ktrn_wcdma.cfg");
    ASSERT_FALSE(goodConfig.isEmpty());
    testsupport::writeAll(dir.filePath("KTRN.CFG"), goodConfig);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", dir.path());
    const QStringList args{"--program-dir", dir.path()};

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(pim, args);
    ASSERT_TRUE(first.waitForStarted(30000));
    // The first copy holds the lock once it is up (it then waits in its first message). The
    // test only reads the lock file: taking the lock itself would make the copy a second one.
    const QString lock = SingleInstance::lockPathFor(dir.path());
    auto holder = [&lock] {
        QFile f(lock);
        return f.open(QIODevice::ReadOnly) ? f.readLine().trimmed().toLongLong() : 0;
    };
    QElapsedTimer t;
    t.start();
    while (holder() != first.processId() && t.elapsed() < 20000)
        QThread::msleep(50);
    ASSERT_EQ(holder(), first.processId());

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(pim, args);
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(testsupport::readAll(dir.filePath("KTRN.CFG")), goodConfig);

    // SIGTERM closes the first copy as closing the window does. It had not read KTRN.CFG yet,
    // so it must not overwrite the file with start values.
    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(30000));  // its close ends in 15 s of its own time
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(testsupport::readAll(dir.filePath("KTRN.CFG")), goodConfig);
}
