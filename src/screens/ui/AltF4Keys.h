#pragma once
// Alt+F4 held on the measurement screens (the program is being closed with it): the one key
// handler of the analyzer screen and the main field screen. It sees every key of the window that
// holds them, wherever the focus is, so a control that a run's start or stop disables (and that
// hands the focus on) never takes the key up away from it. While the keys are held
// (Alt_F4_Held -1), a change of the RF state only switches both amplifiers off.
namespace altf4keys {

// Watches the keys of the measurement screens' window from now on; a second call does nothing.
void watch();

// Key code 115 (F4) with shift state 4 (Alt alone): Alt_F4_Held -1.
void KeyDown(int keyCode, int shift);
// Any key up: Alt_F4_Held 0.
void KeyUp(int keyCode, int shift);

} // namespace altf4keys
