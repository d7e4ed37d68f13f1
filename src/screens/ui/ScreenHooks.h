#pragma once
// Installs what the screens serve through the hook registry: their RF and aging buttons, what
// the link and the main window report to them (activity, connection check, reverse alarm,
// remote control), the loading and showing of the screens the main window drives with the
// field screen's power ramp, the readings the records take, and the configuration's apply step.
void installScreenHooks();
