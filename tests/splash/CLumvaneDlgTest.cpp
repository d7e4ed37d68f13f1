// The splash window on the virtual clock: its texts, progress bar, end, keys and look.
#include "platform/Clock.h"
#include "splash/CLumvaneApp.h"
#include "splash/CLumvaneDlg.h"
#include "splash/LumvaneArt.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class SplashTest : public ::testing::Test {
protected:
    void SetUp() override { clk::setVirtual(QDateTime(QDate(2026, 3, 14), QTime(8, 0, 0))); }
    void TearDown() override { clk::setReal(); }
};

struct Change {
    qint64 ms;
    QString text;
    bool operator==(const Change&) const = default;
};

// Steps through thirteen seconds in 100 ms and records every change of the status line, the bar
// at each step and when the window ended.
TEST_F(SplashTest, TextsBarAndEndFollowTheTimeline)
{
    CLumvaneDlg dlg;
    std::vector<std::pair<qint64, int>> finished;
    QObject::connect(&dlg, &QDialog::finished,
                     [&](int r) { finished.emplace_back(clk::elapsedMs(), r); });
    dlg.show();

    EXPECT_EQ(dlg.statusLine()->text(), QString());
    EXPECT_EQ(dlg.progressBar()->value(), 0);

    std::vector<Change> changes;
    QString last;
    for (qint64 t = 100; t <= 13000; t += 100) {
        clk::advance(100);
        const QString text = dlg.statusLine()->text();
        if (text != last)
            changes.push_back({t, text});
        last = text;
        if (t < 11000) {
            ASSERT_TRUE(dlg.isVisible()) << "closed early at " << t << " ms";
            ASSERT_EQ(dlg.progressBar()->value(), std::min<qint64>(t / 100, 100)) << "at " << t << " ms";
        }
    }
    const std::vector<Change> expected = {
        {1000, " Check Connection........"},
        {3000, " Initializing Equipment....."},
        {7000, " Loading Operation Software....."},
    };
    EXPECT_EQ(changes, expected);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].first, 11000);
    EXPECT_EQ(finished[0].second, QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.progressBar()->value(), 100);
}

// The program itself: InitInstance shows the window modally and returns (false, so no further
// message loop runs) when it ends at eleven seconds, not before.
TEST_F(SplashTest, ProgramEndsAfterElevenSeconds)
{
    CLumvaneApp app;
    bool shownAt10999 = false;
    QString textAt10999;
    QTimer::singleShot(0, [&] {
        CLumvaneDlg* dlg = app.mainWindow();
        ASSERT_NE(dlg, nullptr);
        clk::advance(10999);
        shownAt10999 = dlg->isVisible() && app.mainWindow() == dlg;
        textAt10999 = dlg->statusLine()->text();
        clk::advance(1);
    });
    // Should the window never end, this ends the test instead of hanging it.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (app.mainWindow())
            app.mainWindow()->done(-1);
    });
    guard.start(5000);

    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(shownAt10999);
    EXPECT_EQ(textAt10999, " Loading Operation Software.....");
    EXPECT_EQ(clk::elapsedMs(), 11000);
    EXPECT_EQ(app.mainWindow(), nullptr);
    EXPECT_TRUE(guard.isActive()) << "the window did not end by itself";
}

// Escape and a close request leave the window open; Enter ends it at once with OK.
TEST_F(SplashTest, OnlyEnterEndsTheWindowEarly)
{
    struct Case {
        const char* name;
        std::function<void(CLumvaneDlg&)> act;
        bool endsEarly;
    };
    const Case cases[] = {
        {"Escape", [](CLumvaneDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
        {"close request", [](CLumvaneDlg& d) { d.close(); }, false},
        {"Return", [](CLumvaneDlg& d) { QTest::keyClick(&d, Qt::Key_Return); }, true},
        {"keypad Enter", [](CLumvaneDlg& d) { QTest::keyClick(&d, Qt::Key_Enter, Qt::KeypadModifier); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLumvaneDlg dlg;
        int result = -2;
        QObject::connect(&dlg, &QDialog::finished, [&](int r) { result = r; });
        dlg.show();
        clk::advance(2000);
        c.act(dlg);
        EXPECT_EQ(dlg.isVisible(), !c.endsEarly);
        EXPECT_EQ(result, c.endsEarly ? int(QDialog::Accepted) : -2);
    }
}

// Window, controls and the picture: a white, black-framed 1024 x 600 window at the top-left,
// topmost without caption, the logo, the heavy status line and the bar where they belong.
// Saves the picture as lumvane.png in the temporary folder for a look.
TEST_F(SplashTest, WindowLooksAsDesigned)
{
    CLumvaneDlg dlg;
    dlg.show();
    const Qt::WindowFlags flags = dlg.windowFlags();
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window);  // a window of its own with a taskbar button
    EXPECT_EQ(dlg.windowTitle(), QString());
    EXPECT_EQ(dlg.geometry(), QRect(0, 0, 1024, 600));
    EXPECT_EQ(dlg.logo()->geometry(), QRect(100, 70, 824, 162));
    EXPECT_EQ(dlg.statusLine()->geometry(), QRect(12, 370, 1000, 31));
    EXPECT_EQ(dlg.progressBar()->geometry(), QRect(100, 520, 824, 30));
    EXPECT_EQ(dlg.progressBar()->minimum(), 0);
    EXPECT_EQ(dlg.progressBar()->maximum(), 100);
    EXPECT_EQ(dlg.statusLine()->font().weight(), QFont::Black);
    EXPECT_LE(QFontMetrics(dlg.statusLine()->font()).height(), 30);
    EXPECT_GE(QFontMetrics(dlg.statusLine()->font()).height(), 26);

    const QImage logo = LumvaneArt::logoImage();
    EXPECT_EQ(logo.size(), QSize(824, 162));
    EXPECT_EQ(logo.depth(), 24);
    EXPECT_EQ(dlg.windowIcon().availableSizes().size(), 7u);

    clk::advance(5000);
    const QImage shot = dlg.grab().toImage();
    shot.save(QDir::temp().filePath("lumvane.png"));
    ASSERT_EQ(shot.size(), QSize(1024, 600));
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(1023, 599), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(512, 0), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(50, 300), QColor(Qt::white));

    auto darkPixels = [&](const QRect& r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += qGray(shot.pixel(x, y)) < 96;
        return n;
    };
    EXPECT_GT(darkPixels(QRect(100, 70, 824, 162)), 2000) << "no logo";
    EXPECT_GT(darkPixels(QRect(12, 370, 1000, 31)), 300) << "no status text";
    EXPECT_EQ(darkPixels(QRect(12, 300, 1000, 60)), 0) << "something between logo and status line";
    // The bar at half: its left half filled, its right half not.
    const QColor filled = shot.pixelColor(100 + 824 / 4, 535);
    const QColor empty = shot.pixelColor(100 + 824 * 3 / 4, 535);
    EXPECT_NE(filled, empty);
}

} // namespace
