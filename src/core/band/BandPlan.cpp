#include "core/band/BandPlan.h"

#include "core/band/BandCatalog.h"
#include "core/util/Delay.h"
#include "core/band/EquipmentList.h"
#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/link/SerialLink.h"

#include <array>
#include <cstdint>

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
bool bandQueryGoes()
{
    if (G.Comm_Fail == 1 || seriallink::linkMessageOpen())
        return false;
    G.Tx_Data[6] = 1;
    return true;
}

// True only when the band query itself got a reply that passed every check and carries the band
// byte (LEN 6 or more); Rx_Buf then holds it.
bool bandAnswered() { return G.Reply_Ok == 1 && G.Comm_Fail == 0 && G.Rx_Buf[2] >= 6; }

// One band query (command 0x00, data byte 1).
bool bandQuery()
{
    if (!bandQueryGoes())
        return false;
    Send_Command(6, 0, 0x00, 0);
    return bandAnswered();
}

coro::Task<bool> awaitedBandQuery()
{
    if (!bandQueryGoes())
        co_return false;
    co_await seriallink::exchange(6, 0, 0x00, 0);
    co_return bandAnswered();
}

// The band of the queries' reply: the first one's when the repeat failed. False when neither
// got a good reply.
bool applyBandReply(bool firstGood, const std::array<uint8_t, 256>& firstReply, bool secondGood)
{
    if (!secondGood) {
        if (!firstGood)
            return false;
        // The repeat failed: the first reply is the band, and the caller reads it from Rx_Buf.
        G.Rx_Buf = firstReply;
    }
    G.Dual_Rx = 0;
    G.Dual_Tx = 0;
    if (const BandEntry* band = bandcatalog::bandOfCode(G.Rx_Buf[6])) {
        G.Unit_Band = QString::fromLatin1(band->name);
        if (band->has(bandcatalog::DualRx))
            G.Dual_Rx = 1;
        if (band->has(bandcatalog::DualTx))
            G.Dual_Tx = 1;
    }
    return true;
}

constexpr float kBandQueryPauseSec = 0.3f;

} // namespace

bool Read_Band_Code()
{
    const bool firstGood = bandQuery();
    const auto firstReply = G.Rx_Buf;
    Delay_Sec(kBandQueryPauseSec);
    const bool secondGood = bandQuery();
    return applyBandReply(firstGood, firstReply, secondGood);
}

coro::Task<bool> readBandCode()
{
    coro::Task<bool> first = awaitedBandQuery();
    const bool firstGood = co_await first;
    const auto firstReply = G.Rx_Buf;
    coro::Task<> pause = delaySec(kBandQueryPauseSec);
    co_await pause;
    coro::Task<bool> second = awaitedBandQuery();
    const bool secondGood = co_await second;
    co_return applyBandReply(firstGood, firstReply, secondGood);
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
