#pragma once
// The HPA reverse alarm: while the unit reports reverse power the alarm labels blink and a
// seconds count runs; a report that persists switches RF off. Also the remote-exit question.

void Reverse_Timer_Set(short on);
void Reverse_Label_Show(short on);
void Reverse_Alarm();
void Timer_Reverse_Timer();
void Timer_Reverse_vis_Timer();

// Asks the operator who touched the screen during remote control whether to leave it.
void Remote_Exit_Ask();
