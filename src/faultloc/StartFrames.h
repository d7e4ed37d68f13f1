#pragma once
// The frames of the distance and VSWR measurements' carriers' start. Each goes out only while no
// restart or close has ended the start (leaving::startGoesOn, which decides a signal's close
// first): a start ended so sends no further frame, and the measurement's closing sequence follows.
#include "platform/Task.h"

#include <vector>

namespace faultloc {

// One frame of the start: command `command` for `index` with one data byte or a 16-bit word.
struct StartFrame {
    int command = 0;
    int index = 0;
    double value = 0;
    bool word = false;
};
inline StartFrame startByte(int command, int index, int value) { return {command, index, double(value), false}; }
inline StartFrame startWord(int command, int index, double value) { return {command, index, value, true}; }

// The frames in order, each an awaited exchange; false (nothing more sent) when the start has
// ended before one of them.
coro::Task<bool> startFrames(std::vector<StartFrame> frames);

} // namespace faultloc
