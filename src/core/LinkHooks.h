#pragma once
// What the serial link does to the screens, wired by the main window when it is built and by
// tests. An unset hook does nothing.
#include <functional>

struct LinkHooks {
    // Sets the analyzer screen's RF button (frmMain.CWbtngen) off; its handler runs at once.
    std::function<void()> rfButtonOff;
    // Status-bar panel 3 shows image 1 (link failed) or 2 (link works).
    std::function<void(int image)> linkImageChanged;
    // Activity indicator frmMain.CWbtnled(index) on or off: 0 transmit, 1 receive.
    std::function<void(int index, bool on)> ledChanged;
};
