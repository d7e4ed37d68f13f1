#pragma once
// The RF unit's VSWR correction table (command 0xC5): the header (block 0) with the table's
// start, step, size, identity and the four calibration values, then the value blocks of 33
// values each; kept in VSWR.dat in the program folder and loaded into G.Vswr_Table.
//
// The main field screen's load runs, after its Vswr_Probe: nothing when the unit rejected the
// probe (it hides its two fault-location buttons), else Vswr_Table_Download, then
// Vswr_Table_Check.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vswrtable {

constexpr int kHeaderLen = 29;   // LEN of a header reply (positions up to 29)
constexpr int kBlockLen = 71;    // LEN of a value block (33 values at 6..71)
constexpr int kPerBlock = 32;    // points a block moves on; its 33rd value is the next one's first
constexpr int kMaxBlocks = 255;  // the block number travels in the frame's index byte

// The header reply, read from Rx_Buf positions 6 to 29.
struct Header {
    float stepMhz = 0;      // byte 6 / 10
    float startMhz = 0;     // bytes 7, 8 (unsigned) / 10
    int points = 0;         // bytes 9, 10 (unsigned)
    QString identity;       // bytes 11..14, two decimal digits each
    float dtpGain = 0, dtpOffset = 0, vswrGain = 0, vswrOffset = 0;
};

Header decodeHeader(const std::array<uint8_t, 256>& rx);
// The number of value blocks of a table of n points: n / 32 rounded up.
int blockCount(int points);
// Value j (0..32) of a block reply at positions 6 + 2j, 7 + 2j, in dB.
float blockValue(const std::array<uint8_t, 256>& rx, int j);
// The lines of VSWR.dat: the header, then one line per point (frequency start + step x k in
// single precision, TAB, the correction), numbers as Str writes them.
QStringList fileLines(const Header& h, const std::vector<float>& values);

} // namespace vswrtable

// Fetches the header and the value blocks from the unit and rewrites VSWR.dat (temporary file,
// then rename); sets the four calibration values. An exchange that fails or does not answer the
// block asked for (no reply, link failure, another command or block, a reply too short) stops
// the download: VSWR.dat and the calibration values stay as they were.
void Vswr_Table_Download();

// Loads VSWR.dat into G.Vswr_Table; sends nothing. True when the table was loaded; an empty or
// damaged file leaves the table as it was and gives false.
bool Vswr_Table_Check();
