// The real program's command line with no display at all: --help prints the usage and ends
// with 0, a wrong option or argument ends with 2 and one line naming it; nothing starts, so the
// program folder is never made.
#include "core/ui/ProgramRun.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The defaults stand for a failed run: a program that never starts or does not end in time comes
// back as -1 with CrashExit, so both tests' checks of the exit status fail.
struct Outcome {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out, err;
};

// PIM with `args`, no display, no platform chosen, a scratch home.
Outcome runProgram(const QStringList& args, const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A display or program folder inherited from the caller's session would change the result: the
    // folder named in the usage depends on PIM_PROGRAM_DIR.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "PIM_PROGRAM_DIR"})
        env.remove(name);
    env.insert("HOME", home);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(kPim, args);
    Outcome r;
    // False means a timeout or a failed start. After the kill, the second wait lets the process
    // end before p is destroyed.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(3000);
        return r;
    }
    r.status = p.exitStatus();
    r.exitCode = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

} // namespace

TEST(CommandLine, HelpPrintsTheUsageWithoutADisplay)
{
    ASSERT_TRUE(programsBuilt());
    QTemporaryDir home;
    // Only a path: nothing creates it here, so its absence after the runs shows that naming a
    // folder together with --help does not make it.
    const QString folder = home.filePath("elsewhere");
    const struct {
        QStringList args;
        QString folder;  // the program folder the usage names
    } cases[] = {
        {{"--help"}, home.filePath(".local/share/PIM")},
        {{"-h"}, home.filePath(".local/share/PIM")},
        {{"--program-dir", folder, "--help"}, folder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome r = runProgram(c.args, home.path());
        EXPECT_EQ(r.status, QProcess::NormalExit);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith("usage: PIM [--program-dir DIR]\n")) << r.out.toStdString();
        for (const QString& part : {QString("--program-dir DIR"), QString("$PIM_PROGRAM_DIR"),
                                    QString("(this start: %1)").arg(c.folder), QString("-h, --help"),
                                    QString("key COMn of section [Ports] in PIM.ini"),
                                    QString("key Port of section [Remote] in PIM.ini")})
            EXPECT_TRUE(r.out.contains(part)) << part.toStdString() << "\n" << r.out.toStdString();
        EXPECT_EQ(r.err.toStdString(), "");
    }
    EXPECT_FALSE(QDir(folder).exists());
    EXPECT_FALSE(QDir(home.filePath(".local/share/PIM")).exists());
}

TEST(CommandLine, AWrongOptionEndsWithOneLineNamingIt)
{
    ASSERT_TRUE(programsBuilt());
    QTemporaryDir home;
    // The second case has a valid option first, so its value must be consumed before -x is judged.
    // An empty value after the equals sign counts as a missing one.
    const struct {
        QStringList args;
        QString what;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--program-dir", home.path(), "-x"}, "unknown option '-x'"},
        {{"--program-dir"}, "option '--program-dir' needs a folder"},
        {{"--program-dir="}, "option '--program-dir' needs a folder"},
        {{"-platform"}, "option '-platform' needs a value"},
        {{"stray"}, "unexpected argument 'stray'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome r = runProgram(c.args, home.path());
        EXPECT_EQ(r.status, QProcess::NormalExit);
        EXPECT_EQ(r.exitCode, 2);
        // The whole of stderr is compared, so a second line, such as a warning from a library,
        // fails the test too.
        EXPECT_EQ(r.err.toStdString(),
                  ("PIM: " + c.what + " (PIM --help lists the options)\n").toStdString());
        EXPECT_EQ(r.out.toStdString(), "");
    }
    // Hidden is needed because the default program folder lies under .local, which a plain listing
    // leaves out.
    const QDir::Filters all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden;
    EXPECT_TRUE(QDir(home.path()).entryList(all).isEmpty()) << "the program made files";
}
