// Whether the crosshead may move follows the machine as read back: a return
// ("SU") is over once the stroke reads its zero or stops changing, and from
// then on the crosshead is not counted as moving (so neither watched nor
// stopped as held up). On a fake clock and a fake port, with the orders the
// poll timer sends and the stroke readings the indicator gives back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/comm_link.h"
#include "machine/indicator_commands.h"

namespace qirel {
namespace {

class TakingPort : public CommandPort {
public:
    bool IsOpen() const override { return true; }
    bool Write(std::string_view) override { return true; }
};

// One step: an order sent at `t` ("SU", "SH", "ST"), or a stroke reading.
struct Step {
    double t;
    std::string_view order;  // empty: a stroke reading
    double stroke = 0.0;
    bool mayMove;            // bCrossheadMayMove after the step
};

TEST(ReturnFollower, AReturnIsOverWhenTheStrokeReadsItsZeroOrStopsChanging) {
    const struct {
        const char* name;
        std::vector<Step> steps;
        double left;  // the distance left at the end
    } cases[] = {
        {"the stroke comes down to its zero",
         {{0.0, kCmdReturn, 0, true}, {0.1, {}, 12.0, true}, {0.5, {}, 6.0, true}, {0.9, {}, 0.0003, false},
          {1.5, {}, 0.0, false}},
         0.0},
        {"a stroke that stops changing short of its zero: the indicator's zero",
         {{0.0, kCmdReturn, 0, true}, {0.125, {}, 3.0, true}, {0.25, {}, 0.02, true}, {0.75, {}, 0.021, true},
          {1.2, {}, 0.019, true}, {1.25, {}, 0.02, false}},
         0.02},
        {"a gap in the readings (the program did not read) is no standing",
         {{0.0, kCmdReturn, 0, true}, {0.125, {}, 3.0, true}, {0.25, {}, 3.001, true}, {1.5, {}, 3.002, true},
          {2.0, {}, 3.002, true}, {2.5, {}, 3.003, false}},
         3.003},
        {"slow but moving: still returning",
         {{0.0, kCmdReturn, 0, true}, {0.25, {}, 5.0, true}, {0.5, {}, 4.997, true}, {0.75, {}, 4.994, true},
          {1.0, {}, 4.991, true}, {1.25, {}, 4.988, true}, {1.5, {}, 4.985, true}, {1.75, {}, 4.982, true}},
         4.982},
        {"no reading: the return is not over",
         {{0.0, kCmdReturn, 0, true}, {30.0, kCmdReturn, 0, true}}, 0.0},
        {"a jog takes over: the return is no longer followed",
         {{0.0, kCmdReturn, 0, true}, {0.1, {}, 5.0, true}, {0.2, kCmdUp, 0, true}, {0.3, {}, 0.0, true},
          {2.0, {}, 0.0, true}},
         0.0},
        {"a stop ends it as always",
         {{0.0, kCmdReturn, 0, true}, {0.1, {}, 5.0, true}, {0.2, kCmdStop, 0, false}, {0.3, {}, 0.0, false}},
         0.0},
        {"Re again after a stop finishes the return",
         {{0.0, kCmdReturn, 0, true}, {0.1, {}, 5.0, true}, {0.2, kCmdStop, 0, false}, {5.0, kCmdReturn, 0, true},
          {5.1, {}, 4.0, true}, {5.5, {}, 0.0, false}},
         0.0},
        {"a reading at zero before any return changes nothing",
         {{0.0, kCmdUp, 0, true}, {0.1, {}, 0.0, true}, {2.0, {}, 0.0, true}}, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CommLink link;
        double now = 0.0;
        link.services.Stopwatch = [&] { return now; };
        link.services.History = [](std::string_view) {};
        TakingPort port;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            now = s.t;
            if (!s.order.empty()) {
                link.SendOrder(s.order);
                link.PollTick(port);
            } else {
                link.StrokeReading(s.stroke, s.t);
            }
            EXPECT_EQ(link.bCrossheadMayMove, s.mayMove) << "step " << i;
        }
        EXPECT_DOUBLE_EQ(link.tReturn.Left(), c.left);
    }
}

}  // namespace
}  // namespace qirel
