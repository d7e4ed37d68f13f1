#pragma once
// The fault-location screens' hooks: what the main window and the other screens reach of them.
void installFaultlocHooks();
