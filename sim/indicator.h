// The simulated indicator: the command parser for what the program sends,
// the crosshead and specimen model, and the reply frames. A test tool, not
// part of the program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qirel::sim {

inline constexpr char kStx = '\x02';
inline constexpr char kEtx = '\x03';
inline constexpr char kEot = '\x04';

// One command as it arrived, bytes exactly as received.
struct Command {
    enum Kind {
        PollLoad,      // "L0"
        PollDisp,      // "S0"
        LoadRange,     // "LA".."LD" (value 0..3)
        DispRange,     // "SA".."SD" (value 0..3)
        LoadTare,      // "LZ"
        DispTare,      // "SZ"
        Up,            // STX "SH" ETX
        Down,          // STX "SL" ETX
        Stop,          // STX "ST" ETX
        Return,        // STX "SU" ETX
        Speed,         // STX "SC" digits ETX (value = the count)
        Unknown,       // anything else (bytes kept in `raw`)
    };
    Kind kind = Unknown;
    long value = 0;
    std::string raw;
};

// Splits the byte stream into commands: bare two-letter commands and STX …
// ETX frames, with no terminator between them, in any pieces.
class CommandParser {
public:
    // Appends the commands completed by these bytes to `out`.
    void Feed(std::string_view bytes, std::vector<Command>& out);

private:
    void Emit(std::vector<Command>& out);
    std::string pending_;
    bool framed_ = false;
};

// Printable form of raw bytes: printable ASCII as is, others as \xHH.
std::string Escape(std::string_view bytes);

// A value field of 7 characters (sign and six digits) and its decimals digit:
// the most decimals up to `maxDecimals` that still fit; clamped beyond.
std::string ValueField(double value, int maxDecimals);

struct SpecimenConfig {
    int mode = 1;               // 1 tension (pulled as the crosshead rises), -1 compression
    double slack = 0.5;         // mm of travel before the specimen takes load
    double stiffness = 1000.0;  // N/mm
    double yieldLoad = 2000.0;  // N
    double hardening = 100.0;   // N/mm beyond yield
    double breakDisp = 6.0;     // mm of specimen deformation at the break
    double fallSeconds = 0.3;   // the load falls away over this time after the break
    double noise = 0.0;         // N, peak of a small deterministic ripple on the load
};

struct MachineConfig {
    double countToSpeed = 0.1;  // mm/min per count of the speed command
    double speedOffset = 0.0;   // mm/min at count 0
    double returnSpeed = 200.0; // mm/min of the return to the stroke zero
    int loadDecimals = 2;       // resolution in the first load range; each further range one decimal more
    int dispDecimals = 3;       // the same for the displacement ranges
    // Strokes (mm, as reported) at which the crosshead halts, as if stalled,
    // whichever way it moves, until told to go on (GoOn); each once, in order.
    std::vector<double> holdAt;
};

// The indicator's state: crosshead, specimen, tares and ranges.
class Indicator {
public:
    Indicator(SpecimenConfig specimen, MachineConfig machine);

    // Advances the crosshead and the specimen to `now` (seconds). Returns the
    // events that happened on the way ("yield", "break" with the load then
    // reported, "new specimen", "returned"), for the log.
    std::vector<std::string> Advance(double now);

    // Acts on one command at `now` (after Advance).
    void Apply(const Command& c, double now);

    // A halted crosshead goes on with the last direction and speed it was
    // given; the next hold stroke is the next one that halts it.
    void GoOn();
    bool Held() const { return held_; }

    // The reported values (after tares).
    double Load() const;
    double Stroke() const;
    double Extension() const;

    // Reply frames (without STX and end byte).
    std::string PolledFrame(bool load) const;  // 11 characters
    std::string StreamFrame() const;           // 29 characters

    double Position() const { return x_; }
    double Velocity() const;  // mm/min, signed, up positive
    int LoadRange() const { return loadRange_; }
    int DispRange() const { return dispRange_; }
    // The most decimals a reply carries in the selected ranges: a smaller
    // range reads finer.
    int LoadDecimals() const { return mach_.loadDecimals + loadRange_; }
    int DispDecimals() const { return mach_.dispDecimals + dispRange_; }
    bool Broken() const { return broken_; }
    bool Returning() const { return returning_; }

private:
    double SpecimenForce(double now) const;
    double Envelope(double d) const;

    SpecimenConfig spec_;
    MachineConfig mach_;
    double now_ = 0.0;
    double x_ = 0.0;          // crosshead position, mm, up positive
    int dir_ = 0;             // latched direction: 1 up, -1 down, 0 stopped
    double speed_ = 0.0;      // latched speed, mm/min
    bool returning_ = false;
    bool held_ = false;
    std::size_t nextHold_ = 0; // index into mach_.holdAt
    double contact_ = 0.0;    // crosshead position where the specimen starts to deform
    double peakDeform_ = 0.0; // largest deformation so far (unloading is elastic from there)
    bool yielded_ = false;
    bool broken_ = false;
    double breakTime_ = 0.0;
    double breakForce_ = 0.0;
    double lastExt_ = 0.0;
    double loadZero_ = 0.0;
    double strokeZero_ = 0.0;
    double force_ = 0.0;      // specimen force at now_
    int loadRange_ = 0;
    int dispRange_ = 0;
    std::uint32_t ripple_ = 0;
};

}  // namespace qirel::sim
