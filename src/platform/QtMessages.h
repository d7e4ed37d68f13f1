#pragma once
// What the programs let Qt say on standard error. Qt's note that XDG_RUNTIME_DIR is not set (a
// console, ssh, xvfb-run: Qt then keeps its runtime files in a private folder of its own) tells
// the user nothing to do and is left out; everything else Qt says goes out as Qt writes it.
//
// A graphical program started where no display can be opened would end in Qt's abort (a core
// dump's exit code and several lines of Qt's). While a DisplayCheck lives (around the
// application object's construction) such a failure ends the program with one line of its own
// and exit code 1 instead, and the lines Qt said on the way there are not shown.
#include <QByteArray>

namespace qtmessages {

// Installs the message handler; call first in main().
void install();

class DisplayCheck {
public:
    // `line`: what standard error says when no display could be opened, e.g.
    // "Lumvane: no display (set DISPLAY, or run it under xvfb-run)".
    explicit DisplayCheck(const char* line);
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;
};

// The exit code of a program that found no display.
constexpr int kNoDisplayExit = 1;

} // namespace qtmessages
