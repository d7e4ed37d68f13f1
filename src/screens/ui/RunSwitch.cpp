#include "screens/ui/RunSwitch.h"

#include "core/ui/LocalTouch.h"
#include "platform/ui/controls/CWButton.h"

namespace runswitch {

void programSet(CWButton& b, bool on)
{
    run::ProgramChange change;
    b.setValue(on);
}

void changed(CWButton& b, bool value, run::Kind kind, run::Who who, run::Why why,
             const std::function<void(bool)>& work, const std::function<void()>& undo)
{
    if (Local_Touch_Refused([&] {
            b.showValue(!value);
            if (undo)
                undo();
        }))
        return;
    if (value)
        run::owner().start(kind, who, [&] { work(true); });
    else
        run::owner().stop(why, [&] { work(false); });
}

} // namespace runswitch
