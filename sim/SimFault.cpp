/*
 * Turns the text form of a link fault into a SimFault and maps fault kinds to and from their
 * names. One table, kNames, serves both directions, so a new kind needs a row there before parse
 * can accept it. parse splits the text at colons, looks the first field up through kindOf and
 * reads the numbers with parseInt; the first bad field ends it with nullopt.
 */
#include "SimFault.h"

#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {
// One row per fault: its kind and its name on the command line.
constexpr std::array<std::pair<SimFault::Kind, const char*>, 10> kNames = {{
    {SimFault::Kind::Silence, "silence"},
    {SimFault::Kind::BadHeader, "bad-header"},
    {SimFault::Kind::BadTerminator, "bad-terminator"},
    {SimFault::Kind::BadChecksum, "bad-checksum"},
    {SimFault::Kind::Status3, "status3"},
    {SimFault::Kind::Status4, "status4"},
    {SimFault::Kind::Status5, "status5"},
    {SimFault::Kind::LongLen, "long-len"},
    {SimFault::Kind::Truncated, "truncated"},
    {SimFault::Kind::Delay, "delay"},
}};

// The whole string must be a number. An empty one is refused first because strtol would stop at
// its terminator and it would pass as 0.
bool parseInt(const std::string& s, int base, int& out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, base);
    if (*end != '\0')
        return false;
    out = static_cast<int>(v);
    return true;
}
} // namespace

const char* SimFault::name(Kind k)
{
    for (const auto& [kind, text] : kNames)
        if (kind == k)
            return text;
    return "?";
}

std::optional<SimFault::Kind> SimFault::kindOf(const std::string& name)
{
    for (const auto& [kind, text] : kNames)
        if (name == text)
            return kind;
    return std::nullopt;
}

std::optional<SimFault> SimFault::parse(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = text.find(':', start);
        parts.push_back(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    const std::size_t n = parts.size();
    if (n > 4)
        return std::nullopt;
    SimFault f;
    std::string head = parts[0];
    const std::size_t eq = head.find('=');
    if (eq != std::string::npos) {
        if (!parseInt(head.substr(eq + 1), 10, f.delayMs) || f.delayMs < 0)
            return std::nullopt;
        head = head.substr(0, eq);
    }
    const auto kind = kindOf(head);
    // Only delay may carry a time, so "silence=5" is refused, while a bare "delay" keeps delayMs
    // at 0.
    if (!kind || (eq != std::string::npos && *kind != Kind::Delay))
        return std::nullopt;
    f.kind = *kind;
    if (n >= 2 && (!parseInt(parts[1], 10, f.count) || f.count == 0 || f.count < -1))
        return std::nullopt;
    // In base 16 "0C" is command 12. A negative code is refused, so matching any command means
    // leaving this field out, and the skip after it.
    if (n >= 3 && (!parseInt(parts[2], 16, f.command) || f.command < 0 || f.command > 255))
        return std::nullopt;
    if (n >= 4 && (!parseInt(parts[3], 10, f.skip) || f.skip < 0))
        return std::nullopt;
    return f;
}
