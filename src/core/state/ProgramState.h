#pragma once
// The whole program state kept in memory, as at a fresh start: the shared variables, every hook,
// the link's own state and the messages waiting for the dialog. Tests call it between cases;
// the forms' hooks are installed again after it (installFormHooks).
void resetProgramState();
