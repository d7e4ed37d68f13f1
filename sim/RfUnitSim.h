#pragma once
// A model of the analyzer's RF unit as its serial link shows it: it takes command frames,
// keeps the state they set (carrier frequencies, levels, HPAs, paths, ALC, bandwidth, band
// select) and answers each frame with a reply in the layout the program reads. Link faults are
// switches on it, and every frame it received is logged. Thread-safe: a pty server may feed it
// from its own thread while a test changes its settings.
#include "PimSource.h"
#include "SimFault.h"

#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

class RfUnitSim {
public:
    struct Identity {
        uint8_t band = 1;                          // band code of the unit
        std::array<uint8_t, 4> calDate{20, 26, 1, 15};
        std::array<uint8_t, 4> version{1, 0, 1, 21};  // "V01000121"
        std::array<uint8_t, 4> serial{12, 34, 56, 78};
    };

    // The feed line behind the unit for the fault-location readings. A fault at distance D on
    // a cable of velocity factor VF delays by tau = D / (0.3 VF) ns one way. The phase detector
    // (10 mV per degree of the round trip) moves 0.72 tau mV per 0.1 MHz and folds at 0 and at
    // its full scale: 1800 mV on channel 1 (at the last measured IM frequency), 1836 mV on
    // channel 3 (at carrier 1). Channel 4 reads 30 (RL(f) + 27 + c(f)) mV at carrier 1's
    // frequency, c being the unit's table correction there. Readings depend only on frequency.
    struct Reflection {
        double mhz = 0;                // where (within 0.05 MHz) the return loss is rlDb
        double rlDb = 0;
    };
    struct Line {
        double faultDistanceM = 25.0;  // distance of the reflection / PIM source
        double velocityFactor = 0.88;  // of the cable
        double returnLossDb = -20.0;   // seen by the magnitude detector (0 or below)
        double detectorNoiseV = 0.0;   // noise of each detector reading (none unless asked)
        std::vector<Reflection> reflections;
    };

    // The unit's VSWR correction table and the calibration values sent with it.
    struct CorrectionTable {
        bool present = true;           // false: the unit answers 0xC5 with status 3
        double startMhz = 1920.0;
        int stepTenths = 1;            // step in units of 0.1 MHz
        std::vector<double> correctionDb = std::vector<double>(601, 0.0);
        int points = -1;               // n of the header; -1 = the number of values
        std::array<uint8_t, 4> id{20, 26, 1, 15};
        double dtpGain = 0.0, dtpOffset = 0.0, vswrGain = 0.0, vswrOffset = 0.0;
    };

    // The state the commands set, by carrier (index 1 and 2; 0 unused).
    struct State {
        std::array<double, 3> freqMhz{};
        std::array<double, 3> levelDbm{16.0, 16.0, 16.0};
        std::array<bool, 3> hpaOn{};
        std::array<bool, 3> pathOn{};   // path byte 0 = on, 1 = off
        bool alcOn = false;
        int bandwidth = 0;
        int bandSelect = 0;
        int started = 0;                // start commands seen
        double refLevelDbm = 0.0;       // last 0x70 value + 1, / 10
        int soundLevel = 0;             // last 0x71 data byte
        int soundOn = 0;                // last 0x71 index
        double lastImMhz = 0.0;         // first frequency of the last measure command
    };

    struct Received {
        int64_t ms = 0;                 // time the frame was taken
        std::vector<uint8_t> bytes;     // the frame as received
        bool wellFormed = false;
    };

    struct Reply {
        std::vector<uint8_t> bytes;
        int delayMs = 0;
        // At the line's pace (setLinePace): the time the command and this reply take on the
        // line, microseconds, on top of delayMs; 0 otherwise.
        int wireUs = 0;
    };

    // The serial line's pace: 115200 baud, 8N1 (ten bits a byte), microseconds for `bytes`.
    static int wireUs(std::size_t bytes) { return static_cast<int>((bytes * 10 * 1000000 + 57600) / 115200); }

    static constexpr std::size_t kLogCapacity = 100000;

    explicit RfUnitSim(uint64_t seed = 1);

    // Takes bytes from the line; returns the replies to the frames they completed.
    std::vector<Reply> receive(const uint8_t* bytes, std::size_t count, int64_t nowMs);

    // Settings, changeable at run time.
    void setIdentity(const Identity& id);
    Identity identity() const;
    void setBandCode(uint8_t code);
    void setPim(const PimSource::Settings& s);
    PimSource::Settings pim() const;
    void reseed(uint64_t seed);
    void setHpaTemperature(int hpa, double degrees);  // hpa 1 or 2
    void setReverse(bool on);                         // HPA reverse power reported
    // HPA reverse power reported from the n-th detector (0x50) reply on, counted from this
    // call; 0 = never.
    void setReverseAtDetectorReply(int n);
    // The next detector replies read these millivolts, in order, before the line's readings
    // come back.
    void queueDetectorReadings(const std::vector<int>& mv);
    void setAlcError(bool on);                        // ALC status byte of the measure reply
    void setOptionalCommands(bool known);             // false: 0x70 and 0x71 get status 3
    void setLine(const Line& line);
    Line line() const;
    void setCorrectionTable(const CorrectionTable& t);
    CorrectionTable correctionTable() const;
    void setReplyDelayMs(int ms);                     // every reply this late (0 = at once)
    // Every reply as late as its command and itself take on the line (wireUs); off: at once.
    // The model answers at once unless told; the rfunit-sim program keeps the line's pace.
    void setLinePace(bool on);
    // Status report (0x0B) byte at frame position 6 to 34 set to `value` in place of the one the
    // unit's state gives; a value below 0 gives that position back to the state. False for a
    // position or value out of range.
    bool setStatusByte(int position, int value);
    void clearStatusBytes();
    static constexpr int kStatusFirst = 6;
    static constexpr int kStatusLast = 34;

    // Faults, applied to the next matching replies in the order given.
    void injectFault(const SimFault& f);
    void clearFaults();

    State state() const;
    std::vector<Received> log() const;  // the latest frames, oldest first
    // How many of the latest frames the log keeps (kLogCapacity unless set; at least 1).
    void setLogCapacity(std::size_t frames);
    // Frames received with this command code (byte 4) since the log was cleared.
    int countOf(int command) const;
    void clearLog();

private:
    std::vector<uint8_t> handleFrame(const std::vector<uint8_t>& frame, bool wellFormed);
    std::vector<uint8_t> answer(uint8_t status, uint8_t command, uint8_t index,
                                const std::vector<uint8_t>& data) const;
    std::vector<uint8_t> measureReply(uint8_t command, uint8_t index,
                                      const std::vector<uint8_t>& data);
    std::vector<uint8_t> statusReport();
    std::vector<uint8_t> detectorReply(uint8_t channel);
    double phaseMv(double mhz, double fullScaleMv) const;
    double correctionAt(double mhz) const;
    std::vector<uint8_t> correctionReply(uint8_t block);
    double measuredCarrier(int k);
    Reply applyFault(uint8_t command, std::vector<uint8_t> reply, bool& drop);

    mutable std::mutex m_mutex;
    Identity m_id;
    PimSource m_pim;
    Line m_line;
    CorrectionTable m_table;
    State m_state;
    std::array<double, 3> m_temp{0.0, 38.5, 39.0};
    bool m_reverse = false;
    int m_reverseAt = 0;        // detector reply that starts reporting reverse power
    int m_detectorReplies = 0;  // detector replies since setReverseAtDetectorReply
    std::deque<int> m_detectorScript;  // readings queued by queueDetectorReadings
    bool m_alcError = false;
    bool m_optional = true;
    int m_delayMs = 0;
    bool m_linePace = false;
    std::array<int, kStatusLast + 1> m_statusBytes = filledMinusOne();  // -1 = from the state
    static constexpr std::array<int, kStatusLast + 1> filledMinusOne()
    {
        std::array<int, kStatusLast + 1> a{};
        a.fill(-1);
        return a;
    }
    std::deque<SimFault> m_faults;
    std::vector<uint8_t> m_in;   // bytes not yet part of a complete frame
    std::deque<Received> m_log;  // the latest m_logCapacity frames
    std::size_t m_logCapacity = kLogCapacity;
    std::array<int, 256> m_counts{};
};
