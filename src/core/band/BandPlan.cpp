#include "core/band/BandPlan.h"

#include "core/band/BandCatalog.h"
#include "core/util/Delay.h"
#include "core/band/EquipmentList.h"
#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/link/SerialLink.h"

#include <array>
#include <cstdint>
#include <optional>

using bandcatalog::BandEntry;

namespace {

EquipmentList* equipmentList() { return hook::read(hooks().equipmentList, static_cast<EquipmentList*>(nullptr)); }

void applyPlanOfSelection(EquipmentList* list)
{
    if (!list)
        return;
    if (const auto plan = bandcatalog::planOfEntry(list->ListIndex(), list->Band1Chosen()))
        Band_Plan_Set(*plan);
}

// Whether a band query can be sent: nothing goes out while the link is declared failed or one
// of its messages is open, and Rx_Buf and Reply_Ok would still be those of an older exchange.
bool bandQueryGoes() { return G.Comm_Fail != 1 && !seriallink::linkMessageOpen(); }

// The band query: command 0x00, data byte 1.
constexpr int kBandCommand = 0x00;
constexpr int kBandData = 1;

// One band query, waiting in place; true only when it got a reply that passed every check and
// carries the band byte (LEN 6 or more): Rx_Buf then holds it.
bool bandQuery()
{
    if (!bandQueryGoes())
        return false;
    G.Tx_Data[6] = kBandData;
    Send_Command(6, 0, kBandCommand, 0);
    return G.Reply_Ok == 1 && G.Comm_Fail == 0 && G.Rx_Buf[2] >= 6;
}

// The same query awaited: its own reply when it passed every check and carries the band byte.
coro::Task<std::optional<BandReply>> awaitedBandQuery()
{
    if (!bandQueryGoes())
        co_return std::nullopt;
    coro::Task<seriallink::Reply> asked = seriallink::exchange(seriallink::Request::byte(kBandCommand, 0, kBandData));
    const seriallink::Reply r = co_await asked;
    if (!r.accepted() || r.rx[2] < 6)
        co_return std::nullopt;
    co_return r.rx;
}

// Dual_Rx, Dual_Tx and Unit_Band from a good band reply.
void applyBand(const BandReply& rx)
{
    G.Dual_Rx = 0;
    G.Dual_Tx = 0;
    if (const BandEntry* band = bandcatalog::bandOfCode(rx[6])) {
        G.Unit_Band = QString::fromLatin1(band->name);
        if (band->has(bandcatalog::DualRx))
            G.Dual_Rx = 1;
        if (band->has(bandcatalog::DualTx))
            G.Dual_Tx = 1;
    }
}

constexpr float kBandQueryPauseSec = 0.3f;

} // namespace

bool Read_Band_Code()
{
    const bool firstGood = bandQuery();
    const auto firstReply = G.Rx_Buf;
    Delay_Sec(kBandQueryPauseSec);
    if (!bandQuery()) {
        if (!firstGood)
            return false;
        // The repeat failed: the first reply is the band, and the caller reads it from Rx_Buf.
        G.Rx_Buf = firstReply;
    }
    applyBand(G.Rx_Buf);
    return true;
}

coro::Task<std::optional<BandReply>> readBandCode()
{
    coro::Task<std::optional<BandReply>> first = awaitedBandQuery();
    const std::optional<BandReply> firstReply = co_await first;
    coro::Task<> pause = delaySec(kBandQueryPauseSec);
    co_await pause;
    coro::Task<std::optional<BandReply>> second = awaitedBandQuery();
    std::optional<BandReply> reply = co_await second;
    // The repeat failed: the first reply is the band.
    if (!reply)
        reply = firstReply;
    if (reply)
        applyBand(*reply);
    co_return reply;
}

void Band_Plan_Set(short planIndex)
{
    if (const BandEntry* plan = bandcatalog::planRow(planIndex)) {
        G.Tx_Start[1] = plan->c1.start;
        G.Tx_Stop[1] = plan->c1.stop;
        G.Tx_Start[2] = plan->c2.start;
        G.Tx_Stop[2] = plan->c2.stop;
        G.Rx_Start = plan->rx1.start;
        G.Rx_Stop = plan->rx1.stop;
        if (plan->has(bandcatalog::DualRx)) {
            G.Rx2_Start = plan->rx2.start;
            G.Rx2_Stop = plan->rx2.stop;
            G.Dual_Rx = 1;
            G.Dual_Tx = 0;
            if (plan->has(bandcatalog::DualTx)) {
                for (int k = 1; k <= 2; ++k) {
                    G.Tx2_Start[k] = plan->tx2.start;
                    G.Tx2_Stop[k] = plan->tx2.stop;
                }
                G.Dual_Tx = 1;
            }
            G.Vswr_Band = plan->vswrBand;
            return;
        }
        G.Vswr_Band = plan->vswrBand;
        G.Dual_Tx = 0;
    }
    Single_Band_Side();
}

void Single_Band_Side()
{
    if (G.Dual_Rx == 0)
        G.Rx_Upper = G.Rx_Start >= G.Tx_Stop[1] ? -1 : 0;
}

void Band_Plan_From_Combo()
{
    applyPlanOfSelection(equipmentList());
}

void Equipment_Band_Select(const QString& band)
{
    EquipmentList* list = equipmentList();
    const int position = bandcatalog::positionOf(band.trimmed());
    if (list && position >= 0)
        list->setListIndex(position);
    applyPlanOfSelection(list);
}

void Set_Model_Type(const QString& versionText)
{
    if (const auto type = bandcatalog::modelTypeOf(versionText))
        G.Model_Type = *type;
}
