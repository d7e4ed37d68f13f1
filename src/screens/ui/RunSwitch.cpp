#include "screens/ui/RunSwitch.h"

#include "core/ui/LocalTouch.h"
#include "platform/ui/controls/CWButton.h"

namespace runswitch {

void touched(CWButton& b, bool value, const std::function<bool()>& start, run::Why why)
{
    auto showFormer = [&] { b.showValue(!value); };
    if (Local_Touch_Refused(showFormer))
        return;
    if (!value)
        run::owner().stop(why);
    else if (!start())
        showFormer();
}

void changed(CWButton& b, bool value, run::Kind kind, run::Who who, run::Why why,
             const std::function<void(bool)>& work, const std::function<void()>& undo)
{
    auto showFormer = [&] {
        b.showValue(!value);
        if (undo)
            undo();
    };
    if (Local_Touch_Refused(showFormer))
        return;
    // The owner decides: a start refused while another run is on, starting or stopping leaves
    // the switch as it was.
    if (!value)
        run::owner().stop(why, [&] { work(false); });
    else if (!run::owner().start(kind, who, [&] { work(true); }))
        showFormer();
}

} // namespace runswitch
