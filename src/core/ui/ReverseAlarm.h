#pragma once
// The HPA reverse alarm: while the unit reports reverse power the alarm labels blink and a
// seconds count runs; a report that persists switches RF off. Also the remote-exit question and
// the one guard of the screens' controls during remote control.
#include <functional>

void Reverse_Timer_Set(short on);
void Reverse_Label_Show(short on);
void Reverse_Alarm();
void Timer_Reverse_Timer();
void Timer_Reverse_vis_Timer();

// Asks the operator who touched the screen during remote control whether to leave it.
void Remote_Exit_Ask();

// The one guard of a control's handler during remote control. The program's own change passes
// (run::ProgramChange, taken here); a local touch is not acted on: the operator is asked whether
// remote control ends (Remote_Exit_Ask) and `undo` shows the control as it was, after the
// question (before it with `undoFirst`). True when the touch is refused.
bool Local_Touch_Refused(const std::function<void()>& undo = {}, bool undoFirst = false);
