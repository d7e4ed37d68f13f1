#pragma once
// Wires the program's forms together: every subsystem installs what it serves through the hook
// registry. main() calls it once; tests call it after resetProgramState().
void installFormHooks();
