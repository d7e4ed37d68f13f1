/*
 * Fetches the unit's return-loss correction table over the link into VSWR.dat, and loads that file
 * into the global table. The download reads a header block, then the numbered value blocks, and
 * also sets the calibration globals. It does not touch the table in memory: only the check
 * function fills that, from the file, so a fresh download takes effect once the check has run.
 */
#include "faultloc/VswrTable.h"

#include "core/link/RfCommands.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/util/TextRoutines.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/VbNum.h"

#include <limits>

namespace vswrtable {

namespace {

int unsignedWord(const std::array<uint8_t, 256>& rx, int hi)
{
    return (rx[std::size_t(hi)] << 8) | rx[std::size_t(hi + 1)];
}

int signedWord(const std::array<uint8_t, 256>& rx, int hi)
{
    // Narrowing to 16 bits brings in the sign: bytes FF 38 are 65336 unsigned and -200 signed.
    return static_cast<int16_t>(static_cast<uint16_t>(unsignedWord(rx, hi)));
}

// A calibration value: the signed word / 100, negated when its sign byte is 1.
float calibration(const std::array<uint8_t, 256>& rx, int signPos)
{
    double v = signedWord(rx, signPos + 1) / 100.0;
    if (rx[std::size_t(signPos)] == 1)
        v = -v;
    return static_cast<float>(v);
}

// One 0xC5 exchange for `block`; true when its reply answers it and carries `minLen` bytes.
bool fetch(int block, int minLen)
{
    G.Tx_Data[6] = 0;
    Send_Command(6, 1, rfcmd::CorrectionTable, block);
    const auto& rx = G.Rx_Buf;
    // The reply must echo both the command and the block number, so an answer for another block is
    // not stored under the wrong frequencies.
    return G.Reply_Ok == 1 && G.Comm_Fail == 0 && rx[4] == rfcmd::CorrectionTable &&
           rx[5] == block && rx[2] >= minLen;
}

} // namespace

Header decodeHeader(const std::array<uint8_t, 256>& rx)
{
    Header h;
    h.stepMhz = static_cast<float>(rx[6] / 10.0);
    h.startMhz = static_cast<float>(unsignedWord(rx, 7) / 10.0);
    h.points = unsignedWord(rx, 9);
    for (int pos = 11; pos <= 14; ++pos)
        h.identity += Num_Str(rx[std::size_t(pos)], 2);
    h.dtpGain = calibration(rx, 15);
    h.dtpOffset = calibration(rx, 19);
    h.vswrGain = calibration(rx, 23);
    h.vswrOffset = calibration(rx, 27);
    return h;
}

// Rounds up: with 32 values per block, 32 points need one block and 33 need two.
int blockCount(int points) { return points <= 0 ? 0 : (points + kPerBlock - 1) / kPerBlock; }

float blockValue(const std::array<uint8_t, 256>& rx, int j)
{
    return static_cast<float>(signedWord(rx, 6 + 2 * j) / 100.0);
}

QStringList fileLines(const Header& h, const std::vector<float>& values)
{
    const QChar tab('\t');
    QStringList lines;
    lines << h.identity + tab + vb::Str(h.startMhz) + tab + vb::Str(h.stepMhz) + tab + vb::Str(h.points);
    for (int k = 0; k < h.points; ++k) {
        // Computed from the index instead of by repeated adding, so rounding errors do not build
        // up along the table.
        const float f = h.startMhz + h.stepMhz * static_cast<float>(k);
        const float v = k < static_cast<int>(values.size()) ? values[std::size_t(k)] : 0.0f;
        lines << vb::Str(f) + tab + vb::Str(v);
    }
    return lines;
}

} // namespace vswrtable

void Vswr_Table_Download()
{
    using namespace vswrtable;
    if (!fetch(0, kHeaderLen))
        return;
    // Decoded into a copy first, because every later fetch reuses the same receive buffer.
    const Header h = decodeHeader(G.Rx_Buf);
    const int blocks = blockCount(h.points);
    if (blocks > kMaxBlocks)
        return;

    // Room for every value the blocks carry: the last block's 33rd value included.
    std::vector<float> values(std::size_t(blocks * kPerBlock + 1), 0.0f);
    for (int b = 1; b <= blocks; ++b) {
        if (!fetch(b, kBlockLen))
            return;
        // Blocks overlap by one value: the 33rd of block 1 goes to index 32, which block 2 then
        // overwrites with its first. Only the last block's extra value stays, in the additional
        // slot.
        for (int j = 0; j <= kPerBlock; ++j)
            values[std::size_t((b - 1) * kPerBlock + j)] = blockValue(G.Rx_Buf, j);
    }

    // Reached only when every block has arrived, so a transfer that breaks off leaves the
    // calibration and the file as they were.
    G.Dtp_Cal_Gain = h.dtpGain;
    G.Dtp_Cal_Offset = h.dtpOffset;
    G.Vswr_Cal_Gain = h.vswrGain;
    G.Vswr_Cal_Offset = h.vswrOffset;
    textfile::writeLinesIfChanged(paths::inProgramDir("VSWR.dat"), fileLines(h, values));
}

bool Vswr_Table_Check()
{
    const auto lines = textfile::readLines(paths::inProgramDir("VSWR.dat"));
    if (!lines || lines->isEmpty() || lines->first().isEmpty())
        return false;
    const QStringList head = lines->first().split(QLatin1Char('\t'));
    if (head.size() < 4)
        return false;
    const double start = vb::Val(head[1]);
    const double points = vb::RoundHalfEven(vb::Val(head[3]));
    // Val gives 0 for text without a leading number, so an unreadable start frequency ends here
    // too.
    if (!(start > 0))
        return false;
    // The rows start x 10 - 1 .. start x 10 + n - 1. A header beyond any table the unit can
    // send (more points than 16 bits hold, rows past the 32-bit range) is damage: left alone.
    const double first = vb::RoundHalfEven(start * 10 - 1);
    const double last = vb::RoundHalfEven(start * 10 + points - 1);
    // All checks come before the first write to the global table, so a rejected file leaves the
    // loaded table unchanged.
    if (points < 0 || points > 65535 || last > std::numeric_limits<int>::max() || last < first)
        return false;

    G.Vswr_Table.First = static_cast<int>(first);
    // One row more than there are points, since the header line takes row 0. A start of 1930 with
    // 3 points gives rows 19299 to 19302, and the first point, 1930.0 MHz, sits in row 19300.
    G.Vswr_Table.Rows.assign(std::size_t(last - first + 1), {});
    std::size_t r = 0;
    // Lines beyond the announced count are ignored; if the file is shorter, the remaining rows
    // stay as initialised.
    for (const QString& line : *lines) {
        if (r >= G.Vswr_Table.Rows.size())
            break;
        const QStringList f = line.split(QLatin1Char('\t'));
        G.Vswr_Table.Rows[r] = {f.value(0), f.value(1)};
        ++r;
    }
    return true;
}
