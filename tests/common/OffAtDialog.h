#pragma once
// What the simulated unit's amplifiers were doing while a dialog waited for its answer: whether
// an HPA was on, and which HPA-off and path-off frames had come in by then.
#include "RfUnitSim.h"
#include "common/TestSupport.h"

#include <utility>
#include <vector>

namespace testsupport {

struct OffAtDialog {
    QString text;
    bool hpaOn = false;
    std::vector<std::pair<int, int>> off;  // (command, index)
};

// The HPA-off (0x02, data 0) and path-off (0x05, data 1) frames of the unit's log from `from` on.
inline std::vector<std::pair<int, int>> hpaOffFrames(const RfUnitSim& unit, std::size_t from = 0)
{
    std::vector<std::pair<int, int>> out;
    const std::vector<RfUnitSim::Received> log = unit.log();
    for (std::size_t i = from; i < log.size(); ++i) {
        const std::vector<uint8_t>& b = log[i].bytes;
        if (b.size() > 7 && ((b[3] == 0x02 && b[5] == 0) || (b[3] == 0x05 && b[5] == 1)))
            out.emplace_back(b[3], b[4]);
    }
    return out;
}

// From now on every dialog the responder answers adds what the unit was doing to `seen`.
inline void recordOffAtDialog(Responder& responder, const RfUnitSim& unit,
                              std::vector<OffAtDialog>& seen, std::size_t from = 0)
{
    responder.during = [&unit, &seen, from](const dialogs::Request& r) {
        const RfUnitSim::State s = unit.state();
        seen.push_back({r.text, s.hpaOn[1] || s.hpaOn[2], hpaOffFrames(unit, from)});
    };
}

const std::vector<std::pair<int, int>> kBothHpasOff{{0x02, 1}, {0x05, 1}, {0x02, 2}, {0x05, 2}};

} // namespace testsupport
