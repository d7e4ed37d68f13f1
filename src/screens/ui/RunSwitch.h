#pragma once
// The measurement screens' run switches (the RF switches, the aging buttons) and the controls the
// remote client sets: a touch passes the one guard of the controls and asks the run's owner.
#include "core/state/RunOwner.h"

#include <functional>

class CWButton;

namespace runswitch {

// A change of a run switch. During remote control a local touch is refused: the switch shows its
// former state again at once (then `undo`), the operator is asked whether remote control ends,
// and no run starts or stops. Otherwise the run's owner is asked: on, a start of `kind` for `who`;
// off, a stop for `why`; the switch's work is `work(value)`, which the owner runs. A start the
// owner refuses (another run on, starting or stopping) shows the former state again too.
void changed(CWButton& b, bool value, run::Kind kind, run::Who who, run::Why why,
             const std::function<void(bool)>& work, const std::function<void()>& undo = {});

// A touch of the switch of an awaited run (the aging buttons): refused during remote control as
// above; on, `start` asks the owner for the run (false: refused, the former state shown again);
// off, a stop for `why`, which the run takes at its next step. The switch then shows what the
// owner announces.
void touched(CWButton& b, bool value, const std::function<bool()>& start, run::Why why);

} // namespace runswitch
