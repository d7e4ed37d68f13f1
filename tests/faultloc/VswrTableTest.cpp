// The correction table from the simulated unit into VSWR.dat and G.Vswr_Table: the file byte for
// byte, the calibration values, the blocks asked for, failed exchanges that keep the old file
// and values, and damaged files that load or are left alone.
#include "core/LinkFixture.h"
#include "faultloc/VswrTable.h"

#include "core/link/FrameCodec.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>

namespace {

// Each test gives the simulated unit a correction table, lets Vswr_Table_Download() fetch it block
// by block, and compares VSWR.dat and the calibration values in G with what was set.
// Vswr_Table_Check() then loads the file into G.Vswr_Table, whose rows are numbered by frequency
// in tenths of a MHz, so 1920.1 MHz is row 19201. The header line takes the row just below the
// first point. Failure tests put a known file and known values in place first, so that a partial
// takeover shows up.
class VswrTableTest : public LinkFixture {
protected:
    QString file() const { return box.file("VSWR.dat"); }

    // The id bytes become the text "20260115" in the file's header, one-digit values padded to
    // two. Corrections travel as signed 16-bit hundredths of a dB: -0.12 is -12, FF F4. A
    // negative, a positive and a zero value cover the three ways a number is written.
    RfUnitSim::CorrectionTable threePoints() const
    {
        RfUnitSim::CorrectionTable t;
        t.startMhz = 1920.0;
        t.stepTenths = 1;
        t.id = {20, 26, 1, 15};
        t.correctionDb = {-0.12, 0.25, 0.0};  // bytes FF F4, 00 19, 00 00
        return t;
    }

    // Counts every C5 request, the one for the header included, so a download of n blocks gives n
    // + 1.
    int correctionFrames() const { return unit.countOf(0xC5); }
};

} // namespace

TEST_F(VswrTableTest, FileByteForByteAndLoadedRows)
{
    unit.setCorrectionTable(threePoints());
    Vswr_Table_Download();
    // Numbers carry a blank where a minus sign would stand and no zero before the decimal point:
    // 0.25 is written " .25" and -0.12 "-.12". Any change to this form breaks the comparison.
    EXPECT_EQ(testsupport::readAll(file()),
              QByteArray("20260115\t 1920\t .1\t 3\r\n 1920\t-.12\r\n 1920.1\t .25\r\n 1920.2\t 0\r\n"));
    EXPECT_TRUE(messages().isEmpty());

    ASSERT_TRUE(Vswr_Table_Check());
    // 1920 MHz is row 19200, so the header fields sit in row 19199. The three points take rows
    // 19200 to 19202, and 19203 must not exist.
    ASSERT_TRUE(G.Vswr_Table.has(19199));
    EXPECT_EQ(G.Vswr_Table.at(19199, 0), "20260115");
    EXPECT_EQ(G.Vswr_Table.at(19199, 1), " 1920");
    EXPECT_EQ(G.Vswr_Table.at(19200, 0), " 1920");
    EXPECT_EQ(G.Vswr_Table.at(19200, 1), "-.12");
    EXPECT_EQ(G.Vswr_Table.at(19202, 1), " 0");
    EXPECT_FALSE(G.Vswr_Table.has(19203));
}

TEST_F(VswrTableTest, CalibrationValuesFromTheHeader)
{
    RfUnitSim::CorrectionTable t = threePoints();
    t.dtpGain = -1.23;   // byte 15 = 1, bytes 16, 17 = 00 7B
    t.dtpOffset = 2.5;
    t.vswrGain = 0.07;
    t.vswrOffset = -0.5;
    unit.setCorrectionTable(t);
    Vswr_Table_Download();
    EXPECT_FLOAT_EQ(G.Dtp_Cal_Gain, -1.23f);
    EXPECT_FLOAT_EQ(G.Dtp_Cal_Offset, 2.5f);
    EXPECT_FLOAT_EQ(G.Vswr_Cal_Gain, 0.07f);
    EXPECT_FLOAT_EQ(G.Vswr_Cal_Offset, -0.5f);

    // A sign byte of 1 before a word that is itself negative gives a positive value.
    G.Rx_Buf.fill(0);
    G.Rx_Buf[15] = 1;
    G.Rx_Buf[16] = 0xFF;
    G.Rx_Buf[17] = 0x85;  // -123
    // FF 85 read as a signed word is -123, in hundredths -1.23, and the sign byte turns it into
    // 1.23. The buffer is zeroed first so that nothing of the last download takes part.
    EXPECT_FLOAT_EQ(vswrtable::decodeHeader(G.Rx_Buf).dtpGain, 1.23f);
}

TEST_F(VswrTableTest, BlocksByTableSize)
{
    // A block holds 32 points, so 33 points need a second block and 601 need 19, as 18 blocks end
    // at point 576. An empty table is asked for by its header alone.
    const struct {
        int points;
        int blocks;
    } cases[] = {{32, 1}, {33, 2}, {601, 19}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " points");
        RfUnitSim::CorrectionTable t = threePoints();
        t.correctionDb.assign(std::size_t(c.points), 0.0);
        // The values repeat every seven points, from -0.03 to 0.03. As 32 is not a multiple of
        // seven, neighbouring blocks start at different values, and a block put in the wrong place
        // would change the lines.
        for (int k = 0; k < c.points; ++k)
            t.correctionDb[std::size_t(k)] = (k % 7) * 0.01 - 0.03;
        unit.setCorrectionTable(t);
        // Without this the requests of the case before would be counted again.
        unit.clearLog();
        Vswr_Table_Download();
        EXPECT_EQ(correctionFrames(), 1 + c.blocks) << c.points;
        // The blocks asked for, in order: AA 06 01 C5 b 00 (C5 + b) % 255 ... 80.
        const auto frames = received();
        // Block 0 is the header request. The expected check byte equals 01 + C5 + b + 00, so block
        // 2 has C8. The second loop condition keeps the index inside the log when fewer frames
        // came than expected.
        for (int b = 0; b <= c.blocks && b < int(frames.size()); ++b) {
            SCOPED_TRACE(testing::Message() << "block " << b);
            EXPECT_EQ(frames[std::size_t(b)], (std::vector<uint8_t>{0xAA, 0x06, 0x01, 0xC5, uint8_t(b), 0x00,
                                                                 uint8_t((0xC6 + b) % 255), 0x80}));
        }
        const auto lines = textfile::readLines(file());
        ASSERT_TRUE(lines);
        // One header line and one line per point; with 0 points the file still has its header
        // line.
        ASSERT_EQ(lines->size(), c.points + 1);
        if (c.points == 601) {
            EXPECT_EQ(lines->at(1), " 1920\t-.03");
            EXPECT_EQ(lines->at(601), " 1980\t .02");  // point 600: 600 % 7 = 5
        }
    }
}

TEST_F(VswrTableTest, TablesAboveThreeGigahertzReadUnsigned)
{
    RfUnitSim::CorrectionTable t = threePoints();
    // Read as a signed word, 34000 would come out as -31536, and both the file's frequencies and
    // the row numbers would be wrong.
    t.startMhz = 3400.0;  // 34000 tenths: the high bit of the word is set
    unit.setCorrectionTable(t);
    Vswr_Table_Download();
    EXPECT_EQ(testsupport::readAll(file()),
              QByteArray("20260115\t 3400\t .1\t 3\r\n 3400\t-.12\r\n 3400.1\t .25\r\n 3400.2\t 0\r\n"));
    ASSERT_TRUE(Vswr_Table_Check());
    EXPECT_EQ(G.Vswr_Table.at(34000, 1), "-.12");
}

TEST_F(VswrTableTest, AFailedExchangeKeepsTheFileAndTheValues)
{
    // One point of .5, where the unit offers 601 points of 0.1: even a partly written new table
    // could not pass for this file.
    const QByteArray old("20250101\t 1920\t .1\t 1\r\n 1920\t .5\r\n");
    // The last number of each fault is the block it strikes. 0 is the header and 19 the last block
    // of 601 points, so the download fails at its start, on the way and at its very end.
    const struct {
        const char* what;
        SimFault fault;
    } cases[] = {
        {"no header reply", {SimFault::Kind::Silence, 1, 0xC5, 0, 0}},
        {"block 2 unanswered", {SimFault::Kind::Silence, 1, 0xC5, 0, 2}},
        {"block 1 cut short", {SimFault::Kind::Truncated, 1, 0xC5, 0, 1}},
        {"header with a wrong length status", {SimFault::Kind::Status4, -1, 0xC5, 0, 0}},
        {"block 19 bad checksum", {SimFault::Kind::BadChecksum, -1, 0xC5, 0, 19}},
    };
    for (const auto& c : cases) {
        // Each case starts from a reset state, so what the failed exchange before it left behind
        // cannot decide the result.
        resetProgramState();
        seriallink::setPort(&port);
        G.Flush_Rx = 1;
        unit.clearFaults();
        RfUnitSim::CorrectionTable t = threePoints();
        t.correctionDb.assign(601, 0.1);
        t.dtpGain = 0.5;
        unit.setCorrectionTable(t);
        testsupport::writeAll(file(), old);
        // When block 1, 2 or 19 fails, the header with its gain of 0.5 has already arrived. A gain
        // still at 7 shows that calibration values are taken over only once the whole table is in.
        G.Dtp_Cal_Gain = 7.0f;
        G.Vswr_Cal_Offset = -3.0f;
        unit.injectFault(c.fault);
        Vswr_Table_Download();
        EXPECT_EQ(testsupport::readAll(file()), old) << c.what;
        EXPECT_EQ(G.Dtp_Cal_Gain, 7.0f) << c.what;
        EXPECT_EQ(G.Vswr_Cal_Offset, -3.0f) << c.what;
        // VSWR.dat must be the only file in the folder: a failed download leaves no partial or
        // temporary file beside it.
        EXPECT_EQ(QDir(box.programDir()).entryList(QDir::Files), QStringList({"VSWR.dat"})) << c.what;
        // The check that follows loads the old file.
        G.Comm_Fail = 0;
        ASSERT_TRUE(Vswr_Table_Check()) << c.what;
        EXPECT_EQ(G.Vswr_Table.at(19200, 1), " .5") << c.what;
    }
}

TEST_F(VswrTableTest, AnswerToAnotherBlockStopsTheDownload)
{
    // The unit stays silent to block 1; what comes instead is a good frame for block 2.
    const QByteArray old("old\t 1920\t .1\t 1\r\n");
    testsupport::writeAll(file(), old);
    // Three points fit into one block, so block 1 is the only one awaited after the header.
    unit.setCorrectionTable(threePoints());
    unit.injectFault({SimFault::Kind::Silence, 1, 0xC5, 0, 1});
    const auto other = FrameCodec::build(0, 0xC5, 2, std::vector<uint8_t>(66, 0));
    port.inject(other.data(), other.size(), 100);
    Vswr_Table_Download();
    // Byte 5 holds the block number of the answer. The 2 proves that the injected frame did
    // arrive, so the download stopped because of the wrong number and not for want of an answer.
    EXPECT_EQ(G.Rx_Buf[5], 2);
    EXPECT_EQ(testsupport::readAll(file()), old);
    EXPECT_EQ(G.Dtp_Cal_Gain, 0.0f);
}

TEST_F(VswrTableTest, DamagedFilesLoadOrAreLeftAlone)
{
    // The row count includes the header row and follows the header's count, not the lines present:
    // a count of 2 with a single line after it still gives 3 rows, and a count of 1 ignores
    // further lines. A count of 2.5 is taken as 2.
    const struct {
        const char* what;
        QByteArray bytes;
        bool loads;
        int firstRow;
        int rows;
    } cases[] = {
        {"empty", "", false, 0, 0},
        {"empty first line", "\r\n 1920\t .5\r\n", false, 0, 0},
        {"three header fields", "id\t 1920\t .1\r\n", false, 0, 0},
        {"start 0", "id\t 0\t .1\t 3\r\n", false, 0, 0},
        {"negative start", "id\t-1920\t .1\t 3\r\n", false, 0, 0},
        {"start not a number", "id\tabc\t .1\t 3\r\n", false, 0, 0},
        {"negative count", "id\t 1920\t .1\t-5\r\n", false, 0, 0},
        {"count beyond 16 bits", "id\t 1920\t .1\t 1e12\r\n", false, 0, 0},
        {"start beyond any row", "id\t 1e300\t .1\t 3\r\n", false, 0, 0},
        {"more lines than points", "id\t 1920\t .1\t 1\r\n 1920\t .5\r\n 1920.1\t .6\r\nx\r\n", true, 19199, 2},
        {"lines of one field", "id\t 1920\t .1\t 2\r\n 1920\r\n", true, 19199, 3},
        {"count with a fraction", "id\t 1920\t .1\t 2.5\r\n", true, 19199, 3},
        {"bytes of no text", "\x01\x80\xFF\t 1920\t\t9\r\n\xFE", true, 19199, 10},
    };
    for (const auto& c : cases) {
        G.Vswr_Table = {};
        // The marker table shows whether a refused file leaves the loaded one alone. Its only row
        // is number -7, which no file in the list could produce.
        G.Vswr_Table.First = -7;  // a table loaded before
        G.Vswr_Table.Rows.resize(1, {"kept", "kept"});
        testsupport::writeAll(file(), c.bytes);
        EXPECT_EQ(Vswr_Table_Check(), c.loads) << c.what;
        if (c.loads) {
            EXPECT_EQ(G.Vswr_Table.First, c.firstRow) << c.what;
            EXPECT_EQ(int(G.Vswr_Table.Rows.size()), c.rows) << c.what;
        } else {
            EXPECT_EQ(G.Vswr_Table.First, -7) << c.what;
            EXPECT_EQ(G.Vswr_Table.at(-7, 0), "kept") << c.what;
        }
    }
    // A missing file is refused just like a damaged one.
    QFile::remove(file());
    EXPECT_FALSE(Vswr_Table_Check());
}
