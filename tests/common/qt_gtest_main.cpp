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
#include <gtest/gtest.h>

namespace {
// The offscreen platform warns about window operations it cannot do; that is noise in test logs.
void quietHandler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    if (msg.contains("This plugin does not support"))
        return;
    qt_message_output(type, ctx, msg);
}
} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietHandler);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
