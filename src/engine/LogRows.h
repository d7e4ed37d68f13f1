#pragma once
// The measurement log of one RF-on period (G.Log_Rows for receive band 1, G.Log_Rows2 for
// band 2): one comma-separated row per IM result, kept for the remote client's log query, which
// reads every row of the run. A row's ten fields are
//   date "yyyy-mm-dd", time "hh:mm:ss.mmm", the carrier read-outs lblfreq(1), lblfreq(2),
//   lblpower(1), lblpower(2) as shown, IM order, IM frequency text, dBc level text, and the dBm
//   level (the level text's value + the mean carrier level, "00.0").
//
// Rows are stored compactly, not as texts: the date and time as numbers, the read-out and
// frequency texts (which repeat from row to row) once each in a pool, the level as its hundredths
// when its text is a number in one of the two level formats, the dBm value as a Single: 28 bytes
// a row. They fill a block in memory; each full block goes to the run's file in the program
// folder (LogRowFile), so memory holds the pool, the block being filled and the one block last
// read, however long the run. row(i) rebuilds the text exactly.
//
// A block the file does not take (a full disk) ends the log: the rows kept so far, that block
// included, stay readable; later rows are not kept (ended() tells the caller once it happens).
#include "engine/LogRowFile.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// The dBm field: the numeric value of the level text ("." as the decimal point, 0 for a text
// that does not begin with a number) plus the mean carrier level, as a Single.
float logRowDbm(const QString& level, float meanCarrierDbm);
// Its text: at least two integer digits and one decimal ("-05.0", "-69.1", "-110.0").
QString logRowDbmText(float dbm);

class LogRows {
public:
    // The carrier read-outs copied into fields 3 to 6.
    using Captions = std::array<QString, 4>;

    // Rows per block.
    static constexpr qsizetype kBlockRows = 4096;

    // The file of full blocks lies in `folder` (the program folder unless given).
    explicit LogRows(const QString& folder = QString());
    ~LogRows();
    LogRows(const LogRows&) = delete;
    LogRows& operator=(const LogRows&) = delete;

    // Appends one row taken at local time `at` (its milliseconds give the time's fraction).
    // Nothing once the log has ended.
    void append(const QDateTime& at, const Captions& captions, short order, const QString& imFreq,
                const QString& level, float meanCarrierDbm);
    // The file took no more rows: the log has ended; why (the system's text, "No space left on
    // device").
    bool ended() const { return m_ended; }
    QString endReason() const { return m_file.error(); }

    qsizetype size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    // Row i (0 = the first of the run) as its text ("" when its block cannot be read back).
    QString row(qsizetype i) const;
    // Every row, in the order appended.
    QStringList rows() const;
    // Bytes held in memory for the rows and their text pools.
    std::size_t memoryBytes() const;
    // The file of the full blocks ("" before the first one).
    const QString& filePath() const { return m_file.path(); }

private:
    struct Row;
    class Pool;
    // Row i, or nullptr when its block cannot be read back.
    const Row* slot(qsizetype i) const;

    LogRowFile m_file;
    std::unique_ptr<Row[]> m_tail;           // the block being filled: rows m_stored on
    qsizetype m_stored = 0;                  // rows in the file (whole blocks)
    qsizetype m_count = 0;
    bool m_ended = false;
    mutable std::unique_ptr<Row[]> m_read;   // the block last read from the file
    mutable qsizetype m_readBlock = -1;
    std::unique_ptr<Pool> m_texts;                   // read-out, frequency and odd level texts
    std::vector<std::array<uint32_t, 4>> m_captionSets;
    QHash<QByteArray, uint32_t> m_captionSetIndex;   // the four text ids, as bytes
    uint32_t m_lastSet = 0;
    Captions m_lastCaptions;
    bool m_haveLast = false;
};

} // namespace engine
