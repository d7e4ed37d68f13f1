#pragma once
// The only road to the RF unit: the instrument port of the main window, the framed exchange
// with its retries and failure reports, the second reader bound to the port's data-received
// notification, and the two activity-indicator timers.
//
// An awaited exchange takes its frame as a value (seriallink::Request) and gives back its reply
// and verdict as its own value (seriallink::Reply). The blocking Send_Command of the start-up,
// the owed HPA-off frames and the link's tests makes the same request from G.Tx_Data (position 6
// = first data byte) and the marks G.Cmd_Optional and G.Cmd_Probe. Each exchange's end sets the
// link's shared results from its value (G.Rx_Buf, G.Reply_Ok, G.Cmd_Unsupported, G.Cmd_Rejected,
// G.Retry_Count), so they hold the last exchange that ended: a sequence reads its own exchange's
// reply from its value, never from them.
#include "core/link/FrameLog.h"
#include "platform/Task.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class PTimer;
class SerialPortBase;

// frmMDI.Serial_Connetion: opens the instrument port on G.Com_Port at 115200 baud, 8 data bits.
void Serial_Connetion();

// Sends one command (LEN = 5 + data bytes; data in G.Tx_Data 6..LEN) and reads its reply,
// waiting in place (the start-up before the window shows, the owed HPA-off frames, the close's
// pairs). Its marks are taken from G.Cmd_Optional and G.Cmd_Probe (both go back to 0).
void Send_Command(int len, int mode, int command, int index);

// The HPA-off pairs (seriallink::hpaOffPairs) the link owes, sent as its port opens
// (seriallink::openInstrumentPort), waited for in place: the pauses process no events, so
// nothing else reaches the unit before the last frame. False when a frame could not be written.
// The caller settles.
bool Send_Owed_Hpa_Off_Pairs();

// frmMDI.CWSerial1_DataReceived: the second reader, for bytes that arrive outside an exchange.
// It takes nothing while an exchange is waiting for or reading a reply.
void CWSerial1_DataReceived();

// frmMDI.Timer3 / frmMDI.Timer4 ticks: the transmit and receive activity indicators.
void Timer3_Timer();
void Timer4_Timer();

namespace seriallink {

// One exchange's frame as its caller makes it: LEN (5 + data bytes), mode, command, index, the
// data bytes by frame position, and the marks that say how a status-3 answer reads.
struct Request {
    int len = 5;
    int mode = 0;
    int command = 0;
    int index = 0;
    std::array<uint8_t, 256> tx{};  // by frame position: 6 = first data byte
    bool optional = false;          // a status-3 answer marks the command unsupported
    bool probe = false;             // a status-3 answer is the probe's result

    // A frame of one data byte (LEN 6).
    static Request byte(int command, int index, int data, int mode = 0);
    // A frame of one 16-bit data word (LEN 7) at position 6 (putWord).
    static Request word(int command, int index, double value);
    // Puts a 16-bit value at pos (high byte) and pos + 1 (low byte), split with Hex_Str and
    // Hex_Val as the unit reads it (negative values in two's complement).
    void putWord(int pos, double value);
};

// What one exchange gave back: its reply and its verdict, its own whatever ran after it.
struct Reply {
    enum class Verdict {
        NotSent,     // the link had failed or a link message was open: nothing went out
        Answered,    // a reply frame was read and accepted
        FrameError,  // a reply frame was read and reported bad after its resends (Comm_Fail 1)
        TimedOut,    // no reply (time-out path: silence, bad headers, a read that failed)
        Unanswered,  // written past the close's deadline: nobody waited for its reply
    };
    Verdict verdict = Verdict::NotSent;
    std::array<uint8_t, 256> rx{};  // the reply frame by position (1 = header), as read
    int length = 0;                 // positions 1..length of rx were read
    bool written = false;           // its frame left through the port
    bool unsupported = false;       // an optional command answered with status 3
    bool rejected = false;          // a probe answered with status 3
    bool waited = false;            // its reply wait returned to the event loop

    // A complete reply frame was read (Reply_Ok 1), also one reported bad.
    bool answered() const { return verdict == Verdict::Answered || verdict == Verdict::FrameError; }
    // A reply frame was read and accepted: no failure reported (Reply_Ok 1, Comm_Fail 0).
    bool accepted() const { return verdict == Verdict::Answered; }
    // The unsigned 16-bit value of the reply bytes at positions hi (high) and hi + 1 (low).
    int word(int hi) const { return (rx[std::size_t(hi)] << 8) | rx[std::size_t(hi + 1)]; }
};

constexpr int kReplyWaitMs = 2500;  // wait for the first reply byte
constexpr int kByteWaitMs = 100;    // wait for each further byte of a reply
constexpr int kIndicatorMs = 20;    // activity-indicator tick
constexpr int kReplyPollMs = 10;    // an awaited exchange looks for its reply this often

// The exchange of a sequence: the same frame, resends, log, state and time-out path as
// Send_Command, but its waits suspend the sequence, which resumes from the event loop. The link
// sends one awaited exchange at a time, in the order they were asked for: one asked while another
// is under way waits for its turn. The wait for the reply's first byte resumes once a byte waits
// (the port's notification wakes it), the port closed, or the limit passed. While it waits the
// link is held by it: a blocking frame sent meanwhile (Send_Command, sendOff: the owed HPA-off
// frames, the close's pairs) first finishes this exchange, its wait blocking on the same limit,
// and the sequence resumes with that exchange's own value. A sequence destroyed while it waits lets the
// link go.
coro::Task<Reply> exchange(Request request);
// An exchange whose caller reads nothing of its reply: the sequence goes on once it has ended
// (its verdict still reaches Comm_Fail and the link's shared results, as every exchange's does).
coro::Task<> exchangeUnread(Request request);
// Resumes once every awaited exchange asked before it has ended (at once when none is under
// way): the link's state and reply flags are then those the last exchange left, as a start's
// checks read them.
coro::Task<> linkFree();
// An awaited exchange is under way or waits for its turn.
bool linkBusy();

// The port the link uses (frmMDI.CWSerial1). Without one set, a CWSerial of the link's own.
void setPort(SerialPortBase* port);
SerialPortBase& port();

FrameLog& frameLog();

// Sets the instrument port to Serial_Connetion's line settings (115200 baud, port G.Com_Port,
// 8 data bits) and opens it; false when it did not open. Reports nothing. Once it opened, the
// HPA-off frames the link owes (hpaOffOwed) go out before anything else.
bool openInstrumentPort();
// True once openInstrumentPort has set the port to the one the configuration names (G.Com_Port),
// whether it opened or not, or while the link's port is open. Before that the program has not
// chosen the unit's port, so no frame goes anywhere (a close then has nothing to switch off).
bool instrumentPortNamed();
// Starts the link over after a failure (Connection Check, the main field screen's activation,
// an RF-off sequence that a failed command cut short, the distance and VSWR screens), awaited:
// it first waits until every awaited exchange asked before has ended (linkFree), so it finishes
// nobody's exchange. Then a port whose device was not there (it went away while open, or the port
// did not open) opens again on its device name, so a device that came back under that name works
// again (Flush_Rx 1 when it opened); Comm_Fail goes to 0. A device still away leaves the port
// closed: the next command fails on the time-out path. Reports nothing.
coro::Task<> startOver();

// True when the frame of the last exchange left through the port (false: the port was
// closed, its device gone, or the write failed).
bool lastFrameWritten();

// The HPA-off frames the link owes the unit. An off sequence whose HPA-off or path-off frames did
// not all leave through the port (its device was gone: the unit may still transmit) leaves the
// link owing them (settleHpaOff(false)); one that wrote them all settles it (true). While it
// owes them, the link tries every tenth of a second to open the port again on its device name (a
// port whose device is not there; nothing else is done on those tries), so the pairs go out as
// soon as the device is back, whatever screen is shown and whatever else polls; whichever open
// succeeds first (that try, a start-over, Serial_Connetion) sends both HPA-off pairs before
// anything else. That sending leaves the link's state as it found it (Comm_Fail, the last reply,
// the link image): a failed link still refuses commands until a start-over.
void settleHpaOff(bool allWritten);
bool hpaOffOwed();
constexpr int kOwedRetryMs = 100;  // the interval of the tries to open the port again

// How a road sends the HPA-off frames: one off frame (true when it was written) and the pause
// between a carrier's HPA-off and path-off frames. The awaited road (offFrame, delaySec) suspends
// its sequence; a road that waits in place (sendOff and a blocking pause) gives tasks that end
// without suspending, run to their end by hpaOffPairsInPlace.
struct OffRoad {
    std::function<coro::Task<bool>(int command, int k)> frame;
    std::function<coro::Task<>()> pause;
};
// One carrier's HPA-off pair, the order every off sequence gives: HPA off, the road's pause
// (none once a second signal hurries the close), path off. Both frames are attempted, also after
// the first failed: a failed HPA-off must never leave the path on. False when a frame was not
// written.
coro::Task<bool> hpaOffPair(const OffRoad& road, int k);
// Both carriers' pairs (carrier 1, then carrier 2), every frame attempted: a failed HPA 1 must
// never leave HPA 2 transmitting. False when a frame was not written. The caller settles.
coro::Task<bool> hpaOffPairs(const OffRoad& road);
// Both pairs on a road that waits in place: its frames and pauses never suspend, so the pairs
// are out when this returns. False when a frame was not written. The caller settles.
bool hpaOffPairsInPlace(const OffRoad& road);
// One HPA-off (command rfcmd::Hpa, data 0) or path-off (rfcmd::Path, data 1) frame for carrier k,
// waited for in place: tried even when the link reported a failure before it (Comm_Fail goes to
// 0 first). False when it could not be written. An awaited exchange held in its reply wait is
// finished first (blocking on its limit), so frames never cross a pending reply.
bool sendOff(int command, int k);
// The same frame for a sequence, awaited (exchange).
coro::Task<bool> offFrame(int command, int k);
// A second signal during the close ends every wait from here on: the off frames still to come
// are written without waiting for their replies, as past the close's deadline. True then.
bool closeHurried();
constexpr qint64 kHpaPathPauseMs = 300;  // between an HPA-off and its path-off frame

// An RF run's off frames have been tried: a link whose failure ended the run counts as failed
// again (they started it over), and the link messages the run's end held back are shown once
// the run's task has ended (run::Owner::showOnceOff).
void runOffFramesTried();

// The serial ports the program makes besides the instrument port (the equipment manager's probe
// port CWSerial5). Without a factory set, a CWSerial: port number n opens COM<n> of [Ports] in
// PIM.ini. A test sets a factory of in-memory ports; resetState() drops it.
using PortFactory = std::function<std::unique_ptr<SerialPortBase>()>;
void setPortFactory(PortFactory factory);
std::unique_ptr<SerialPortBase> makePort();

// Status-bar panel 3: 1 = link failed, 2 = link works. Keeps G.Link_Image and tells the frame.
void setLinkImage(int image);

// frmMDI.Timer3 (transmit) and frmMDI.Timer4 (receive); interval 0 = stopped.
PTimer* Timer3();
PTimer* Timer4();

// A fresh link: no port set (the link's own is used), an empty frame log, no exchange or
// message under way, the indicator timers stopped, no HPA-off frames owed (the tries stopped).
void resetState();

// True while an exchange or the data-received reader owns the port (the bytes coming in
// belong to it).
bool exchangeActive();
// True while a message raised by an exchange is open; no exchange sends then.
bool linkMessageOpen();

// The close's deadline on the program's clock (clk::elapsedMs). No reply wait reaches past it;
// from then on every exchange writes its frame and waits for no reply (nor reports its absence).
void setReplyDeadline(qint64 atMs);
bool replyDeadlinePassed();

} // namespace seriallink
