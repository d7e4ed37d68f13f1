#pragma once
// The HPA reverse alarm: while the unit reports reverse power the alarm labels blink and a
// seconds count runs; a report that persists switches RF off. The main window's timers
// Timer_Reverse and Timer_Reverse_vis run it once Reverse_Timer_Set arms it.

void Reverse_Timer_Set(short on);
void Reverse_Label_Show(short on);
void Reverse_Alarm();
void Timer_Reverse_Timer();
void Timer_Reverse_vis_Timer();
