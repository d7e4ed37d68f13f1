// gtest main for every test program: one application object for the run. Tests of the
// widget-free layers get a QCoreApplication (PIM_TEST_CORE_APP), the others a QApplication
// (offscreen under ctest).
#ifdef PIM_TEST_CORE_APP
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#else
#include <QApplication>
using TestApplication = QApplication;
#endif
#include "platform/QtMessages.h"

#include <gtest/gtest.h>

namespace {
QtMessageHandler g_programs = nullptr;  // the programs' handler (platform/QtMessages)

// The offscreen platform warns about window operations it cannot do; that is noise in test logs.
// The rest goes the programs' way (Qt's note of a missing XDG_RUNTIME_DIR left out).
void quietHandler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    if (msg.contains("This plugin does not support"))
        return;
    g_programs(type, ctx, msg);
}
} // namespace

int main(int argc, char** argv)
{
    qtmessages::install();
    g_programs = qInstallMessageHandler(quietHandler);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
