#include "core/state/RunReadings.h"

std::optional<RunReadings>& runReadings()
{
    static std::optional<RunReadings> readings;
    return readings;
}
