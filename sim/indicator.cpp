/*
 * Simulates the indicator end of a serial link. CommandParser cuts incoming bytes into bare
 * two-letter commands and STX…ETX frames, and Classify names each one. Indicator::Apply then
 * latches direction, speed, tares and ranges from the named commands. Advance moves the crosshead
 * to the given time, halting it at hold strokes, and derives the specimen force from a bilinear
 * envelope, with elastic unloading and a linear fall after the break. Load, Stroke and Extension
 * read that state after tares, and ValueField turns them into the fixed-width fields of polled and
 * streamed replies.
 */
#include "indicator.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qirel::sim {

// ---- commands ---------------------------------------------------------------

namespace {

// Two-byte input is matched only against the bare commands, and any other two bytes stay Unknown
// with their bytes in raw. Longer input counts as a frame only when it starts with STX and ends
// with ETX.
Command Classify(std::string raw) {
    Command c;
    c.raw = std::move(raw);
    const std::string& r = c.raw;
    if (r.size() == 2) {
        const char a = r[0], b = r[1];
        if (r == "L0") c.kind = Command::PollLoad;
        else if (r == "S0") c.kind = Command::PollDisp;
        else if (r == "LZ") c.kind = Command::LoadTare;
        else if (r == "SZ") c.kind = Command::DispTare;
        else if (a == 'L' && b >= 'A' && b <= 'D') { c.kind = Command::LoadRange; c.value = b - 'A'; }
        else if (a == 'S' && b >= 'A' && b <= 'D') { c.kind = Command::DispRange; c.value = b - 'A'; }
        return c;
    }
    // Four bytes is the least a frame can be: STX, two letters and ETX.
    if (r.size() >= 4 && r.front() == kStx && r.back() == kEtx) {
        const std::string_view body(r.data() + 1, r.size() - 2);
        if (body == "SH") c.kind = Command::Up;
        else if (body == "SL") c.kind = Command::Down;
        else if (body == "ST") c.kind = Command::Stop;
        else if (body == "SU") c.kind = Command::Return;
        else if (body.size() > 2 && body.substr(0, 2) == "SC" && body.size() <= 12 &&
                 std::all_of(body.begin() + 2, body.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
            c.kind = Command::Speed;
            // Digits are taken left to right, so "SC150" builds 1, 15, 150.
            for (char ch : body.substr(2)) c.value = c.value * 10 + (ch - '0');
        }
    }
    return c;
}

}  // namespace

// Hands over whatever is pending as one command, so an unfinished or stray sequence still reaches
// the log as Unknown. pending_ is cleared explicitly because a moved-from string is not guaranteed
// to be empty.
void CommandParser::Emit(std::vector<Command>& out) {
    out.push_back(Classify(std::move(pending_)));
    pending_.clear();
    framed_ = false;
}

// Works byte by byte, with its state kept across calls, so a command split over several reads is
// completed by a later Feed. Bare commands have no terminator: a pending 'L' or 'S' is completed
// by whatever byte comes next.
void CommandParser::Feed(std::string_view bytes, std::vector<Command>& out) {
    for (char ch : bytes) {
        if (framed_) {
            if (ch == kStx) {  // a new frame before this one ended
                Emit(out);
                pending_.push_back(ch);
                framed_ = true;
                continue;
            }
            pending_.push_back(ch);
            // A frame with no ETX is cut off after 33 bytes, so pending_ cannot grow without
            // bound, and the cut bytes come out as Unknown.
            if (ch == kEtx || pending_.size() > 32) Emit(out);
            continue;
        }
        if (!pending_.empty()) {  // the second letter of a bare command
            // An STX here ends the bare command as a one-letter Unknown and starts a frame with
            // that STX.
            if (ch == kStx) {
                Emit(out);
                pending_.push_back(ch);
                framed_ = true;
                continue;
            }
            pending_.push_back(ch);
            Emit(out);
            continue;
        }
        if (ch == kStx) {
            pending_.push_back(ch);
            framed_ = true;
        } else if (ch == 'L' || ch == 'S') {
            pending_.push_back(ch);
        } else {
            pending_.push_back(ch);
            Emit(out);  // a stray byte
        }
    }
}

// Backslash is escaped too, so every backslash in the output starts an escape: STX becomes \x02
// and a backslash becomes \x5C.
std::string Escape(std::string_view bytes) {
    static const char* const hex = "0123456789ABCDEF";
    std::string s;
    for (unsigned char ch : bytes) {
        if (ch >= 0x20 && ch < 0x7F && ch != '\\') {
            s.push_back(static_cast<char>(ch));
        } else {
            s += "\\x";
            s.push_back(hex[ch >> 4]);
            s.push_back(hex[ch & 15]);
        }
    }
    return s;
}

// Tries decimals from maxDecimals downwards until the rounded, scaled value fits six digits. For
// example, 1234.567 with 2 decimals gives 123457, so the field is +1234572. 12345.6 with 2
// decimals gives 1234560, which is too wide, so it falls back to 1 decimal and +1234561.
std::string ValueField(double value, int maxDecimals) {
    // Clamped so that the decimals count fits in one digit.
    maxDecimals = std::clamp(maxDecimals, 0, 9);
    long long n = 0;
    int d = maxDecimals;
    for (; d >= 0; --d) {
        n = std::llround(value * std::pow(10.0, d));
        if (std::llabs(n) <= 999999) break;
    }
    // When even no decimals are too few, the field saturates: 2e6 gives +9999990.
    if (d < 0) {
        d = 0;
        n = value < 0 ? -999999 : 999999;
    }
    std::string s(8, '0');
    s[0] = n < 0 ? '-' : '+';
    unsigned long long a = static_cast<unsigned long long>(std::llabs(n));
    for (int i = 6; i >= 1; --i) {
        s[static_cast<std::size_t>(i)] = static_cast<char>('0' + a % 10);
        a /= 10;
    }
    s[7] = static_cast<char>('0' + d);
    return s;
}

// ---- crosshead and specimen -------------------------------------------------

Indicator::Indicator(SpecimenConfig specimen, MachineConfig machine) : spec_(specimen), mach_(machine) {
    // Any mode that is not negative becomes tension. The stiffness floor keeps the divisions by
    // stiffness finite.
    spec_.mode = spec_.mode < 0 ? -1 : 1;
    spec_.stiffness = std::max(spec_.stiffness, 1e-6);
    // Contact lies slack millimetres from the start: above it in tension, below it in compression.
    contact_ = x_ + spec_.mode * spec_.slack;
}

double Indicator::Velocity() const {
    if (returning_) {
        const double target = strokeZero_;
        if (std::abs(target - x_) < 1e-12) return 0.0;
        return target > x_ ? mach_.returnSpeed : -mach_.returnSpeed;
    }
    return dir_ * speed_;
}

// Load is linear at stiffness up to the yield deformation, then rises by hardening per millimetre.
// With the defaults, yield is at 2 mm (2000/1000), and 4 mm gives 2000 + 100·2 = 2200 N.
double Indicator::Envelope(double d) const {
    if (d <= 0) return 0.0;
    const double dy = spec_.yieldLoad / spec_.stiffness;
    if (d <= dy) return spec_.stiffness * d;
    return spec_.yieldLoad + spec_.hardening * (d - dy);
}

std::vector<std::string> Indicator::Advance(double now) {
    std::vector<std::string> events;
    // A clock that goes backwards counts as no step.
    const double dt = std::max(0.0, now - now_);
    now_ = now;
    // Crosshead.
    const double from = x_;
    bool returned = false;
    if (held_) {
        // Stalled: it stays where it halted.
    } else if (returning_) {
        const double target = strokeZero_;
        // Speeds are per minute and dt is in seconds, hence the division by 60: 200 mm/min for 0.3
        // s moves 1 mm.
        const double step = mach_.returnSpeed * dt / 60.0;
        // The last step lands exactly on the zero, so the crosshead does not overshoot and the
        // return can end.
        if (std::abs(target - x_) <= step) {
            x_ = target;
            returned = true;
        } else {
            x_ += target > x_ ? step : -step;
        }
    } else {
        x_ += dir_ * speed_ * dt / 60.0;
    }
    // A hold stroke on the way halts it there, however long this step was.
    if (!held_ && nextHold_ < mach_.holdAt.size()) {
        // Hold strokes are taken relative to the stroke zero current at the time of the check, so
        // an SZ moves them. Only the next hold in order is checked, so one step triggers at most
        // one hold.
        const double at = strokeZero_ + mach_.holdAt[nextHold_];
        if (x_ != from && std::min(from, x_) <= at && at <= std::max(from, x_)) {
            x_ = at;
            held_ = true;
            // A hold reached in the step that would have finished a return leaves returning_ set,
            // so the return completes after GoOn.
            returned = false;
            ++nextHold_;
            char text[32];
            const auto end = std::to_chars(text, text + sizeof text, mach_.holdAt[nextHold_ - 1],
                                           std::chars_format::fixed, 3).ptr;
            events.push_back("held at " + std::string(text, end));
        }
    }
    if (returned) {
        returning_ = false;
        dir_ = 0;
        events.push_back("returned");
    }
    // Specimen.
    bool justBroke = false;
    // It breaks at its break deformation, however far this step went beyond.
    const double deform = std::min(spec_.mode * (x_ - contact_), spec_.breakDisp);
    if (broken_) {
        // After the break, the load falls linearly from breakForce_ to zero over fallSeconds: with
        // 0.3 s it is at half after 0.15 s.
        const double left = spec_.fallSeconds > 0 ? 1.0 - (now - breakTime_) / spec_.fallSeconds : 0.0;
        force_ = breakForce_ * std::max(0.0, left);
        // Once the load has gone and the crosshead is back at or behind contact, a fresh specimen
        // starts, with contact_ unchanged.
        if (deform <= 0.0 && force_ == 0.0) {
            broken_ = false;
            yielded_ = false;
            peakDeform_ = 0.0;
            lastExt_ = 0.0;
            events.push_back("new specimen");
        }
    } else {
        // Going beyond the previous peak follows the envelope. Below the peak, unloading is
        // elastic from the peak's force and never drops under zero: a 4 mm peak (2200 N) backed
        // off to 3 mm gives 1200 N.
        if (deform >= peakDeform_) {
            peakDeform_ = deform;
            force_ = Envelope(deform);
        } else {
            force_ = std::max(0.0, Envelope(peakDeform_) - spec_.stiffness * (peakDeform_ - deform));
        }
        lastExt_ = std::max(0.0, deform);
        // Yield is reported once per specimen.
        if (!yielded_ && peakDeform_ > spec_.yieldLoad / spec_.stiffness) {
            yielded_ = true;
            events.push_back("yield");
        }
        if (peakDeform_ >= spec_.breakDisp) {
            broken_ = true;
            breakTime_ = now;
            // The force at the capped deformation becomes the starting point of the fall.
            breakForce_ = force_;
            justBroke = true;
        }
    }
    // A small deterministic ripple on the load.
    ripple_ = ripple_ * 1664525u + 1013904223u;
    if (justBroke) {
        // The load the indicator reports at that moment (ripple included).
        char text[32];
        // The event carries Load(), so the logged break value includes tare and ripple, just as a
        // reply would.
        const auto end = std::to_chars(text, text + sizeof text, Load(), std::chars_format::fixed, 2).ptr;
        events.push_back("break " + std::string(text, end));
    }
    return events;
}

// The argument is ignored: the force is the one the last Advance computed.
double Indicator::SpecimenForce(double) const { return force_; }

void Indicator::GoOn() { held_ = false; }

void Indicator::Apply(const Command& c, double now) {
    switch (c.kind) {
        case Command::Up: dir_ = 1; returning_ = false; break;
        case Command::Down: dir_ = -1; returning_ = false; break;
        case Command::Stop: dir_ = 0; returning_ = false; break;
        case Command::Speed:
            // The count maps linearly to mm/min and is never negative: count 150 at the default
            // 0.1 gives 15 mm/min.
            speed_ = std::max(0.0, static_cast<double>(c.value) * mach_.countToSpeed + mach_.speedOffset);
            break;
        case Command::Return: returning_ = true; break;
        // Adding the currently reported load makes Load() read zero right after; repeated tares
        // accumulate.
        case Command::LoadTare: loadZero_ += Load(); break;
        // The stroke zero is also where a return goes and what hold strokes are measured from.
        case Command::DispTare: strokeZero_ = x_; break;
        case Command::LoadRange: loadRange_ = static_cast<int>(c.value); break;
        case Command::DispRange: dispRange_ = static_cast<int>(c.value); break;
        default: break;
    }
    (void)now;
}

double Indicator::Load() const {
    // Maps the 24 top bits onto [-1, 1) and scales by noise, so the ripple stays within ±noise N.
    const double ripple = spec_.noise * ((static_cast<double>(ripple_ >> 8) / 16777216.0) * 2.0 - 1.0);
    // The mode sign makes compression loads negative.
    return spec_.mode * SpecimenForce(now_) + ripple - loadZero_;
}

double Indicator::Stroke() const { return x_ - strokeZero_; }

double Indicator::Extension() const { return lastExt_; }

// The poll letters name the reported quantity, and its decimals follow the range selected for it.
std::string Indicator::PolledFrame(bool load) const {
    return std::string(load ? "L0 " : "S0 ") +
           ValueField(load ? Load() : Stroke(), load ? LoadDecimals() : DispDecimals());
}

// Load, stroke and extension, each with the decimals of its own range.
std::string Indicator::StreamFrame() const {
    return "D0 " + ValueField(Load(), LoadDecimals()) + " " + ValueField(Stroke(), DispDecimals()) + " " +
           ValueField(Extension(), DispDecimals());
}

}  // namespace qirel::sim
