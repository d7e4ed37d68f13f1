#pragma once
// The original's KeyPress event: the character code of a typed key (KeyAscii), handed to the
// handler by reference so that it can drop the key (set 0) or type another character instead.
#include <QKeyEvent>
#include <functional>

namespace keyascii {

using Handler = std::function<void(int& keyAscii)>;

// KeyAscii of a key event: the typed character, 8 for backspace, 13 for Enter, 27 for Escape;
// 0 for a key that types no character (arrows, function keys, Tab).
int of(const QKeyEvent* e);

// A key event that types the character `code` (8 backspace, 13 Enter), for a replaced key.
QKeyEvent eventFor(int code, Qt::KeyboardModifiers mods);

// Runs the handler for a key that types a character. Returns -1 for a key that types none
// (process it as it is), 0 when the handler dropped it, else the code to type: the original or
// the handler's replacement.
int filter(const QKeyEvent* e, const Handler& handler);

} // namespace keyascii
