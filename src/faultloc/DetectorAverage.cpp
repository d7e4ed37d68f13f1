/*
 * Requests the readings one at a time, each reply awaited before the next request goes out, then
 * sorts and averages them. A failed exchange or an alarm returns at once, so a partly filled array
 * is never averaged.
 */
#include "faultloc/DetectorAverage.h"

#include "core/link/RfCommands.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"

#include <array>
#include <utility>

namespace {

// The five readings sorted in place, then the harmonic mean of the middle three.
float middleHarmonicMean(std::array<float, 5>& u)
{
    for (int pass = 0; pass < 5; ++pass)
        for (int i = 0; i < 4; ++i)
            if (u[i] >= u[i + 1])
                std::swap(u[i], u[i + 1]);
    if (u[1] == 0 || u[2] == 0 || u[3] == 0)
        return 0;
    // Readings of 1, 2 and 4 V give 3 / 1.75, about 1.71 V, below their plain mean of 2.33 V.
    return 3 / (1 / u[1] + 1 / u[2] + 1 / u[3]);
}

} // namespace

namespace faultloc {

coro::Task<float> ADC_Avg(int detector)
{
    std::array<float, 5> u{};
    for (float& v : u) {
        coro::Task<seriallink::Reply> asked =
            seriallink::exchange(seriallink::Request::byte(rfcmd::Detector, detector, 0, 1));
        const seriallink::Reply reading = co_await asked;
        if (G.Comm_Fail == 1)
            co_return 0.0f;
        if (reading.rx[8] != 0)
            co_return -1.0f;
        v = static_cast<float>(reading.word(6) / 1000.0);
    }
    co_return middleHarmonicMean(u);
}

} // namespace faultloc
