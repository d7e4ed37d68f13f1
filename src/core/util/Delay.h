#pragma once
// Waits that keep the user interface alive: every pass processes window events, so timers,
// buttons, serial and socket data are handled (and may re-enter the caller) while they run.
// Both count on the program's monotonic clock, so a wait across midnight ends on time.

// Waits until more than s seconds have passed; processes events at least once, also for s <= 0.
void Delay_Sec(float s);
// Waits until at least ms milliseconds have passed; processes events at least once.
void Delay_ms(float ms);
