// Screen capture: the fixed rectangles, capture file names, local JPEG captures through the
// save dialog and remote BMP/PNG captures sent to the client.
#include "core/ui/FrameFixture.h"
#include "core/ui/Capture.h"
#include "core/util/FrameLayout.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>

using framelayout::CaptureArea;

// Both layouts are checked in twips and in pixels, at 15 twips to a pixel: 15360 / 15 = 1024 and
// 9000 / 15 = 600. In the wide layout the left edge is -100 / 15 = -6.67 and must come out as -7,
// so the conversion may not simply cut the fraction off.
TEST(FrameLayout, GeometryAndCaptureRectanglesOfBothLayouts)
{
    EXPECT_EQ(framelayout::frameTwips(false), QRect(0, 0, 15360, 9000));
    EXPECT_EQ(framelayout::frameTwips(true), QRect(-100, 0, 15560, 9000));
    EXPECT_EQ(framelayout::framePixels(false), QRect(0, 0, 1024, 600));
    EXPECT_EQ(framelayout::framePixels(true), QRect(-7, 0, 1037, 600));

    // One expected capture rectangle in pixels for an area and a layout.
    struct Case {
        CaptureArea area;
        bool wide;
        QRect rect;
    };
    const Case cases[] = {
        {CaptureArea::Screen, false, {0, 0, 1024, 600}},
        {CaptureArea::Screen, true, {7, 0, 1023, 590}},
        {CaptureArea::Graph, false, {200, 196, 884, 400}},
        {CaptureArea::Graph, true, {206, 196, 884, 410}},
        {CaptureArea::Vswr, false, {17, 91, 897, 409}},
        {CaptureArea::Vswr, true, {14, 92, 897, 409}},
    };
    for (const Case& c : cases) {
        const QRect frame = framelayout::frameTwips(c.wide);
        // The frame's size goes in as twips while the expected rectangle is in pixels, so
        // captureRect has to convert.
        EXPECT_EQ(framelayout::captureRect(c.area, c.wide, frame.width(), frame.height()), c.rect)
            << int(c.area) << " wide " << c.wide;
    }
    // The window manager draws the border outside the window here: the plain layout always.
    EXPECT_FALSE(framelayout::wideLayout("Documents"));
    EXPECT_FALSE(framelayout::wideLayout("My Documents"));
}

TEST(CaptureNames, DefaultNameAndChosenNames)
{
    // Title, date and time are joined by underscores, with single digits padded: 9:05:07 becomes
    // 09.05.07. The title's spaces stay here; they go when jpegPathFor handles the chosen name.
    EXPECT_EQ(capture::defaultName("Nonamed Nonamed Nonamed",
                                   QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7))),
              "Nonamed Nonamed Nonamed_2026-03-04_09.05.07");
    EXPECT_EQ(capture::defaultName("A B C", QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58))),
              "A B C_2026-12-31_23.59.58");

    // Spaces are removed from the file name only, so "my folder" keeps its space while "a b"
    // becomes "ab". An ending other than .jpg or .JPG counts as part of the name and gets .jpg
    // added, and backslashes come out as slashes.
    const std::pair<QString, QString> chosen[] = {
        {"/home/u/Zelvo_Log/My Site 1", "/home/u/Zelvo_Log/MySite1.jpg"},
        {"/home/u/my folder/a b", "/home/u/my folder/ab.jpg"},
        {"/tmp/shot.jpg", "/tmp/shot.jpg"},   // already a JPEG name: no second ".jpg"
        {"/tmp/shot.JPG", "/tmp/shot.JPG"},
        {"/tmp/shot.jpeg", "/tmp/shot.jpeg.jpg"},
        {"/tmp/shot.bmp", "/tmp/shot.bmp.jpg"},
        {"C:\\Users\\x\\cap ture", "C:/Users/x/capture.jpg"},
    };
    for (const auto& [in, out] : chosen)
        EXPECT_EQ(capture::jpegPathFor(in), out) << in.toStdString();

    EXPECT_EQ(capture::bmpPathFor("/p/temp"), "/p/temp.bmp");
    EXPECT_EQ(capture::bmpPathFor("/p/temp.bmp"), "/p/temp.bmp");
    EXPECT_EQ(capture::bmpPathFor("/p/temp.BMP"), "/p/temp.BMP");
    // Only the all-lower and all-upper endings are recognised; a mixed-case one gets a second
    // ending.
    EXPECT_EQ(capture::bmpPathFor("/p/temp.Bmp"), "/p/temp.Bmp.bmp");
}

// Shows the frame at its fixed size, so captured images have known dimensions. A test queues the
// dialog's answer first and then calls capture().
class CaptureTest : public FrameFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it creates the frame used below.
        FrameFixture::SetUp();
        frame->Form_Resize();  // to the start-up place and size
        frame->show();
        // The default file name offered by the save dialog starts with this title.
        G.Site_Title = "Nonamed Nonamed Nonamed";
        G.Doc_Folder = "Documents";
    }

    // The folder in which the save dialog starts and where these tests let their files go.
    QString zelvo() const { return box.documentsDir() + "/Zelvo_Log"; }

    // Enables the capture timer and lets it fire.
    void capture()
    {
        frame->Timer_capture->setEnabled(true);
        // 600 ms is past the timer's 500 ms interval, but too short for a second firing.
        clk::advance(600);
    }
};

TEST_F(CaptureTest, LocalCaptureIsAJpegOfTheWholeFrameUnderTheChosenName)
{
    // The answer has to be queued before the timer fires, since the dialog is opened from within
    // the capture.
    box.responder.queue(zelvo() + "/Site A 1");
    capture();

    ASSERT_EQ(box.responder.seen.size(), 1);
    const dialogs::Request& r = box.responder.seen[0];
    EXPECT_EQ(r.kind, dialogs::Kind::SaveFile);
    // The time comes from the virtual clock, so the name is the same on each run.
    EXPECT_EQ(r.fileName, "Nonamed Nonamed Nonamed_2026-03-14_10.00.00");
    EXPECT_EQ(r.startDir, zelvo());
    EXPECT_EQ(r.filter, "JPEG File (*.jpg)");

    const QString file = zelvo() + "/SiteA1.jpg";
    QImage image(file, "JPG");
    ASSERT_FALSE(image.isNull()) << file.toStdString();
    EXPECT_EQ(image.size(), QSize(1024, 600));
    EXPECT_TRUE(QFile::exists(box.documentsDir() + "/Zelvo_Log"));
    // The exact list also shows that no file under the default name or with the spaces kept was
    // left beside it.
    EXPECT_EQ(QDir(zelvo()).entryList(QDir::Files), QStringList{"SiteA1.jpg"});
    // The capture switches its own timer off; otherwise one trigger would go on opening dialogs
    // every 500 ms.
    EXPECT_FALSE(frame->Timer_capture->Enabled());
}

TEST_F(CaptureTest, FixedRectanglesOfThePrintFormAndTheVswrReport)
{
    // The three capture functions take no window argument, so the frame has to be set here first.
    G.Main_hWnd = frame.get();
    EXPECT_EQ(Capture_Screen().size(), QSize(1024, 600));
    // The image keeps the rectangle's full width although 200 + 884 = 1084 reaches past the
    // 1024-pixel frame.
    EXPECT_EQ(Capture_Graph().size(), QSize(884, 400));
    EXPECT_EQ(Capture_VSWR().size(), QSize(897, 409));
    // The rectangle is the window's own: a marked pixel lands where the rectangle puts it.
    const QImage whole = Capture_Window(frame.get(), 0, 0, 0, 1024, 600);
    const QImage graph = Capture_Graph();
    // The graph rectangle starts at (200, 196), so its pixel (10, 10) is the frame's pixel (210,
    // 206).
    EXPECT_EQ(graph.pixel(10, 10), whole.pixel(210, 206));
}

TEST_F(CaptureTest, ChosenJpegNameIsKeptAndCancelWritesNothing)
{
    box.responder.queue(zelvo() + "/report.jpg");
    capture();
    EXPECT_EQ(QDir(zelvo()).entryList(QDir::Files), QStringList{"report.jpg"});

    box.responder.queue("");  // cancelled
    capture();
    // The list is unchanged from the first capture: cancelling neither writes under the default
    // name nor removes the earlier file.
    EXPECT_EQ(QDir(zelvo()).entryList(QDir::Files), QStringList{"report.jpg"});
    EXPECT_FALSE(frame->Timer_capture->Enabled());
}

// The second trigger restarts the countdown. At 600 ms only 300 ms have passed since it, so
// nothing is captured yet; the capture comes at 800 ms. A timer that ignored the second trigger
// would already have fired at 500 ms.
TEST_F(CaptureTest, TwoTriggersWithinHalfASecondGiveOneCapture)
{
    frame->Timer_capture->setEnabled(true);
    clk::advance(300);
    frame->Timer_capture->setEnabled(true);
    clk::advance(300);
    EXPECT_EQ(box.responder.seen.size(), 0);
    // This runs to 1600 ms, long enough for a timer left running to fire again at 1300 ms.
    clk::advance(1000);
    EXPECT_EQ(box.responder.seen.size(), 1);
}

TEST_F(CaptureTest, MenuStartsTheCaptureOutsideTheAnalyzerScreenAndTheFormOnIt)
{
    int printForms = 0;
    // The hook is replaced by a counter, so the menu's choice is seen without opening the form.
    hooks().showPrintForm = [&] { ++printForms; };
    G.Analyzer_On = 1;
    frame->mnuprint_Click();
    EXPECT_EQ(printForms, 1);
    EXPECT_FALSE(frame->Timer_capture->Enabled());
    EXPECT_TRUE(QDir(box.documentsDir() + "/PIM/Screen Capture").exists());

    G.Analyzer_On = 0;
    frame->mnuprint_Click();
    EXPECT_EQ(printForms, 1);
    // The clock is not advanced, so the timer is still waiting and no dialog has opened.
    EXPECT_TRUE(frame->Timer_capture->Enabled());
}

// Adds a real TCP connection over the loopback address: the program writes to serverSide and the
// test reads from client.
class RemoteCaptureTest : public CaptureTest {
protected:
    void SetUp() override
    {
        CaptureTest::SetUp();
        // Port 0 lets the system pick a free port, which the client then asks the server for.
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        client.connectToHost(QHostAddress::LocalHost, server.serverPort());
        ASSERT_TRUE(client.waitForConnected(30000));
        ASSERT_TRUE(server.waitForNewConnection(30000));
        // The server owns this socket as its parent, so the test does not delete it.
        serverSide = server.nextPendingConnection();
        hooks().remoteClient = [this] { return serverSide; };
        G.Remote_Mode = 1;
        // The path has no ending; the capture adds .bmp or .png itself.
        G.Remote_Capture_Path = paths::inProgramDir("temp");
    }

    // What the client received: the 8-digit hex length and the bytes after it. With `expected`
    // false nothing should come: then a short quiet ends the wait.
    std::pair<QByteArray, QByteArray> receive(bool expected = true)
    {
        // Both ends live in this thread and waiting on the client does not drive the sender, so
        // the sender's buffer is emptied first.
        serverSide->flush();
        while (serverSide->bytesToWrite() > 0 && serverSide->waitForBytesWritten(30000)) {
        }
        // Everything the 8-digit length announces (a pause of the sender is no end).
        QByteArray all = client.readAll();
        // With the length 0000012C, which is 300, the answer is complete at 308 bytes. If the
        // first 8 bytes are not hexadecimal, as in "Send Err", no length is known and 8 bytes are
        // enough to stop waiting.
        auto complete = [&all] {
            bool ok = false;
            const qsizetype n = all.left(8).toLongLong(&ok, 16);
            return all.size() >= 8 && (!ok || all.size() >= 8 + n);
        };
        while (!complete() && client.waitForReadyRead(expected ? 30000 : 300))
            all += client.readAll();
        // Picks up what has arrived since, such as the end of an answer without a length.
        all += client.readAll();
        return {all.left(8), all.mid(8)};
    }

    QTcpServer server;
    QTcpSocket client;
    QTcpSocket* serverSide = nullptr;
};

TEST_F(RemoteCaptureTest, BmpIsSentWithItsLengthAndDeleted)
{
    frame->Capture_Send_Mode = CaptureKind::SendBmp;
    capture();
    const auto [length, bytes] = receive();
    // The length is upper-case hexadecimal, padded with zeros to 8 digits, and counts only the
    // bytes after itself: 300 bytes give 0000012C.
    EXPECT_EQ(length, QByteArray::number(bytes.size(), 16).toUpper().rightJustified(8, '0'));
    ASSERT_TRUE(bytes.startsWith("BM"));
    const QImage image = QImage::fromData(bytes, "BMP");
    EXPECT_EQ(image.size(), QSize(1024, 600));
    EXPECT_FALSE(QFile::exists(box.file("temp.bmp")));
    EXPECT_TRUE(box.responder.seen.isEmpty());  // no save dialog in remote mode
}

TEST_F(RemoteCaptureTest, PngIsConvertedInProcessSentAndBothFilesDeleted)
{
    frame->Capture_Send_Mode = CaptureKind::SendPng;
    capture();
    const auto [length, bytes] = receive();
    EXPECT_EQ(length.toInt(nullptr, 16), bytes.size());
    // The 8-byte PNG signature, which shows that the data was really converted and not sent as
    // BMP.
    ASSERT_TRUE(bytes.startsWith("\x89PNG\r\n\x1a\n"));
    EXPECT_EQ(QImage::fromData(bytes, "PNG").size(), QSize(1024, 600));
    EXPECT_FALSE(QFile::exists(box.file("temp.bmp")));
    EXPECT_FALSE(QFile::exists(box.file("temp.png")));
}

TEST_F(RemoteCaptureTest, SaveOnlyKeepsTheFileAtTheClientsPath)
{
    frame->Capture_Send_Mode = CaptureKind::SaveOnly;
    G.Remote_Capture_Path = box.driveC() + "/shots/pic";
    // The test makes the folder before the capture writes into it.
    QDir().mkpath(box.driveC() + "/shots");
    capture();
    const QImage image(box.driveC() + "/shots/pic.bmp", "BMP");
    EXPECT_EQ(image.size(), QSize(1024, 600));
    // The part after the first 8 bytes is enough to check: even "Send Error" would leave "or" and
    // the line end here.
    EXPECT_TRUE(receive(false).second.isEmpty());

    G.Remote_Capture_Path = box.driveC() + "/shots/upper.BMP";
    capture();
    EXPECT_TRUE(QFile::exists(box.driveC() + "/shots/upper.BMP"));
    EXPECT_FALSE(QFile::exists(box.driveC() + "/shots/upper.BMP.bmp"));
}

TEST_F(RemoteCaptureTest, MissingFileAnswersSendError)
{
    frame->SendData(box.file("nothing.bmp"), serverSide);
    const auto [head, rest] = receive();
    // The error text carries no length in front, so receive() has split it after "Send Err" and
    // the two parts are joined again.
    EXPECT_EQ(head + rest, QByteArray("Send Error\r\n"));
}
