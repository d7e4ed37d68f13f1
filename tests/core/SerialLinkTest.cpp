// The framed exchange against the simulated RF unit on an in-memory port: frames byte for byte,
// retries, the time-out path, failure flags and messages, the link image, the activity
// indicators and the data-received reader.
#include "LinkFixture.h"

#include "common/AwaitedRun.h"
#include "core/state/RunOwner.h"
#include "platform/Clock.h"

using Bytes = std::vector<uint8_t>;

namespace {

// LEN counts the bytes after itself, checksum and terminator included: 00 0C 00 01 0D 80 makes 06.
// The checksum adds the bytes between LEN and itself, 00 + 0C + 00 + 01 = 0D; AA and LEN stay out
// of the sum.
const Bytes kAlcOnFrame = {0xAA, 0x06, 0x00, 0x0C, 0x00, 0x01, 0x0D, 0x80};
// The reply carries no data byte, so LEN drops to 05 and the checksum to 0C.
const Bytes kAlcReply = {0xAA, 0x05, 0x00, 0x0C, 0x00, 0x0C, 0x80};

void sendAlcOn()
{
    // The buffers count from 1: index 1 holds AA, 2 holds LEN, and the first data byte is at 6. It
    // has to be in place before the call, which builds the frame around it.
    G.Tx_Data[6] = 1;
    Send_Command(6, 0, 0x0C, 0);
}

} // namespace

using SerialLink = LinkFixture;

TEST_F(SerialLink, HealthyExchangeWritesTheFrameAndKeepsTheReply)
{
    std::vector<int> images;
    // Recorded with the same codes as G.Link_Image (2 works, 1 failed), so the hook and the flag
    // can be compared. The list must hold one entry: a single exchange reports the link once.
    hooks().linkStateChanged = [&](bool works) { images.push_back(works ? 2 : 1); };
    sendAlcOn();
    EXPECT_EQ(received(), std::vector<Bytes>{kAlcOnFrame});
    EXPECT_EQ(rx(7), kAlcReply);
    EXPECT_EQ(G.Reply_Ok, 1);
    EXPECT_EQ(G.Comm_Fail, 0);
    EXPECT_EQ(G.Cmd_Hex, "0C");
    EXPECT_EQ(G.Link_Image, 2);
    EXPECT_EQ(images, std::vector<int>{2});
    EXPECT_TRUE(messages().isEmpty());

    // No data bytes (a measure command with no frequency): seven bytes go out.
    freshCase();
    // The first argument is the LEN that goes out: 5 leaves no room for a data byte, 6 leaves room
    // for one.
    Send_Command(5, 0, 0x09, 0);
    EXPECT_EQ(received(), (std::vector<Bytes>{{0xAA, 0x05, 0x00, 0x09, 0x00, 0x09, 0x80}}));
    EXPECT_EQ(G.Rx_Buf[2], 12);
    EXPECT_EQ(G.Reply_Ok, 1);

    // Sums whose low byte is 0xFF (07 + F8 + 00 out, 00 + 07 + F8 back): checksum 00 both ways.
    freshCase();
    G.Tx_Data[6] = 0;
    Send_Command(6, 0, 0x07, 0xF8);
    EXPECT_EQ(received(), (std::vector<Bytes>{{0xAA, 0x06, 0x00, 0x07, 0xF8, 0x00, 0x00, 0x80}}));
    EXPECT_EQ(rx(7), (Bytes{0xAA, 0x05, 0x00, 0x07, 0xF8, 0x00, 0x80}));
    EXPECT_EQ(G.Reply_Ok, 1);
    EXPECT_EQ(G.Comm_Fail, 0);
    EXPECT_TRUE(messages().isEmpty());
}

// A resend adds to one count, whatever the reason for it. A frame error on the fourth frame ends
// the exchange, while a bad header there still earns a fifth. With bad-header:3 and status4:1,
// three headers use up the resends and the first status 4 is already final.
TEST_F(SerialLink, RetriesAndFailuresFollowTheRetryRule)
{
    struct Case {
        std::vector<const char*> faults;
        // Frames expected on the wire, the first send included, so 4 means three resends.
        int writes;
        const char* reason;  // the one message, or nullptr for none
        // Reply_Ok 1 with Comm_Fail 1 means that a whole reply was read but turned down. Reply_Ok
        // alone therefore does not say that a command succeeded.
        short commFail, replyOk, image;
    };
    const Case cases[] = {
        // Bad headers: up to five frames, then the time-out path.
        {{"bad-header:5"}, 5, "Response timeout", 1, 0, 1},
        {{"bad-header:4"}, 5, nullptr, 0, 1, 2},
        // Frame errors: up to four frames, then one message; the reply counts as read.
        {{"bad-checksum:4"}, 4, "Checksum error", 1, 1, 1},
        {{"bad-checksum:3"}, 4, nullptr, 0, 1, 2},
        {{"bad-terminator:4"}, 4, "Lost or incomplete data packet", 1, 1, 1},
        {{"status3:4"}, 4, "Invalid command", 1, 1, 1},
        {{"status4:4"}, 4, "Invalid data length", 1, 1, 1},
        {{"status5:4"}, 4, "Invalid or missing header", 1, 1, 1},
        // Headers and frame errors share one count.
        {{"bad-header:2", "bad-checksum:2"}, 4, "Checksum error", 1, 1, 1},
        {{"bad-header:3", "status4:1"}, 4, "Invalid data length", 1, 1, 1},
        // No resend after a time-out, a LEN that does not fit, a short reply.
        {{"silence"}, 1, "Response timeout", 1, 0, 1},
        {{"long-len"}, 1, "Response timeout", 1, 0, 1},
        {{"truncated"}, 1, "Response timeout", 1, 0, 1},
        {{"delay=2600"}, 1, "Response timeout", 1, 0, 1},
        {{"delay=2400"}, 1, nullptr, 0, 1, 2},
    };
    for (const Case& c : cases) {
        freshCase();
        std::string name;
        for (const char* f : c.faults) {
            // The order of injection matters: the unit plays the faults one after another, so
            // bad-header:2 followed by bad-checksum:2 spoils replies 1 and 2, then 3 and 4.
            unit.injectFault(*SimFault::parse(f));
            name += std::string(f) + " ";
        }
        SCOPED_TRACE(name);
        sendAlcOn();
        EXPECT_EQ(port.writes(), c.writes);
        EXPECT_EQ(unit.countOf(0x0C), c.writes);
        // A resend must repeat the first frame byte for byte; a Tx_Data changed between tries
        // would show here.
        for (const auto& frame : received())
            EXPECT_EQ(frame, kAlcOnFrame);
        // However many frames went out, the user sees one message at most, and none when a resend
        // succeeded.
        const QStringList expected = c.reason ? QStringList{rs232(c.reason, "0C")} : QStringList{};
        EXPECT_EQ(messages(), expected);
        for (const auto& r : box.responder.seen) {
            EXPECT_EQ(r.style, 48);
            EXPECT_EQ(r.title, "RS-232C Error");
        }
        EXPECT_EQ(G.Comm_Fail, c.commFail);
        EXPECT_EQ(G.Reply_Ok, c.replyOk);
        EXPECT_EQ(G.Link_Image, c.image);
    }
}

TEST_F(SerialLink, TimeoutWaitsTwoAndAHalfSecondsWithoutEvents)
{
    unit.injectFault(*SimFault::parse("silence"));
    int ticks = 0;
    // A 100 ms timer would tick about 25 times in the wait if events were let through. Zero ticks
    // shows that no timer handler can change the shared G fields while a reply is awaited.
    PTimer t;
    t.setInterval(100);
    t.onTimer = [&] { ++ticks; };
    const qint64 t0 = clk::elapsedMs();
    sendAlcOn();
    const qint64 waited = clk::elapsedMs() - t0;
    EXPECT_EQ(waited, 2501);  // the 2.5 s reply wait, then the port poll that finds nothing
    EXPECT_EQ(ticks, 0);  // no timer ran inside the wait
}

// Comm_Err_Shown is what keeps the second time-out quiet. It outlives the clearing of Comm_Fail,
// and the failure itself is still recorded the second time.
TEST_F(SerialLink, TimeoutMessageShowsOncePerRun)
{
    unit.injectFault(*SimFault::parse("silence:2"));
    sendAlcOn();
    EXPECT_EQ(G.Comm_Fail, 1);
    EXPECT_EQ(G.Comm_Err_Shown, 1);
    // Needed for the second exchange to go out at all: with Comm_Fail set, Send_Command writes
    // nothing.
    G.Comm_Fail = 0;  // as the connection check does
    // Put back to 2 so that the final check for 1 proves that the second, silent time-out set the
    // image itself.
    seriallink::setLinkImage(2);
    sendAlcOn();
    EXPECT_EQ(port.writes(), 2);
    EXPECT_EQ(messages(), QStringList{rs232("Response timeout", "0C")});
    EXPECT_EQ(G.Comm_Fail, 1);
    EXPECT_EQ(G.Link_Image, 1);
}

// On a failed link Send_Command returns without touching any result. A caller can then find
// Reply_Ok at 1 beside an old reply, so Comm_Fail has to be looked at as well.
TEST_F(SerialLink, FailedLinkWritesNothingAndKeepsTheReply)
{
    for (short replyOk : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "Reply_Ok " << replyOk);
        freshCase();
        G.Comm_Fail = 1;
        G.Reply_Ok = replyOk;
        // A pattern that differs from byte to byte (index 37 gives 259, stored as 3), so that even
        // a single overwritten byte is noticed.
        for (std::size_t i = 0; i < G.Rx_Buf.size(); ++i)
            G.Rx_Buf[i] = static_cast<uint8_t>(i * 7);
        const auto before = G.Rx_Buf;
        sendAlcOn();
        EXPECT_EQ(port.writes(), 0);
        EXPECT_EQ(G.Rx_Buf, before);
        EXPECT_EQ(G.Reply_Ok, replyOk);
        EXPECT_EQ(G.Comm_Fail, 1);
        EXPECT_TRUE(messages().isEmpty());
    }
}

// Status 3 normally costs four frames and a message. With the optional or probe mark set it is a
// valid answer: one frame, no message, Comm_Fail still 0. The exchange clears the mark, so it
// covers one command.
TEST_F(SerialLink, OptionalCommandAndProbeAnsweredWithStatus3SetTheirFlagsQuietly)
{
    unit.setOptionalCommands(false);
    ASSERT_TRUE(testsupport::runThrough(testsupport::valueIgnored(sent::soundLevel(5, 1))));
    EXPECT_EQ(port.writes(), 1);
    EXPECT_EQ(G.Cmd_Unsupported, 1);
    EXPECT_EQ(G.Cmd_Optional, 0);
    EXPECT_EQ(G.Reply_Ok, 1);
    EXPECT_EQ(G.Comm_Fail, 0);
    // The same command, now answered, must take Cmd_Unsupported back to 0: the flag follows the
    // latest answer and does not stick.
    unit.setOptionalCommands(true);
    ASSERT_TRUE(testsupport::runThrough(testsupport::valueIgnored(sent::soundLevel(5, 1))));
    EXPECT_EQ(port.writes(), 2);
    EXPECT_EQ(G.Cmd_Unsupported, 0);

    auto table = unit.correctionTable();
    // The refused case comes first and nothing is reset in between, so the second pass also shows
    // Cmd_Rejected returning from 1 to 0.
    for (bool present : {false, true}) {
        SCOPED_TRACE(present ? "table present" : "no table");
        table.present = present;
        unit.setCorrectionTable(table);
        port.clearWrites();
        // Set again on each pass because the exchange before it used the mark up.
        G.Cmd_Probe = 1;
        G.Tx_Data[6] = 0;
        Send_Command(6, 1, 0xC5, 0);
        EXPECT_EQ(port.writes(), 1);
        EXPECT_EQ(G.Cmd_Rejected, present ? 0 : 1);
        EXPECT_EQ(G.Cmd_Probe, 0);
        EXPECT_EQ(G.Comm_Fail, 0);
    }
    EXPECT_TRUE(messages().isEmpty());
}

// The time-out path calls the RF switch before it sets Comm_Fail. In the other order the switch's
// own command would be refused by the failed link and RF would stay on in the unit.
TEST_F(SerialLink, TimeoutWhileRfIsOnSwitchesRfOffBeforeCommFail)
{
    for (short remote : {0, 1}) {
        freshCase();
        SCOPED_TRACE(remote);
        G.Rf_On = 1;
        G.Remote_Mode = remote;
        int calls = 0;
        short commFailSeen = -1, replyOkSeen = -1;
        run::Switches s;
        // Stands in for the RF handler. It notes the flags as they are at the moment of the call,
        // then sends a command from inside the exchange that timed out.
        s.analyzer.work = [&](bool) {
            ++calls;
            commFailSeen = G.Comm_Fail;
            replyOkSeen = G.Reply_Ok;
            // The RF handler may still send: this exchange goes out.
            G.Tx_Data[6] = 0;
            Send_Command(6, 0, 0x02, 1);
        };
        run::owner().setSwitches(std::move(s));
        // One silent reply only: the nested 0x02 command must be answered, or it would time out as
        // well.
        unit.injectFault(*SimFault::parse("silence:1"));
        sendAlcOn();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(commFailSeen, 0);
        EXPECT_EQ(replyOkSeen, 0);
        EXPECT_EQ(unit.countOf(0x02), 1);
        EXPECT_EQ(G.Comm_Fail, 1);
        EXPECT_EQ(G.Comm_Err_Shown, 1);
        // In remote mode the text goes to Remote_Msg in place of a dialog.
        if (remote)
            EXPECT_EQ(G.Remote_Msg, rs232("Response timeout", "0C"));
        else
            EXPECT_EQ(messages(), QStringList{rs232("Response timeout", "0C")});
    }

    // RF off: the button is left alone.
    freshCase();
    int calls = 0;
    run::Switches s;
    s.analyzer.work = [&](bool) { ++calls; };
    run::owner().setSwitches(std::move(s));
    unit.injectFault(*SimFault::parse("silence:1"));
    sendAlcOn();
    EXPECT_EQ(calls, 0);
}

// The exchange's own results must survive whatever runs while its message is open. Nested commands
// are turned away before they touch Rx_Buf, Retry_Count or the wire.
TEST_F(SerialLink, NestedCommandWhileALinkMessageIsOpenSendsNothing)
{
    struct Case {
        const char* fault;
        const char* reason;
        // Resends made when the message appears: 3 for frame errors (four frames), 0 for silence,
        // which is not resent.
        short retryCount;
    };
    const Case cases[] = {
        {"bad-checksum:4", "Checksum error", 3},
        {"status3:4", "Invalid command", 3},
        {"silence:1", "Response timeout", 0},
    };
    for (const Case& c : cases) {
        freshCase();
        SCOPED_TRACE(c.fault);
        unit.injectFault(*SimFault::parse(c.fault));
        int nestedWrites = -1, nestedCalls = 0;
        box.responder.during = [&](const dialogs::Request&) {
            // A timer firing inside the dialog starts another exchange, and an optional one.
            ++nestedCalls;
            const auto rxBefore = G.Rx_Buf;
            const short retries = G.Retry_Count;
            const int writes = port.writes();
            G.Tx_Data[6] = 0;
            Send_Command(6, 0, 0x07, 0);
            EXPECT_TRUE(testsupport::runThrough(testsupport::valueIgnored(sent::soundLevel(5, 0))));
            nestedWrites = port.writes() - writes;
            EXPECT_EQ(G.Rx_Buf, rxBefore);
            EXPECT_EQ(G.Retry_Count, retries);
        };
        const auto rxBefore = G.Rx_Buf;
        // Set beforehand so that a refused optional command which wrongly cleared the flag would
        // be caught.
        G.Cmd_Unsupported = 1;  // learned from an earlier exchange
        sendAlcOn();
        box.responder.during = nullptr;
        // One call means that the refused commands opened no message of their own; that would have
        // run this handler again.
        EXPECT_EQ(nestedCalls, 1);
        EXPECT_EQ(nestedWrites, 0);
        EXPECT_EQ(unit.countOf(0x07), 0);
        EXPECT_EQ(unit.countOf(0x71), 0);
        // The refused sender's optional mark does not pass to the exchange under way or the next.
        EXPECT_EQ(G.Cmd_Optional, 0);
        EXPECT_EQ(G.Cmd_Unsupported, 1);
        EXPECT_EQ(messages(), QStringList{rs232(c.reason, "0C")});
        EXPECT_EQ(G.Retry_Count, c.retryCount);
        EXPECT_EQ(G.Comm_Fail, 1);
        // After silence nothing was read, so the buffer is unchanged. After a frame error it holds
        // the rejected reply, whose command byte is at index 4.
        if (std::string(c.fault) == "silence:1")
            EXPECT_EQ(G.Rx_Buf, rxBefore);
        else
            EXPECT_EQ(G.Rx_Buf[4], 0x0C);  // the outer reply, not the nested one
    }
    // Once the message is closed, commands go out again.
    G.Comm_Fail = 0;
    // The last case left the link failed, which by itself would hold the next command back.
    sendAlcOn();
    EXPECT_EQ(G.Reply_Ok, 1);
}

TEST_F(SerialLink, ClosedPortTakesTheTimeoutPath)
{
    port.close();
    const qint64 t0 = clk::elapsedMs();
    sendAlcOn();
    EXPECT_EQ(port.writes(), 0);
    EXPECT_EQ(messages(), QStringList{rs232("Response timeout", "0C")});
    EXPECT_EQ(G.Comm_Fail, 1);
    EXPECT_EQ(G.Link_Image, 1);
    EXPECT_EQ(clk::elapsedMs() - t0, 0);  // at once, no reply wait
}

// Flush_Rx tells whether the port is open: set to 1 first so the failed open must clear it, then
// raised again by the successful one. A second call is enough to recover.
TEST_F(SerialLink, SerialConnetionOpensThePortOrSaysWhichCouldNot)
{
    port.close();
    port.failOpen = true;
    G.Com_Port = 3;
    G.Flush_Rx = 1;
    Serial_Connetion();
    ASSERT_EQ(box.responder.seen.size(), 1);
    EXPECT_EQ(box.responder.seen[0].text,
              "The communication port(COM 3) of the computer was not opened.\r\n"
              "Change the communication port from the 'KTRN Configration File");
    EXPECT_EQ(box.responder.seen[0].style, 0);
    EXPECT_EQ(box.responder.seen[0].title, "The Communication error");
    EXPECT_EQ(G.Flush_Rx, 0);
    EXPECT_EQ(G.Link_Image, 1);

    box.responder.seen.clear();
    port.failOpen = false;
    Serial_Connetion();
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.commPort, 3);
    EXPECT_EQ(port.baudRate, 115200);
    EXPECT_EQ(port.dataBits, 8);
    EXPECT_EQ(G.Flush_Rx, 1);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(SerialLink, ActivityIndicatorsBlinkOneTickAfterTheExchange)
{
    std::vector<std::pair<int, bool>> leds;
    hooks().linkActivity = [&](int i, bool on) { leds.emplace_back(i, on); };
    sendAlcOn();
    EXPECT_TRUE(leds.empty());  // nothing ticks while the exchange blocks
    EXPECT_EQ(seriallink::Timer3()->Interval(), 20);
    EXPECT_EQ(seriallink::Timer4()->Interval(), 20);
    clk::advance(20);
    clk::advance(20);
    // Split by lamp because the order between the two timers is not part of the rule; only each
    // lamp's own sequence is compared.
    std::vector<std::pair<int, bool>> tx, rxLed;
    for (auto l : leds)
        (l.first == 0 ? tx : rxLed).push_back(l);
    const std::vector<std::pair<int, bool>> wantTx{{0, true}, {0, true}, {0, false}};
    const std::vector<std::pair<int, bool>> wantRx{{1, true}, {1, true}, {1, false}};
    EXPECT_EQ(tx, wantTx);
    EXPECT_EQ(rxLed, wantRx);
    // Interval 0 is the stopped state: the timers switch themselves off once the blink is done.
    EXPECT_EQ(seriallink::Timer3()->Interval(), 0);
    EXPECT_EQ(seriallink::Timer4()->Interval(), 0);
    EXPECT_EQ(G.Led_Tx_Count, 0);
    EXPECT_EQ(G.Led_Rx_Count, 0);

    // A time-out stops both.
    unit.injectFault(*SimFault::parse("truncated"));
    sendAlcOn();
    EXPECT_EQ(seriallink::Timer3()->Interval(), 0);
    EXPECT_EQ(seriallink::Timer4()->Interval(), 0);
}

// The port raises its notification while Send_Command is waiting. If the reader took the bytes
// then, the exchange would find nothing and time out, so it has to step aside during an exchange.
TEST_F(SerialLink, DataReceivedReaderLeavesRepliesToSendCommand)
{
    int notifications = 0;
    port.onDataReceived = [&] {
        ++notifications;
        CWSerial1_DataReceived();
    };
    auto id = unit.identity();
    for (uint8_t band : {5, 9, 61}) {
        SCOPED_TRACE(testing::Message() << "band code " << int(band));
        id.band = band;
        unit.setIdentity(id);
        G.Tx_Data[6] = 1;
        Send_Command(6, 0, 0x00, 0);
        EXPECT_EQ(G.Reply_Ok, 1);
        EXPECT_EQ(G.Rx_Buf[6], band);
        EXPECT_EQ(G.Rx_Buf[2], 19);
    }
    EXPECT_EQ(notifications, 3);  // raised inside every exchange, and ignored there
    EXPECT_TRUE(messages().isEmpty());
}

// A complete frame is copied to Rx_Buf and sets Reply_Ok even when a check then fails it; an
// incomplete one leaves the buffer alone. The status 3 frame has a matching checksum (03 + 0C + 00
// = 0F), so the status alone is what rejects it.
TEST_F(SerialLink, DataReceivedReaderChecksFramesThatArriveOnTheirOwn)
{
    struct Case {
        const char* name;
        Bytes bytes;
        const char* text;  // message, or nullptr
        const char* title;
        short commFail, replyOk;
        bool rxTaken;
    };
    const Case cases[] = {
        {"good frame", {0xAA, 0x05, 0x00, 0x0C, 0x00, 0x0C, 0x80}, nullptr, nullptr, 0, 1, true},
        {"bad checksum", {0xAA, 0x05, 0x00, 0x0C, 0x00, 0x0D, 0x80}, "CHECK SUM is Not Matched!.", "CHECK SUM ERROR", 1, 1, true},
        {"bad terminator", {0xAA, 0x05, 0x00, 0x0C, 0x00, 0x0C, 0x81}, "COM ERROR Occurred!.", "COMPORT ERROR", 1, 1, true},
        {"status 3", {0xAA, 0x05, 0x03, 0x0C, 0x00, 0x0F, 0x80}, "COMPORT ERROR or CHECK SUM ERROR!.", "COMPORT ERROR or CHECK SUM ERROR", 1, 1, true},
        {"cut short", {0xAA, 0x06, 0x00}, "COM ERROR Occurred!.", "COMPORT ERROR", 1, 0, false},
        {"LEN 254", {0xAA, 0xFE, 0x00, 0x0C}, "COM ERROR Occurred!.", "COMPORT ERROR", 1, 0, false},
        {"stray byte", {0x55, 0x01}, nullptr, nullptr, 0, 0, false},
    };
    port.onDataReceived = [] { CWSerial1_DataReceived(); };
    for (const Case& c : cases) {
        freshCase();
        SCOPED_TRACE(c.name);
        // A filler that differs from the bytes of the cases, so a partial copy from a cut frame
        // cannot go unseen.
        G.Rx_Buf.fill(0xEE);
        const auto before = G.Rx_Buf;
        port.inject(c.bytes.data(), c.bytes.size());
        port.bytesAvailable();  // the port notices the bytes and raises its notification
        if (c.text) {
            ASSERT_EQ(box.responder.seen.size(), 1);
            EXPECT_EQ(box.responder.seen[0].text, c.text);
            EXPECT_EQ(box.responder.seen[0].title, c.title);
            EXPECT_EQ(box.responder.seen[0].style, 48);
        } else {
            EXPECT_TRUE(messages().isEmpty());
        }
        EXPECT_EQ(G.Comm_Fail, c.commFail);
        EXPECT_EQ(G.Reply_Ok, c.replyOk);
        if (c.rxTaken)
            EXPECT_EQ(rx(static_cast<int>(c.bytes.size())), c.bytes);
        else
            EXPECT_EQ(G.Rx_Buf, before);
        // Rejected bytes are taken off the port too; left there, they would be read as the start
        // of the next reply.
        EXPECT_EQ(port.bytesAvailable(), 0);
    }
}

TEST_F(SerialLink, CommandWhileTheDataReceivedMessageIsOpenGoesOut)
{
    // Only the messages of an exchange keep other exchanges out; a timer firing inside the
    // data-received reader's message sends its command as always.
    port.onDataReceived = [] { CWSerial1_DataReceived(); };
    int nested = 0;
    box.responder.during = [&](const dialogs::Request&) {
        ++nested;
        EXPECT_FALSE(seriallink::linkMessageOpen());
        // This goes out only because the reader opens its message before it sets Comm_Fail; the
        // flag is checked after the message has closed.
        sendAlcOn();
        EXPECT_EQ(G.Reply_Ok, 1);
        EXPECT_EQ(rx(7), kAlcReply);
    };
    // The sum is 00 + 0B + 00 = 0B, but the frame says 0C.
    const Bytes badChecksum{0xAA, 0x05, 0x00, 0x0B, 0x00, 0x0C, 0x80};
    port.inject(badChecksum.data(), badChecksum.size());
    port.bytesAvailable();
    box.responder.during = nullptr;
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(received(), std::vector<Bytes>{kAlcOnFrame});
    EXPECT_EQ(messages(), QStringList{"CHECK SUM is Not Matched!."});
    EXPECT_EQ(G.Comm_Fail, 1);
}

TEST_F(SerialLink, DataReceivedReaderIgnoresNotificationsWhileItReads)
{
    // The frame comes in two parts; the second raises the notification while the reader
    // waits for it.
    int notifications = 0;
    port.onDataReceived = [&] {
        ++notifications;
        CWSerial1_DataReceived();
    };
    const Bytes frame{0xAA, 0x06, 0x00, 0x00, 0x00, 0x2A, 0x2A, 0x80};
    // LEN 06 promises eight bytes in all, so after these three the reader has to wait for five
    // more.
    port.inject(frame.data(), 3);
    port.inject(frame.data() + 3, frame.size() - 3, 30);
    port.bytesAvailable();
    // Both notifications reach the handler, but the second arrives inside the first read. Were it
    // let in, it would take the bytes that the outer read is waiting for.
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(rx(8), frame);
    EXPECT_EQ(G.Reply_Ok, 1);
    EXPECT_EQ(G.Comm_Fail, 0);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(SerialLink, FrameLogHoldsBothDirections)
{
    unit.injectFault(*SimFault::parse("bad-checksum:1"));
    sendAlcOn();
    const QString log = seriallink::frameLog().dump();
    EXPECT_TRUE(log.contains("TX AA 06 00 0C 00 01 0D 80")) << log.toStdString();
    EXPECT_TRUE(log.contains("RX AA 05 00 0C 00 0D 80  (bad checksum)")) << log.toStdString();
    EXPECT_TRUE(log.contains("RX AA 05 00 0C 00 0C 80")) << log.toStdString();
    // One resend makes four entries: frame, damaged reply, frame again, good reply. A rejected
    // reply is logged with its reason, so the log shows why a resend happened.
    EXPECT_EQ(seriallink::frameLog().size(), 4u);
}
