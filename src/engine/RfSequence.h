#pragma once
// The RF switch's carrier sequences: the carriers on as a measurement or sweep run starts, and
// off as it ends. The run around them (checks, screen lock, the measurement loop) stays with the
// analyzer screen's RF switch (frmMain_rf.cpp); these send the frames and reach the screens
// through RunFace.
#include "engine/RunError.h"
#include "engine/RunFace.h"
#include "platform/Task.h"

#include <functional>

namespace engine {

// On-1 to On-13: the carriers on. Its value is false when the start was abandoned. A stop asked
// in one of its waits (a remote client's RF off or loss, a touch, a close, the reverse alarm)
// ends its pauses at once; the start ends before its next frame with nothing more sent (value
// true, the switch off), and the task's off pass follows (rfRun). A stop served inside one of
// its steps has run the off sequence there already.
coro::Task<Checked<bool>> rfOnSequence(RunFace& face);

// Off-1 to Off-15: the carriers off. A link that fails on the way skips the frames still to
// come but the HPA-off ones (rfOffFrames); the screens' release (`release`, the lock of the
// run's start undone), the mode buttons, the other buttons, the reverse alarm, the RSSI poll
// and the end step follow the off frames in every case, and the owner is told the carriers are
// off (run::Owner::carriersOff).
coro::Task<> rfOffSequence(RunFace& face, std::function<void()> release);

} // namespace engine
