#pragma once
// The controls' KeyPress event: the character code of a typed key (KeyAscii), handed to the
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
// (process it as it is), 0 when the handler dropped it, else the code to type: the typed one or
// the handler's replacement.
int filter(const QKeyEvent* e, const Handler& handler);

// Hands a key on after filter() gave `code`: a dropped key (0) is accepted and goes no further,
// a replaced character goes to `pass` as a key event of its own, any other key as e itself.
// `pass` is the control's own key handling (its Qt base class's keyPressEvent).
void forward(QKeyEvent* e, int code, const std::function<void(QKeyEvent*)>& pass);

} // namespace keyascii
