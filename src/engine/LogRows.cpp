#include "engine/LogRows.h"

#include "platform/VbNum.h"

#include <cmath>
#include <optional>
#include <utility>

namespace engine {

namespace {

// How the level text of a row is kept.
enum LevelKind : uint8_t {
    LevelMeasure = 0,  // hundredths, text "####.00" (measurement step)
    LevelSweep = 1,    // hundredths, text "###0.00" (sweep step)
    LevelText = 2,     // a pool id: the text as it came
};

const QString kMeasurePattern = QStringLiteral("####.00");
const QString kSweepPattern = QStringLiteral("###0.00");

QString twoDigits(int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }

// The hundredths of a level text that "####.00" (no zero before the point) or "###0.00" (at
// least one digit before it) writes exactly: an optional "-", the whole part without leading
// zeros, ".", two digits. nullopt for any other text, and for a "-" before a zero value.
std::optional<std::pair<int32_t, LevelKind>> levelNumber(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    const bool negative = n > 0 && text[0] == QLatin1Char('-');
    if (negative)
        ++i;
    const qsizetype wholeStart = i;
    int64_t value = 0;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        value = value * 10 + (text[i].unicode() - '0');
        if (value > 20000000)
            return std::nullopt;
        ++i;
    }
    const qsizetype wholeDigits = i - wholeStart;
    if (i + 3 != n || text[i] != QLatin1Char('.'))
        return std::nullopt;
    for (qsizetype k = i + 1; k < n; ++k) {
        if (!text[k].isDigit() || text[k].unicode() >= 128)
            return std::nullopt;
        value = value * 10 + (text[k].unicode() - '0');
    }
    LevelKind kind = LevelMeasure;
    if (wholeDigits == 0) {
        kind = LevelMeasure;  // ".50"
    } else if (text[wholeStart] == QLatin1Char('0')) {
        if (wholeDigits != 1)
            return std::nullopt;  // leading zeros
        kind = LevelSweep;        // "0.50"
    } else {
        // A whole part of 1 or more reads the same in both formats.
        kind = LevelMeasure;
    }
    if (negative && value == 0)
        return std::nullopt;
    return std::pair<int32_t, LevelKind>{static_cast<int32_t>(negative ? -value : value), kind};
}

} // namespace

float logRowDbm(const QString& level, float meanCarrierDbm)
{
    return static_cast<float>(vb::Val(level)) + meanCarrierDbm;
}

QString logRowDbmText(float dbm) { return vb::Format(dbm, "00.0"); }

struct LogRows::Row {
    int32_t day = 0;      // Julian day of the local date
    int32_t msOfDay = 0;  // local time of day, ms
    uint32_t captions = 0;
    uint32_t imFreq = 0;
    int32_t level = 0;
    float dbm = 0;
    int16_t order = 0;
    uint8_t levelKind = LevelMeasure;
};

// Texts kept once, each under a number.
class LogRows::Pool {
public:
    uint32_t id(const QString& text)
    {
        if (m_last >= 0 && m_texts[static_cast<std::size_t>(m_last)] == text)
            return static_cast<uint32_t>(m_last);
        auto it = m_index.constFind(text);
        uint32_t id = 0;
        if (it != m_index.constEnd()) {
            id = it.value();
        } else {
            id = static_cast<uint32_t>(m_texts.size());
            m_texts.push_back(text);
            m_index.insert(text, id);
            m_bytes += static_cast<std::size_t>(text.size()) * 2 * 2 + 64;
        }
        m_last = static_cast<int64_t>(id);
        return id;
    }
    const QString& text(uint32_t id) const { return m_texts[id]; }
    std::size_t bytes() const { return m_bytes + m_texts.capacity() * sizeof(QString); }

private:
    std::vector<QString> m_texts;
    QHash<QString, uint32_t> m_index;
    int64_t m_last = -1;
    std::size_t m_bytes = 0;
};

LogRows::LogRows() : m_texts(std::make_unique<Pool>()) {}

LogRows::~LogRows() = default;

LogRows::Row& LogRows::slot(qsizetype i) const
{
    return m_chunks[static_cast<std::size_t>(i / kChunkRows)][static_cast<std::size_t>(i % kChunkRows)];
}

void LogRows::append(const QDateTime& at, const Captions& captions, short order,
                     const QString& imFreq, const QString& level, float meanCarrierDbm)
{
    if (m_count % kChunkRows == 0)
        m_chunks.push_back(std::make_unique<Row[]>(static_cast<std::size_t>(kChunkRows)));
    Row& r = slot(m_count);
    r.day = static_cast<int32_t>(at.date().toJulianDay());
    r.msOfDay = at.time().msecsSinceStartOfDay();

    if (!m_haveLast || captions != m_lastCaptions) {
        std::array<uint32_t, 4> ids{};
        for (std::size_t i = 0; i < ids.size(); ++i)
            ids[i] = m_texts->id(captions[i]);
        const QByteArray key(reinterpret_cast<const char*>(ids.data()), sizeof(ids));
        auto it = m_captionSetIndex.constFind(key);
        if (it == m_captionSetIndex.constEnd()) {
            m_lastSet = static_cast<uint32_t>(m_captionSets.size());
            m_captionSets.push_back(ids);
            m_captionSetIndex.insert(key, m_lastSet);
        } else {
            m_lastSet = it.value();
        }
        m_lastCaptions = captions;
        m_haveLast = true;
    }
    r.captions = m_lastSet;
    r.imFreq = m_texts->id(imFreq);
    r.order = order;

    // A level text in one of the two level formats is kept as its hundredths; any other text
    // as it came.
    const std::optional<std::pair<int32_t, LevelKind>> number = levelNumber(level);
    if (number) {
        r.levelKind = number->second;
        r.level = number->first;
    } else {
        r.levelKind = LevelText;
        r.level = static_cast<int32_t>(m_texts->id(level));
    }
    r.dbm = logRowDbm(level, meanCarrierDbm);
    ++m_count;
}

QString LogRows::row(qsizetype i) const
{
    if (i < 0 || i >= m_count)
        return QString();
    const Row& r = slot(i);
    const QDate d = QDate::fromJulianDay(r.day);
    const QTime t = QTime::fromMSecsSinceStartOfDay(r.msOfDay);
    const auto& set = m_captionSets[r.captions];
    QString level;
    switch (r.levelKind) {
    case LevelMeasure:
        level = vb::Format(r.level / 100.0, kMeasurePattern);
        break;
    case LevelSweep:
        level = vb::Format(r.level / 100.0, kSweepPattern);
        break;
    default:
        level = m_texts->text(static_cast<uint32_t>(r.level));
        break;
    }
    QString s;
    s.reserve(96);
    s += QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
    s += QLatin1Char('-') + twoDigits(d.month()) + QLatin1Char('-') + twoDigits(d.day());
    s += QLatin1Char(',') + twoDigits(t.hour()) + QLatin1Char(':') + twoDigits(t.minute()) +
         QLatin1Char(':') + twoDigits(t.second()) + QLatin1Char('.') +
         QString::number(t.msec()).rightJustified(3, QLatin1Char('0'));
    for (uint32_t id : set)
        s += QLatin1Char(',') + m_texts->text(id);
    s += QLatin1Char(',') + QString::number(r.order);
    s += QLatin1Char(',') + m_texts->text(r.imFreq);
    s += QLatin1Char(',') + level;
    s += QLatin1Char(',') + logRowDbmText(r.dbm);
    return s;
}

QStringList LogRows::rows() const
{
    QStringList out;
    out.reserve(m_count);
    for (qsizetype i = 0; i < m_count; ++i)
        out.push_back(row(i));
    return out;
}

std::size_t LogRows::memoryBytes() const
{
    return m_chunks.size() * static_cast<std::size_t>(kChunkRows) * sizeof(Row) +
           m_chunks.capacity() * sizeof(void*) + m_texts->bytes() +
           m_captionSets.capacity() * sizeof(std::array<uint32_t, 4>) +
           static_cast<std::size_t>(m_captionSetIndex.size()) * 64;
}

} // namespace engine
