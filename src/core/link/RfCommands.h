#pragma once
// The RF unit's commands and the small senders that several screens share. The senders (sent::,
// rfOffOrder, hpaOffPairs(), selfTest) go through the link's awaited exchanges
// (seriallink::exchange, seriallink::offFrame); the HPA-off pairs keep the one order
// seriallink::hpaOffPairs gives.
#include "core/link/CommandCodes.h"
#include "core/link/SerialLink.h"
#include "core/state/Hooks.h"
#include "platform/Task.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// Requests the status report twice and shows the second on the equipment manager's self-test
// face (frmEQPmanager.lblrequest), each time once the last exchange has its reply (both waits
// within one second: the first after the link's last exchange, the second after the first
// report), awaited (seriallink::exchange): the self-test run of its own, and the read during an
// aging run. The bytes shown are the report's own value.
coro::Task<> selfTest();
// The measurement loop's part of a self test asked for while RF is on, awaited: each measurement
// and sweep step runs it; with the equipment manager loaded (Eqp_Form_Open) and a self test
// waiting (Self_Test_Busy) it reads the report as selfTest() does and clears the request.
coro::Task<> selfTestService();
// The senders of the sequences, each an awaited exchange (seriallink::exchange): its reply wait
// suspends the sequence, and its value is the exchange's reply and verdict. Each builds its
// request from the values standing as it is called.
namespace sent {
// A one-byte command: the data byte at position 6.
coro::Task<seriallink::Reply> byteCommand(int command, int index, int data);
// The PIM reference level (0x70): reference r in dB relative to the carriers.
coro::Task<seriallink::Reply> refLevel(float reference);
// The alarm sound level and switch (0x71).
coro::Task<seriallink::Reply> soundLevel(short level, short onOff);
// Both carrier output levels (0x03) with the level offset; clears Level_Dirty.
coro::Task<> carrierLevels();
// The ALC switch (0x0C) as the parameter editor's ALC button stands; clears Alc_Dirty.
coro::Task<> alc();
} // namespace sent

// Why the link allows no start of the carriers: no reply to its last exchange or a reported
// failure (it would send nothing), or a unit of another band than the equipment's. The message
// as text, style and title; nullopt when a start may go on.
struct StartRefusal {
    QString text;
    int style = 0;
    QString title;
};
std::optional<StartRefusal> Link_Start_Refusal();

// How a sequence's wait for the reply of an exchange that has ended passes its time (replied).
// The verdict is the exchange's own (its seriallink::Reply), never the link's shared flag, which
// an exchange served meanwhile (a client's line, a screen's poll) may have set since. The plain
// wait: a reply counts at once. A run's step waits otherwise (passFirst): one event pass comes
// first, then goOn is asked, then the limit, so a reply counts only within the limit. Without a
// reply the wait lasts to its limit (a pause at the unit, as it always was), goOn asked every
// 10 ms.
struct ReplyWait {
    bool answered = false;       // the exchange's verdict: its reply came (false: none, or nothing sent)
    qint64 limitMs = 1000;       // gives up once more than this has passed
    bool passFirst = false;      // a run's step: an event pass first, the reply only within the limit
    std::function<bool()> goOn;  // asked after each pass; false ends the wait (false)
};

// The one wait for a reply, awaited: true when the exchange was answered (within the limit, for
// a run's step); false once the limit passed or goOn said no.
coro::Task<bool> replied(ReplyWait how);
coro::Task<bool> replied(bool answered, qint64 limitMs = 1000);

// The HPA-off pairs for both carriers (seriallink::hpaOffPairs: per carrier HPA off, 0.3 s, path
// off; every frame attempted), awaited through the link's queue after every exchange asked
// before them (every close of the program, the field screen's idle state, a restart with a run
// on, a run's end while Alt+F4 is held); the link owes the frames that could not be written
// (seriallink::settleHpaOff). A message raised on the way waits until the last frame is out
// (messagebox::SequenceHold).
coro::Task<> hpaOffPairs();

// The RF-off order, the one carriers-off sequence of every run and screen, awaited: ALC off and
// the alarm sound off, then per carrier its level back to 16.0 dBm (no offset) and its HPA-off
// pair (seriallink::hpaOffPair: HPA off, 30 ms, path off). Every HPA-off and path-off frame is
// attempted whatever happened before it (seriallink::offFrame); frames that could not be written
// are owed (seriallink::settleHpaOff).
// Messages raised on the way wait until the last frame is out. Its value: the link failed on the
// way (a frame without its reply or a reported failure, the last exchange's before it included
// where failures skip).
struct RfOffOrder {
    // ALC off and the alarm sound off first (the VSWR line monitor's own steps have neither).
    bool alcAndSound = true;
    // The RF run's and the aging run's: a failed exchange, or the close's deadline, skips the
    // ALC, sound and level frames still to come. Otherwise (the fault-location screens) each
    // goes on the link as it stands, which refuses it while a failure is reported.
    bool failureSkips = true;
    // A frame of the carrier's own before its level (the distance screen sets each carrier back
    // to its start frequency); none when empty.
    std::function<coro::Task<>(int k)> carrierFirst;
    // The 30 ms between the HPA-off and the path-off frame, as the road waits it (the RF run's:
    // delaySec(0.03); a fault-location screen's face passes its own).
    std::function<coro::Task<>()> pause;
};
coro::Task<bool> rfOffOrder(RfOffOrder how);
// The carriers off for the RF run's and the aging run's stop: the RF-off order on a link started
// over first (seriallink::startOver: a device that came back gets them). A link that failed on
// the way is left cleared (Comm_Fail 0, indicators stopped); messages of a broken link that
// ended a sweep are shown once the last frame is out.
coro::Task<> rfOffFrames();

namespace rfcommands {

// The status report in `rx` (reply frame by position) as the texts of lblrequest elements
// 0 to 24; an element the report does not write stays empty (nullopt).
// hpaLive: RF or an aging run is on (otherwise the HPA outputs show "OFF");
// secondLo: a band plan with a second receive band and one transmit band.
std::array<std::optional<QString>, 25> decodeStatusReport(const std::array<uint8_t, 256>& rx,
                                                          bool hpaLive, bool secondLo);
// The order in which selfTest writes the elements.
constexpr std::array<int, 24> kStatusReportOrder = {0,  1,  2,  3,  4,  5,  6,  7,
                                                    8,  9,  12, 13, 14, 10, 15, 16,
                                                    17, 18, 19, 20, 21, 22, 23, 24};

} // namespace rfcommands
