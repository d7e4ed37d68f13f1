#pragma once
// The measurement log of one RF-on period (G.Log_Rows for receive band 1, G.Log_Rows2 for
// band 2): one comma-separated row per IM result, kept in memory for the remote client's log
// query, which reads every row of the run. A row's ten fields are
//   date "yyyy-mm-dd", time "hh:mm:ss.mmm", the carrier read-outs lblfreq(1), lblfreq(2),
//   lblpower(1), lblpower(2) as shown, IM order, IM frequency text, dBc level text, and the dBm
//   level (the level text's value + the mean carrier level, "00.0").
//
// Rows are stored compactly, not as texts: the date and time as numbers, the read-out and
// frequency texts (which repeat from row to row) once each in a pool, the level as its hundredths
// when its text is a number in one of the two level formats, the dBm value as a Single. A
// million rows take about 28 MB; row(i) rebuilds the text exactly.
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

    LogRows();
    ~LogRows();
    LogRows(const LogRows&) = delete;
    LogRows& operator=(const LogRows&) = delete;

    // Appends one row taken at local time `at` (its milliseconds give the time's fraction).
    void append(const QDateTime& at, const Captions& captions, short order, const QString& imFreq,
                const QString& level, float meanCarrierDbm);

    qsizetype size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    // Row i (0 = the first of the run) as its text.
    QString row(qsizetype i) const;
    // Every row, in the order appended.
    QStringList rows() const;
    // Bytes held for the rows and their text pools.
    std::size_t memoryBytes() const;

private:
    struct Row;
    class Pool;
    Row& slot(qsizetype i) const;

    static constexpr qsizetype kChunkRows = 8192;
    std::vector<std::unique_ptr<Row[]>> m_chunks;
    qsizetype m_count = 0;
    std::unique_ptr<Pool> m_texts;                   // read-out, frequency and odd level texts
    std::vector<std::array<uint32_t, 4>> m_captionSets;
    QHash<QByteArray, uint32_t> m_captionSetIndex;   // the four text ids, as bytes
    uint32_t m_lastSet = 0;
    Captions m_lastCaptions;
    bool m_haveLast = false;
};

} // namespace engine
