#pragma once
// The frames of the distance and VSWR measurements' carriers' start. Each goes out only while no
// restart or close has ended the start (leaving::startGoesOn, which decides a signal's close
// first): a start ended so sends no further frame, and the measurement's closing sequence follows.

namespace faultloc {

// Command `command` for `index` with one data byte; false (nothing sent) when the start has ended.
bool startByte(int command, int index, int value);
// The same with a 16-bit data word.
bool startWord(int command, int index, double value);

} // namespace faultloc
