#include "engine/LogRows.h"

#include "platform/Paths.h"
#include "platform/VbNum.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <optional>
#include <type_traits>
#include <utility>

namespace engine {

namespace {

// How the level text of a row is kept.
enum LevelKind : uint8_t {
    LevelMeasure = 0,  // hundredths, text "####.00" (measurement step)
    LevelSweep = 1,    // hundredths, text "###0.00" (sweep step)
    LevelText = 2,     // a pool id: the text as it came
};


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

// Writes v (0 <= v < 10^width) with `width` digits, leading zeros included.
char* putDigits(char* p, int v, int width)
{
    for (int k = width - 1; k >= 0; --k, v /= 10)
        p[k] = static_cast<char>('0' + v % 10);
    return p + width;
}

// The level text a kept level number stands for: its hundredths as "####.00" writes them (no
// digit before the point for a whole part of 0) or as "###0.00" (one zero there), which is what
// formatting the value with the pattern gives back.
char* putLevel(char* p, int32_t hundredths, uint8_t kind)
{
    if (hundredths < 0)
        *p++ = '-';
    const int64_t magnitude = hundredths < 0 ? -int64_t(hundredths) : int64_t(hundredths);
    const int64_t whole = magnitude / 100;
    if (whole > 0 || kind == LevelSweep)
        p = std::to_chars(p, p + 12, whole).ptr;
    *p++ = '.';
    return putDigits(p, static_cast<int>(magnitude % 100), 2);
}

// logRowDbmText through a small cache: a log's dBm values repeat, and formatting one is the
// dearest part of a row.
const QString& dbmText(float dbm)
{
    struct Entry {
        uint32_t bits = 0;
        bool set = false;
        QString text;
    };
    thread_local std::array<Entry, 1024> cache;
    const uint32_t bits = std::bit_cast<uint32_t>(dbm);
    Entry& e = cache[(bits ^ (bits >> 10) ^ (bits >> 20)) % cache.size()];
    if (!e.set || e.bits != bits) {
        e.text = logRowDbmText(dbm);
        e.bits = bits;
        e.set = true;
    }
    return e.text;
}

} // namespace

float logRowDbm(const QString& level, float meanCarrierDbm)
{
    return static_cast<float>(vb::Val(level)) + meanCarrierDbm;
}

QString logRowDbmText(float dbm) { return vb::Format(dbm, "00.0"); }

// A row as the block and the file hold it (the file is this process's own: written and read
// back as it lies in memory).
struct LogRows::Row {
    int32_t day = 0;      // Julian day of the local date
    int32_t msOfDay = 0;  // local time of day, ms
    uint32_t captions = 0;
    uint32_t imFreq = 0;
    int32_t level = 0;
    float dbm = 0;
    int16_t order = 0;
    uint8_t levelKind = LevelMeasure;
    uint8_t spare = 0;    // written as 0 rather than as whatever a padding byte holds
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

LogRows::LogRows(const QString& folder)
    : m_file(folder.isEmpty() ? paths::programDir() : folder), m_texts(std::make_unique<Pool>())
{
    static_assert(sizeof(Row) == 28 && std::is_trivially_copyable_v<Row>);
}

LogRows::~LogRows() = default;

namespace {
constexpr std::size_t kBlockBytes = static_cast<std::size_t>(LogRows::kBlockRows) * 28;
}

const LogRows::Row* LogRows::slot(qsizetype i) const
{
    if (i >= m_stored)
        return &m_tail[static_cast<std::size_t>(i - m_stored)];
    const qsizetype block = i / kBlockRows;
    if (block != m_readBlock) {
        if (!m_read)
            m_read = std::make_unique<Row[]>(static_cast<std::size_t>(kBlockRows));
        m_readBlock = -1;
        if (!m_file.read(static_cast<std::size_t>(block) * kBlockBytes, m_read.get(), kBlockBytes))
            return nullptr;
        m_readBlock = block;
    }
    return &m_read[static_cast<std::size_t>(i % kBlockRows)];
}

void LogRows::append(const QDateTime& at, const Captions& captions, short order,
                     const QString& imFreq, const QString& level, float meanCarrierDbm)
{
    if (m_ended)
        return;
    if (!m_tail)
        m_tail = std::make_unique<Row[]>(static_cast<std::size_t>(kBlockRows));
    Row& r = m_tail[static_cast<std::size_t>(m_count - m_stored)];
    r = Row{};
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

    // A full block goes to the file and the block starts again; one the file does not take
    // stays here, the last of the log.
    if (m_count - m_stored == kBlockRows) {
        if (m_file.append(m_tail.get(), kBlockBytes))
            m_stored = m_count;
        else
            m_ended = true;
    }
}

QString LogRows::row(qsizetype i) const
{
    if (i < 0 || i >= m_count)
        return QString();
    const Row* stored = slot(i);
    if (!stored)
        return QString();
    const Row& r = *stored;
    const QDate d = QDate::fromJulianDay(r.day);
    const QTime t = QTime::fromMSecsSinceStartOfDay(r.msOfDay);
    QString s;
    s.reserve(96);
    // Date and time: "yyyy-mm-dd,hh:mm:ss.mmm".
    char head[32];
    char* p = head;
    if (d.year() >= 0 && d.year() <= 9999)
        p = putDigits(p, d.year(), 4);
    else
        s.append(QString::number(d.year()).rightJustified(4, QLatin1Char('0')));
    *p++ = '-';
    p = putDigits(p, d.month(), 2);
    *p++ = '-';
    p = putDigits(p, d.day(), 2);
    *p++ = ',';
    p = putDigits(p, t.hour(), 2);
    *p++ = ':';
    p = putDigits(p, t.minute(), 2);
    *p++ = ':';
    p = putDigits(p, t.second(), 2);
    *p++ = '.';
    p = putDigits(p, t.msec(), 3);
    s.append(QLatin1StringView(head, p - head));
    for (uint32_t id : m_captionSets[r.captions]) {
        s.append(QLatin1Char(','));
        s.append(m_texts->text(id));
    }
    char order[8];
    s.append(QLatin1Char(','));
    s.append(QLatin1StringView(order, std::to_chars(order, order + sizeof order, r.order).ptr - order));
    s.append(QLatin1Char(','));
    s.append(m_texts->text(r.imFreq));
    s.append(QLatin1Char(','));
    if (r.levelKind == LevelText) {
        s.append(m_texts->text(static_cast<uint32_t>(r.level)));
    } else {
        char level[24];
        s.append(QLatin1StringView(level, putLevel(level, r.level, r.levelKind) - level));
    }
    s.append(QLatin1Char(','));
    s.append(dbmText(r.dbm));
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
    return (m_tail ? kBlockBytes : 0) + (m_read ? kBlockBytes : 0) + m_texts->bytes() +
           m_captionSets.capacity() * sizeof(std::array<uint32_t, 4>) +
           static_cast<std::size_t>(m_captionSetIndex.size()) * 64;
}

} // namespace engine
