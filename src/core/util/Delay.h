#pragma once
// Waits that keep the user interface alive: every pass processes window events, so timers,
// buttons, serial and socket data are handled (and may re-enter the caller) while they run.
// Both count on the program's monotonic clock, so a wait across midnight ends on time.
#include "platform/Task.h"

#include <functional>

// Waits until more than s seconds have passed; processes events at least once, also for s <= 0.
void Delay_Sec(float s);
// Waits until at least ms milliseconds have passed; processes events at least once.
void Delay_ms(float ms);

// The same waits for a run's sequence, awaited: the sequence suspends and resumes from the event
// loop, nothing runs on top of it. The limits are read as Delay_Sec and Delay_ms read them.
coro::Task<> delaySec(float s);
coro::Task<> delayMs(float ms);
// The same, ended early once `over` says so: it is read at least every 10 ms.
coro::Task<> delaySec(float s, std::function<bool()> over);
coro::Task<> delayMs(float ms, std::function<bool()> over);
