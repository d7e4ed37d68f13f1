#pragma once
// The program's event loop, run to the program's end.
#include <functional>

namespace program {

// Runs `loop` (the application's event loop, QApplication::exec) until the program has ended.
// The program ends from inside the loop (every close ends it through appexit::End); the loop
// returns only when it is left from outside the program, as the session manager's end of the
// session quits the application. The program then still closes as a signal closes it (the runs'
// off frames, both HPA-off pairs, the save), in the loop run again: it never ends with an
// amplifier that may still be on. Returns what the loop run again returns.
int runToTheEnd(const std::function<int()>& loop);

} // namespace program
