#pragma once
// A link fault the simulated unit puts on its replies, on request.
#include <optional>
#include <string>

struct SimFault {
    enum class Kind {
        Silence,        // no reply at all
        BadHeader,      // first byte not 0xAA
        BadTerminator,  // last byte not 0x80
        BadChecksum,    // checksum off by one
        Status3,        // reply with status 3 (invalid command)
        Status4,        // reply with status 4 (invalid data length)
        Status5,        // reply with status 5 (invalid or missing header)
        LongLen,        // LEN byte above 253
        Truncated,      // only the first half of the reply
        Delay,          // the reply comes delayMs late
    };

    Kind kind = Kind::Silence;
    int count = 1;       // replies it applies to; -1 = until cleared
    int command = -1;    // only replies to this command code; -1 = any
    int delayMs = 0;     // Delay: how late
    int skip = 0;        // replies (of that command) that pass untouched before the first fault

    static const char* name(Kind k);
    // "silence", "bad-header", ..., "delay"; nullopt for an unknown name.
    static std::optional<Kind> kindOf(const std::string& name);
    // "KIND[:COUNT[:COMMAND[:SKIP]]]", COMMAND in hex ("bad-checksum:4:0C"; "silence:1:02:1"
    // spares the first reply to command 02 and drops the second); Delay takes its time from
    // "delay=MS" ("delay=3000:1"). nullopt when the text is not a fault.
    static std::optional<SimFault> parse(const std::string& text);
};
