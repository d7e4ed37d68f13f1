#pragma once
// The message dialog's styles, the second argument of Message_Box. The dialog matches the whole
// value: Warning shows OK with the exclamation mark, YesNo the YES and NO buttons with the
// question mark, Error OK with the red cross; every other value (Alert among them, though it
// carries Warning's bits) shows OK with the green tick.
namespace msgstyle {

inline constexpr int OkOnly = 0;        // OK, green tick
inline constexpr int YesNo = 4;         // YES and NO, question mark; answers Yes or No
inline constexpr int Error = 16;        // OK, red cross
inline constexpr int Warning = 48;      // OK, exclamation mark
inline constexpr int Information = 64;  // OK, green tick
// The RF-off alert: 256 (second button the default) + 48. Not the warning's value, so it shows
// OK with the green tick.
inline constexpr int Alert = 256 + Warning;

} // namespace msgstyle
