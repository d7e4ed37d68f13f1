#pragma once
// The program is leaving: from the moment a band-change restart or a close is decided until it is
// done. While it leaves nothing starts a run or talks to the unit but the restart or the close
// itself: a local press that would start a run is refused, a remote command that would start one
// or send a unit command is refused (its reason in GET ERR), and a screen's activation sends
// nothing. Every start of a run (RF on of both screens, a sweep's next cycle, aging, the distance
// and VSWR measurements, the equipment manager's self-test) passes mayStart(), and the carriers'
// starts (RF, aging, distance, VSWR) pass startGoesOn() before each further frame.
#include <QString>

#include <optional>

namespace leaving {

enum class Why { Restart, Close };

// The restart or the close is decided. A close outranks a restart that waits for its teardown.
void begin(Why why);
// The restart's teardown is over and the program starts up again (a close never ends: the
// process does); also the tests' way back to a program that is not leaving.
void end();

bool active();
bool closing();

// The one check every start of a run passes: false while the program leaves.
bool mayStart();
// The check a start makes before each further frame that switches its carriers on. A start sends
// its frames one after another, some with no event pass between them where a signal's close
// would be served: a signal that came in meanwhile ends the start here, at its next frame rather
// than after its last. The close itself is not decided inside the start's step: it is served
// from the event loop, where the run, ended, waits for its off frames, and it lets them go out
// in full before its own. Otherwise as mayStart(): false once a restart or a close is under way.
bool startGoesOn();
// Why a start or a remote command is refused now ("" while not leaving).
QString reason();

// A close while its routine runs: begun here, over when the routine returns (it only returns
// where a test has put a hook in place of the process's end).
class CloseScope {
public:
    CloseScope();
    ~CloseScope();
    CloseScope(const CloseScope&) = delete;
    CloseScope& operator=(const CloseScope&) = delete;

private:
    std::optional<Why> m_before;
};

} // namespace leaving
