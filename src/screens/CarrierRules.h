#pragma once
// Small rules of the parameter editor's carrier settings, free of widgets: the AWS/PCS gap, the
// typed-character filter of the frequency and level edits, the number an OFF box stands for,
// the offset limit and the up/down steps.
#include <QString>

namespace carrier {

// Up/down buttons: one step at the press, a hold step every kRepeatSec once the button has been
// held for more than kHoldSec.
constexpr double kFreqStep = 0.1;      // MHz
constexpr double kFreqHoldStep = 5.0;  // MHz
constexpr double kLevelStep = 0.25;    // dB
constexpr double kLevelHoldStep = 5.0; // dB
constexpr double kHoldSec = 2.0;
constexpr float kRepeatSec = 0.1f;

// The frequency the AWS/PCS band cannot use between its two transmit bands: 1995.1 to 2109.9 MHz,
// both ends included, taken on the value as the edit shows it (one decimal).
bool inAwsPcsGap(double mhz);

// A carrier frequency to one decimal (the edits show and the unit takes 0.1 MHz), so that repeated
// 0.1 MHz steps do not drift away from the values they show.
double toTenths(double mhz);

// The key filter of the frequency and level edits: digits, one ".", backspace, and the Enter and
// Escape keys that end an entry; any other typed character gives 0 (dropped). `textLeft` is the
// edit's text without its selection (what stays when the key is typed).
int numericKey(int keyAscii, const QString& textLeft);

// The level an OFF box's text stands for: its leading number (0 when it has none). A number
// beyond the range of a double gives the largest double with its sign, so the edit takes its limit.
double leadingNumber(const QString& text);

// An offset that makes the carrier-1 level plus the offset exceed 50 dBm (compared to 0.01 dB).
bool offsetTooHigh(double p1, double offset);

// The time passed since a press read from the seconds-since-midnight timer, across midnight too.
double secondsSince(double pressTime, double now);

} // namespace carrier
