#pragma once
// The main window's frame buttons. The frame keeps no maximize box and no system menu (with it
// go the close and minimize boxes); the main window's public window_set, fActivateControlBox
// and fActivateMaximizeBox forward here with itself as the frame. On Linux a style bit is a
// window-manager hint of the top-level window.
class QWidget;

namespace winstyle {

// enable non-zero: show the system menu with the close (and minimize) box; zero: remove it.
void fActivateControlBox(QWidget* frame, short enable);
// enable non-zero: show the maximize box; zero: remove it.
void fActivateMaximizeBox(QWidget* frame, short enable);
// No maximize box, then no system menu.
void window_set(QWidget* frame);

} // namespace winstyle
