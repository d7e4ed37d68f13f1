#pragma once
// Installs what the screens serve through the hook registry: their RF buttons, activity
// indicators and alarm labels, the field screen's power ramp, the configuration's apply step,
// and the loading and showing of the screens the main window drives.
void installScreenHooks();
