// The simulated indicator's model: command parsing, reply layout, crosshead
// and specimen.
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "core/numfmt.h"
#include "indicator.h"

namespace qirel::sim {
namespace {

std::vector<Command> Parse(const std::string& bytes, std::size_t piece) {
    CommandParser p;
    std::vector<Command> out;
    for (std::size_t i = 0; i < bytes.size(); i += piece) p.Feed(std::string_view(bytes).substr(i, piece), out);
    return out;
}

TEST(SimCommands, BarePairsAndFramesWithoutTerminators) {
    const std::string stream = "LAL0S0\x02SH\x03\x02SC00100\x03SCLZSZ\x02ST\x03\x02SC00000\x03\x02SU\x03LD\x03S0";
    struct Expect {
        Command::Kind kind;
        long value;
        std::string raw;
    };
    const std::vector<Expect> expected = {
        {Command::LoadRange, 0, "LA"},     {Command::PollLoad, 0, "L0"},
        {Command::PollDisp, 0, "S0"},      {Command::Up, 0, "\x02SH\x03"},
        {Command::Speed, 100, "\x02SC00100\x03"}, {Command::DispRange, 2, "SC"},
        {Command::LoadTare, 0, "LZ"},      {Command::DispTare, 0, "SZ"},
        {Command::Stop, 0, "\x02ST\x03"},  {Command::Speed, 0, "\x02SC00000\x03"},
        {Command::Return, 0, "\x02SU\x03"}, {Command::LoadRange, 3, "LD"},
        {Command::Unknown, 0, "\x03"},     {Command::PollDisp, 0, "S0"},
    };
    for (std::size_t piece : {stream.size(), std::size_t{1}, std::size_t{3}}) {
        const auto got = Parse(stream, piece);
        ASSERT_EQ(got.size(), expected.size()) << piece;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].kind, expected[i].kind) << i;
            EXPECT_EQ(got[i].value, expected[i].value) << i;
            EXPECT_EQ(got[i].raw, expected[i].raw) << i;
        }
    }
    EXPECT_EQ(Escape("\x02SH\x03"), "\\x02SH\\x03");
}

TEST(SimReplies, FieldsFollowTheReplyLayout) {
    struct Case {
        double value;
        int decimals;
        const char* field;
    };
    const Case cases[] = {
        {12.34, 2, "+0012342"}, {-5.0, 3, "-0050003"}, {0.0, 2, "+0000002"},
        {12345.678, 2, "+1234571"},  // too large for two decimals: one
        {-9999999.0, 2, "-9999990"}, {5e9, 2, "+9999990"},
    };
    for (const Case& c : cases) EXPECT_EQ(ValueField(c.value, c.decimals), c.field) << c.value;

    Indicator ind({}, {});
    const std::string l = ind.PolledFrame(true), s = ind.PolledFrame(false), d = ind.StreamFrame();
    ASSERT_EQ(l.size(), 11u);
    ASSERT_EQ(s.size(), 11u);
    ASSERT_EQ(d.size(), 29u);
    EXPECT_EQ(l.substr(0, 2), "L0");
    EXPECT_EQ(s.substr(0, 2), "S0");
    EXPECT_EQ(d[0], 'D');
    // No byte of a payload may start, end or pad a frame on the program's side.
    for (const std::string& f : {l.substr(1), s.substr(1), d.substr(1)})
        EXPECT_EQ(f.find_first_of(std::string("DLS\x02\x03\x04\x06", 7)), std::string::npos) << f;
}

Command Cmd(Command::Kind k, long v = 0) {
    Command c;
    c.kind = k;
    c.value = v;
    return c;
}

// The load reported at a stroke reached at 60 mm/min (1 mm/s).
double ReadingAt(Indicator& ind, double& t, double stroke) {
    while (ind.Stroke() * ind.Velocity() < stroke * ind.Velocity() - 1e-9) {
        t += 0.001;
        ind.Advance(t);
    }
    return ind.Load();
}

TEST(SimSpecimen, TensionElasticYieldHardeningBreakThenLoadFallsAway) {
    SpecimenConfig sc;  // slack 0.5, 1000 N/mm, yield 2000 N, hardening 100 N/mm, break at 6 mm
    Indicator ind(sc, {});
    double t = 0;
    ind.Apply(Cmd(Command::Up), t);
    ind.Apply(Cmd(Command::Speed, 600), t);  // 60 mm/min
    EXPECT_DOUBLE_EQ(ind.Velocity(), 60.0);
    EXPECT_NEAR(ReadingAt(ind, t, 0.4), 0.0, 1e-6);        // slack
    EXPECT_NEAR(ReadingAt(ind, t, 1.5), 1000.0, 2.0);      // elastic: 1 mm × 1000 N/mm
    EXPECT_NEAR(ReadingAt(ind, t, 4.5), 2200.0, 2.0);      // 2 mm beyond yield
    EXPECT_FALSE(ind.Broken());
    while (!ind.Broken() && t < 10) ind.Advance(t += 0.001);
    EXPECT_NEAR(ind.Stroke(), 6.5, 0.002);
    const double atBreak = ind.Load();
    EXPECT_NEAR(atBreak, 2400.0, 3.0);
    ind.Apply(Cmd(Command::Stop), t);
    ind.Advance(t + 0.15);
    EXPECT_NEAR(ind.Load(), atBreak / 2, 3.0);
    ind.Advance(t + 0.5);
    EXPECT_EQ(ind.Load(), 0.0);
    // Back below the start: a new specimen is in place.
    ind.Apply(Cmd(Command::Return), t + 0.5);
    ind.Advance(t + 10);
    EXPECT_NEAR(ind.Stroke(), 0.0, 1e-9);
    EXPECT_FALSE(ind.Broken());
}

// However late the simulator's own step comes (a busy machine), the specimen
// breaks at its break deformation and reports the load it had there.
TEST(SimSpecimen, BreaksAtItsBreakLoadHoweverLateTheStep) {
    for (double step : {0.001, 0.37, 20.0}) {
        SCOPED_TRACE(step);
        Indicator ind({}, {});
        double t = 0;
        ind.Apply(Cmd(Command::Up), t);
        ind.Apply(Cmd(Command::Speed, 600), t);  // 1 mm/s
        std::vector<std::string> events;
        while (!ind.Broken() && t < 100) {
            for (std::string& e : ind.Advance(t += step)) events.push_back(std::move(e));
        }
        ASSERT_TRUE(ind.Broken());
        EXPECT_EQ(ind.Load(), 2400.0);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), "break 2400.00");
    }
}

TEST(SimSpecimen, CompressionLoadsNegativeMovingDown) {
    SpecimenConfig sc;
    sc.mode = -1;
    Indicator ind(sc, {});
    double t = 0;
    ind.Apply(Cmd(Command::Down), t);
    ind.Apply(Cmd(Command::Speed, 600), t);
    EXPECT_DOUBLE_EQ(ind.Velocity(), -60.0);
    EXPECT_NEAR(ReadingAt(ind, t, -1.5), -1000.0, 2.0);
    // Moving up again unloads elastically.
    ind.Apply(Cmd(Command::Up), t);
    EXPECT_NEAR(ReadingAt(ind, t, -1.0), -500.0, 2.0);
}

TEST(SimSpecimen, TaresAndReturn) {
    Indicator ind({}, {});
    double t = 0;
    ind.Apply(Cmd(Command::Up), t);
    ind.Apply(Cmd(Command::Speed, 600), t);
    ReadingAt(ind, t, 1.5);
    ind.Apply(Cmd(Command::LoadTare), t);
    ind.Apply(Cmd(Command::DispTare), t);
    EXPECT_NEAR(ind.Load(), 0.0, 1e-9);
    EXPECT_NEAR(ind.Stroke(), 0.0, 1e-9);
    ReadingAt(ind, t, 0.5);
    EXPECT_NEAR(ind.Load(), 500.0, 2.0);  // from the new zero
    ind.Apply(Cmd(Command::Return), t);    // back to the stroke zero
    EXPECT_TRUE(ind.Returning());
    ind.Advance(t + 0.1);
    EXPECT_LT(ind.Stroke(), 0.5);
    ind.Advance(t + 5);
    EXPECT_FALSE(ind.Returning());
    EXPECT_NEAR(ind.Stroke(), 0.0, 1e-9);
    // A motion command ends a return.
    ind.Apply(Cmd(Command::Down), t + 5);
    ind.Apply(Cmd(Command::Return), t + 5);
    ind.Apply(Cmd(Command::Stop), t + 5);
    EXPECT_FALSE(ind.Returning());
    EXPECT_EQ(ind.Velocity(), 0.0);
}

TEST(SimReplies, ProgramReadsTheValuesBack) {
    Indicator ind({}, {});
    double t = 0;
    ind.Apply(Cmd(Command::Up), t);
    ind.Apply(Cmd(Command::Speed, 600), t);
    ReadingAt(ind, t, 1.2345);
    const std::string f = ind.PolledFrame(true);
    const double value = ParseLeadingNumber(f.substr(3, 7)) / std::pow(10.0, f[10] - '0');
    EXPECT_NEAR(value, ind.Load(), 0.006);
}

TEST(SimMachine, FollowsJogStopAndRangeCommandsAsAMachineWould) {
    SpecimenConfig sc;
    sc.slack = 1000;  // no specimen in the way
    Indicator ind(sc, {});
    double t = 0;
    // A jog at 500 mm/min for 0.6 s, then a stop.
    ind.Apply(Cmd(Command::Up), t);
    ind.Apply(Cmd(Command::Speed, 5000), t);
    ind.Advance(t += 0.6);
    EXPECT_NEAR(ind.Stroke(), 5.0, 1e-9);
    ind.Apply(Cmd(Command::Stop), t);
    ind.Apply(Cmd(Command::Speed, 0), t);
    ind.Advance(t += 1.0);
    EXPECT_NEAR(ind.Stroke(), 5.0, 1e-9);
    // Down at 10 mm/min.
    ind.Apply(Cmd(Command::Down), t);
    ind.Apply(Cmd(Command::Speed, 100), t);
    ind.Advance(t += 6.0);
    EXPECT_NEAR(ind.Stroke(), 4.0, 1e-9);

    // Each further range reads one decimal finer.
    EXPECT_EQ(ind.PolledFrame(false), "S0 +0040003");
    ind.Apply(Cmd(Command::DispRange, 2), t);
    EXPECT_EQ(ind.DispRange(), 2);
    EXPECT_EQ(ind.PolledFrame(false), "S0 +4000005");
    EXPECT_EQ(ind.PolledFrame(true), "L0 +0000002");
    ind.Apply(Cmd(Command::LoadRange, 3), t);
    EXPECT_EQ(ind.LoadRange(), 3);
    EXPECT_EQ(ind.PolledFrame(true), "L0 +0000005");
}

// Hold strokes halt the crosshead exactly there, in either direction, whatever
// the step; it goes on as it was told when told to, and each halts it once.
TEST(SimMachine, HoldsAtEachStrokeUntilItGoesOn) {
    SpecimenConfig sc;
    sc.slack = 1000;  // no specimen in the way
    MachineConfig mc;
    mc.holdAt = {1.0, 2.5, 0.5};
    Indicator ind(sc, mc);
    double t = 0;
    ind.Apply(Cmd(Command::Up), t);
    ind.Apply(Cmd(Command::Speed, 600), t);  // 1 mm/s
    EXPECT_EQ(ind.Advance(t += 5), std::vector<std::string>{"held at 1.000"});
    EXPECT_EQ(ind.Stroke(), 1.0);
    EXPECT_TRUE(ind.Held());
    EXPECT_DOUBLE_EQ(ind.Velocity(), 60.0);  // as told; the crosshead stalls
    EXPECT_TRUE(ind.Advance(t += 5).empty());
    EXPECT_EQ(ind.Stroke(), 1.0);

    ind.GoOn();
    ind.Advance(t += 0.5);
    EXPECT_NEAR(ind.Stroke(), 1.5, 1e-9);
    EXPECT_EQ(ind.Advance(t += 7), std::vector<std::string>{"held at 2.500"});
    EXPECT_EQ(ind.Stroke(), 2.5);
    // Stopped while held: it stays when it may go on.
    ind.Apply(Cmd(Command::Stop), t);
    ind.GoOn();
    ind.Advance(t += 1);
    EXPECT_EQ(ind.Stroke(), 2.5);
    // Going down, the return halts at the last hold too, then ends at zero.
    ind.Apply(Cmd(Command::Return), t);
    EXPECT_EQ(ind.Advance(t += 10), std::vector<std::string>{"held at 0.500"});
    EXPECT_EQ(ind.Stroke(), 0.5);
    ind.GoOn();
    EXPECT_EQ(ind.Advance(t += 10), std::vector<std::string>{"returned"});
    EXPECT_EQ(ind.Stroke(), 0.0);
    EXPECT_FALSE(ind.Returning());
}

}  // namespace
}  // namespace qirel::sim
