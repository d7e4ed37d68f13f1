/*
 * Runs the loop twice, with an unattended close started between.
 */
#include "app/ProgramLoop.h"

#include "core/ui/frmMDI.h"

namespace program {

// `loop` must be callable a second time after it has returned.
int runToTheEnd(const std::function<int()>& loop)
{
    loop();
    frmMDI::closeUnattended();
    return loop();
}

} // namespace program
