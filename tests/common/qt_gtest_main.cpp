// gtest main for every test program: one QApplication (offscreen under ctest) for the run.
#include <QApplication>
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
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
