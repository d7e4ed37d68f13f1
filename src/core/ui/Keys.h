#pragma once
// Synthetic key strokes for the on-screen keyboards. A key event goes to the widget that has the
// keyboard focus when the event is delivered (queued, like typed keys), with the text the
// US keyboard layout gives for the virtual key and the current Shift state. Shift, Ctrl and Alt
// held down by Key_Down stay held until their Key_Up.
#include <cstdint>

// One key-down event of the virtual key (Windows virtual-key code).
void Key_Down(uint8_t vk);
// One key-up event of the virtual key.
void Key_Up(uint8_t vk);

namespace keys {

// The keyboard scan code of a virtual key (0 when the key has none).
unsigned scanCode(uint8_t vk);

} // namespace keys
