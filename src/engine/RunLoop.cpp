/*
 * Carries out the steps that both measurement loops share, reaching the screens through LoopFace
 * and the unit through awaited step waits. hpaCheckDue decides when hpaTempCheck runs and hands it
 * the verdict of the run's last exchange. Over temperature and an unavailable ALC both end in
 * faultEnd, which stops the run before its message is shown.
 */
#include "engine/RunLoop.h"

#include "core/link/CommandCodes.h"
#include "core/link/RfCommands.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/RunOwner.h"
#include "core/util/MessageBox.h"
#include "engine/MeasureReply.h"
#include "engine/RunClock.h"
#include "engine/RunWait.h"
#include "platform/Clock.h"

#include <optional>

namespace engine {

namespace {

float referenceLevel(const LoopFace& face)
{
    if (G.Analyzer_On == 1)
        return static_cast<float>(face.referenceLine());
    return static_cast<float>(face.passFailLimit());
}

} // namespace

void loopStart(LoopFace& face)
{
    face.publishReadings();
    if (G.Remote_Mode == 1)
        hook::call(hooks().finishRfOn);
    face.fieldRfButtonEnabled(true);
}

coro::Task<bool> sendReference(LoopFace& face, bool always)
{
    if (G.Cmd_Unsupported == 1)
        co_return false;
    const float ref = referenceLevel(face);
    // The stored level is `ref`, the value sent, not a new reading. If the limit is edited from
    // -110 to -112 during the wait, the next pass sees the difference and sends -112.
    if (always || ref != G.Ref_Level_Sent) {
        co_await stepWait(sent::refLevel(ref));
        G.Ref_Level_Sent = ref;
    }
    co_return true;
}

coro::Task<bool> hpaCheckDue(LoopFace& face, qint64& checkedAt)
{
    if (clk::elapsedMs() - checkedAt <= kHpaCheckMs)
        co_return true;
    coro::Task<> check = hpaTempCheck(face, lastStepAnswered());
    co_await check;
    if (!face.present())
        co_return false;
    // The interval restarts when the check has ended, so the time its own waits took does not
    // count towards the next one.
    checkedAt = clk::elapsedMs();
    co_return true;
}

coro::Task<> hpaTempCheck(LoopFace& face, bool answered)
{
    coro::Task<bool> reply = stepWait(replied(answered, kStepReplyMs));
    if (!co_await reply || !face.present())
        co_return;
    coro::Task<seriallink::Reply> report =
        stepWait(seriallink::exchange(seriallink::Request::byte(rfcmd::StatusReport, 0, 0, 1)));
    const seriallink::Reply sent = co_await report;
    // A failed link is ruled out before the bytes are decoded, so no temperatures are shown from
    // such an exchange.
    if (G.Comm_Fail != 0)
        co_return;
    const std::optional<HpaTemperatures> t = decodeHpaTemperatures(sent.rx);
    if (!t || !sent.answered())
        co_return;
    face.showHpaTemperatures(hpaTemperatureText(*t));
    if (hpaOverTemperature(*t))
        faultEnd(face, kHpaAlarmText, msgstyle::OkOnly, kHpaAlarmTitle);
}

void alcFaultEnd(LoopFace& face) { faultEnd(face, "ERROR! ALC Not Available!", msgstyle::Error, "ALC ERROR"); }

void faultEnd(LoopFace& face, const QString& text, int style, const QString& title)
{
    run::owner().stop(run::Why::RunEnd);
    // The lambda holds copies of the text and title, because the message can be shown after this
    // call's reference parameters are gone.
    if (face.present())
        run::owner().showOnceOff([text, style, title] { Message_Box(text, style, title); });
}

} // namespace engine
