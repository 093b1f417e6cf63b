// Whether a return still runs, as the machine reads back: the indicator's
// own return ("SU") runs until it finds the stroke zero, and the program is
// not told when it does. The stroke readings say so: the return is over
// once the stroke reads its zero, or once readings a second long show it
// unchanged (the crosshead stands: at its zero as the indicator sees it, or
// held at a stop); readings that stopped coming for a while (the program
// itself did not read) show nothing about standing. From then on the crosshead is not counted as moving: nothing
// watches it or stops it as held up.
//
// A return that a stop cuts short (the watch on the machine's thread, a
// lost port) leaves the distance to the stroke zero, for the operator to be
// told; the return command finishes it.
#pragma once

#include <cmath>

namespace qirel {

class ReturnFollower {
public:
    // A stroke reading within this of zero (display length unit) is the zero.
    static constexpr double kZeroBand = 0.0005;
    // The stroke stands once it has changed by less than kStillBand for
    // kStillSeconds.
    static constexpr double kStillBand = 0.005;
    static constexpr double kStillSeconds = 1.0;
    // Readings further apart than this (the program itself did not read
    // meanwhile) show nothing about standing: the look starts again.
    static constexpr double kGapSeconds = 0.5;

    // The return went out at `t` (stopwatch seconds).
    void Started(double t) {
        returning_ = true;
        stillSince_ = t;
        stillAt_ = std::nan("");
        lastAt_ = std::nan("");
    }
    // Another order took the crosshead over (a jog, a test's motion) or
    // stopped it: the return is no longer followed. The distance left, when
    // a stroke reading came during it, is kept for Left().
    void Ended() { returning_ = false; }
    // A stroke reading `stroke` at `t`: true when it shows the return over
    // (the crosshead is then no longer counted as moving).
    bool Reading(double stroke, double t) {
        last_ = stroke;
        const bool gap = !(t - lastAt_ <= kGapSeconds);
        lastAt_ = t;
        if (!returning_) return false;
        if (std::fabs(stroke) <= kZeroBand) return Over();
        if (gap || std::isnan(stillAt_) || std::fabs(stroke - stillAt_) >= kStillBand) {
            stillAt_ = stroke;
            stillSince_ = t;
            return false;
        }
        if (t - stillSince_ >= kStillSeconds) return Over();
        return false;
    }
    bool Returning() const { return returning_; }
    // The distance to the stroke zero at the last stroke reading (0 when
    // none came).
    double Left() const { return std::fabs(last_); }

private:
    bool Over() {
        returning_ = false;
        return true;
    }

    bool returning_ = false;
    double stillAt_ = 0.0;     // the stroke when it last changed by kStillBand
    double stillSince_ = 0.0;  // and when
    double last_ = 0.0;
    double lastAt_ = std::nan("");  // when the last stroke reading came
};

}  // namespace qirel
