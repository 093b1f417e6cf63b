// qirel-indicator-sim: a simulated indicator on a pseudo-terminal, for tests
// and demonstrations without a machine. See --help.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "free_terminal.h"
#include "indicator.h"

using namespace qirel::sim;

namespace {

// Set only by signal handlers and read by the main loop, hence volatile sig_atomic_t; gStop ends
// the loop at its next turn.
volatile sig_atomic_t gStop = 0;
volatile sig_atomic_t gGoOn = 0;
void OnSignal(int) { gStop = 1; }
// The handler only raises a flag: the main loop releases a held crosshead, so the indicator is
// never touched from the handler.
void OnGoOn(int) { gGoOn = 1; }

const char* const kHelp = R"(qirel-indicator-sim: a simulated indicator on a pseudo-terminal.

Creates a pseudo-terminal, prints "PTY <path>" on standard output and answers
the program's commands on it. Stops after the time limit, on SIGTERM or SIGINT,
and when the process that started it ends.

Publishing the port:
  --path-file FILE     write the terminal's path into FILE (replaced whole)
  --link PATH          make PATH a symbolic link to the terminal (removed at exit)
  --log FILE           log of every command received and of every change of
                       the crosshead's speed it causes ("MOTION"), with time
                       stamps (default: standard error)
  --log-replies        log every whole reply or streamed frame sent ("REPLY")
  --time-limit SEC     stop by itself after SEC seconds (default 600)

Protocol:
  --stream             send 29-character frames unasked (the program's
                       streaming setting) instead of answering polls
  --stream-rate HZ     frames per second while streaming (default 50; 0 = as
                       fast as the terminal takes them)
  --stream-count N     stop streaming after N frames (default 0 = no end)
  --stream-now         start streaming at once (default: at the first command)
  --baud N             pace the replies as a line of N baud would (default
                       19200; 0 = no pacing)
  --no-stx             replies without the leading STX
  --eot                end replies with EOT instead of ETX

Machine and specimen:
  --compression        compression specimen (default tension)
  --slack MM           travel before the specimen takes load (0.5)
  --stiffness N_PER_MM (1000)   --yield N (2000)   --hardening N_PER_MM (100)
  --break MM           specimen deformation at the break (6)
  --fall SEC           the load falls away over this time after the break (0.3)
  --noise N            peak of a small ripple on the load (0)
  --count-to-speed F   mm/min per count of the speed command (0.1)
  --return-speed MMPM  speed of the return to the stroke zero (200)
  --hold-at MM         the crosshead halts when the stroke reaches MM, as if
                       stalled, until the simulator gets SIGUSR1; then it goes
                       on as it was told. Repeatable: each stroke once, in the
                       order given ("EVENT held at MM", "EVENT going on")

The crosshead runs at the speed of the last speed command in the direction of
the last direction command ("ST" stops it, "SU" takes it back to the stroke
zero); "LZ" and "SZ" zero the load and the stroke where they stand; the load
range ("LA".."LD") and the displacement range ("SA".."SD") set the resolution
of the replies: two load decimals (three for the displacement) in the first
range, one more in each further range.

Faults (every Nth reply or streamed frame, counted from 1):
  --split-every N      the frame goes out one byte at a time
  --malformed-every N  the frame lacks a character (the program discards it)
  --drop-every N       no reply at all
  --restart-every N    the start of a frame, then the whole frame again
  --garbage-every N    up to 8 noise bytes before the frame (start letters,
                       end bytes, STX, ACK, digits, NUL, 0xFF: never enough
                       for a frame of their own)
  --silent-after N     after the Nth reply, answer nothing for --silent-for
  --silent-for SEC     seconds (default 3), then answer again
  --silent-polls N     with --silent-after: answer nothing to the next N
                       polls instead, then answer again
)";

// A fault count of 0 leaves that fault off, since hit() requires a positive period.
struct Options {
    std::string pathFile, link, log;
    double timeLimit = 600;
    bool stream = false;
    double streamRate = 50;
    long streamCount = 0;
    bool streamNow = false;
    double baud = 19200;
    bool stx = true;
    char end = kEtx;
    long splitEvery = 0, malformedEvery = 0, dropEvery = 0, restartEvery = 0, garbageEvery = 0;
    long silentAfter = 0;
    double silentFor = 3;
    long silentPolls = 0;
    bool logReplies = false;
    SpecimenConfig specimen;
    MachineConfig machine;
};

// The whole argument must be a number: "1.5mm" is refused rather than read as 1.5.
bool ParseDouble(const char* s, double& v) {
    const char* e = s + std::strlen(s);
    auto [p, ec] = std::from_chars(s, e, v);
    return ec == std::errc{} && p == e;
}
// Counts also refuse negative values, so "-3" is a bad option.
bool ParseLong(const char* s, long& v) {
    const char* e = s + std::strlen(s);
    auto [p, ec] = std::from_chars(s, e, v);
    return ec == std::errc{} && p == e && v >= 0;
}

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        // Each helper consumes the following argument only on success; a missing or bad value
        // leaves i on the option, so the error message names the option.
        auto num = [&](double& v) { return next && ParseDouble(next, v) && (++i, true); };
        auto cnt = [&](long& v) { return next && ParseLong(next, v) && (++i, true); };
        auto str = [&](std::string& v) { return next && (v = next, ++i, true); };
        bool ok = true;
        // --help exits at once, whatever options came before it.
        if (a == "--help" || a == "-h") { std::fputs(kHelp, stdout); std::exit(0); }
        else if (a == "--path-file") ok = str(o.pathFile);
        else if (a == "--link") ok = str(o.link);
        else if (a == "--log") ok = str(o.log);
        else if (a == "--log-replies") o.logReplies = true;
        else if (a == "--time-limit") ok = num(o.timeLimit);
        else if (a == "--stream") o.stream = true;
        else if (a == "--stream-rate") ok = num(o.streamRate);
        else if (a == "--stream-count") ok = cnt(o.streamCount);
        else if (a == "--stream-now") o.streamNow = true;
        else if (a == "--baud") ok = num(o.baud);
        else if (a == "--no-stx") o.stx = false;
        else if (a == "--eot") o.end = kEot;
        else if (a == "--compression") o.specimen.mode = -1;
        else if (a == "--slack") ok = num(o.specimen.slack);
        else if (a == "--stiffness") ok = num(o.specimen.stiffness);
        else if (a == "--yield") ok = num(o.specimen.yieldLoad);
        else if (a == "--hardening") ok = num(o.specimen.hardening);
        else if (a == "--break") ok = num(o.specimen.breakDisp);
        else if (a == "--fall") ok = num(o.specimen.fallSeconds);
        else if (a == "--noise") ok = num(o.specimen.noise);
        else if (a == "--count-to-speed") ok = num(o.machine.countToSpeed);
        else if (a == "--return-speed") ok = num(o.machine.returnSpeed);
        else if (a == "--hold-at") {
            // Each --hold-at adds one stroke, in the order given.
            double mm = 0;
            ok = num(mm);
            if (ok) o.machine.holdAt.push_back(mm);
        }
        else if (a == "--split-every") ok = cnt(o.splitEvery);
        else if (a == "--malformed-every") ok = cnt(o.malformedEvery);
        else if (a == "--drop-every") ok = cnt(o.dropEvery);
        else if (a == "--restart-every") ok = cnt(o.restartEvery);
        else if (a == "--garbage-every") ok = cnt(o.garbageEvery);
        else if (a == "--silent-after") ok = cnt(o.silentAfter);
        else if (a == "--silent-for") ok = num(o.silentFor);
        else if (a == "--silent-polls") ok = cnt(o.silentPolls);
        else ok = false;
        // Parsing stops at the first bad option, and main then exits with status 2.
        if (!ok) {
            std::fprintf(stderr, "qirel-indicator-sim: bad option %s (see --help)\n", argv[i]);
            return false;
        }
    }
    return true;
}

// Seconds on the steady clock since the first call, which fixes the origin. The time limit, due
// times and log stamps all share this clock.
double Now() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class Log {
public:
    // An empty path, or a file that cannot be opened, falls back to standard error.
    explicit Log(const std::string& path) {
        fd_ = path.empty() ? 2 : ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd_ < 0) fd_ = 2;
    }
    ~Log() {
        // Closes only a file it opened itself, never a standard stream.
        if (fd_ > 2) ::close(fd_);
    }
    void Line(std::string_view what, std::string_view text) {
        char stamp[32];
        // Each line reads as seconds with six decimals, the tag, then the text, such as "12.345678
        // CMD LZ".
        auto r = std::to_chars(stamp, stamp + sizeof stamp, Now(), std::chars_format::fixed, 6);
        std::string line(stamp, r.ptr);
        line += ' ';
        line += what;
        if (!text.empty()) {
            line += ' ';
            line += text;
        }
        line += '\n';
        // One write per line, so a reader never sees half a line.
        [[maybe_unused]] auto n = ::write(fd_, line.data(), line.size());
    }

private:
    int fd_ = 2;
};

// Bytes waiting to go out, each piece not before its time.
struct Piece {
    // A time on the Now() clock before which these bytes are not written.
    double due;
    std::string bytes;
    bool alone = false;  // written by a write of its own (a split frame's bytes)
};

std::string Num(long v) { return std::to_string(v); }

// 1 to 8 noise bytes: too few for any frame, so the program must take none
// of them for one, whatever start letters and end bytes they hold.
std::string Garbage(std::uint32_t& state) {
    static constexpr char kAlphabet[] = {'D', 'L', 'S', kStx, kEtx, kEot, '\x06', '\0', '\xFF', '+', '-',
                                         '0', '7', ' ', '.', '\r', '\n', 'x'};
    // Uses the same linear congruential step as the indicator's ripple, returning the upper 16
    // bits. The state is shared across calls, so successive bursts differ.
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return state >> 16;
    };
    // One draw sets the length, 1 to 8, then one draw picks each byte.
    std::string out(1 + next() % 8, ' ');
    for (char& c : out) c = kAlphabet[next() % sizeof kAlphabet];
    return out;
}

// One decimal, for the MOTION log.
std::string Fixed(double v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
    return std::string(buf, r.ptr);
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    // Bad options exit with status 2; the other start failures exit with 1.
    if (!ParseOptions(argc, argv, opt)) return 2;

    // A parent may have started the simulator with signals blocked (a program
    // whose end signals are taken by a thread of their own passes the block
    // on to what it starts): the simulator takes its signals itself.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    // SIGHUP stops the simulator just as SIGTERM and SIGINT do.
    sigaction(SIGHUP, &sa, nullptr);
    struct sigaction goOn {};
    goOn.sa_handler = OnGoOn;
    sigemptyset(&goOn.sa_mask);
    sigaction(SIGUSR1, &goOn, nullptr);
    // Ignored, so a write with no reader on the other end fails with an error rather than ending
    // the process.
    signal(SIGPIPE, SIG_IGN);
    // Whoever started the simulator (a test, the start script) going away ends it too.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);

    // A master whose slave name is unlocked, so a port another test is still releasing is not
    // reused.
    const int master = qirel::sim::OpenFreeTerminal();
    if (master < 0) {
        std::perror("qirel-indicator-sim: pseudo-terminal");
        return 1;
    }
    // Copied at once, since ptsname returns a buffer that later calls may overwrite.
    const std::string slavePath = ::ptsname(master);
    // Hold the terminal's other end open: the program may open and close it
    // (its start-up probe does) without the terminal hanging up. Raw, so that
    // nothing is echoed or translated before the program sets its own mode.
    const int holder = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    // If the holder cannot be opened, the simulator runs on without it.
    if (holder >= 0) {
        termios t{};
        if (::tcgetattr(holder, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(holder, TCSANOW, &t);
        }
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);

    Log log(opt.log);
    if (!opt.link.empty()) {
        std::error_code ec;
        // Whatever already sits at the path is removed first, since create_symlink fails on an
        // existing path. Errors land in ec instead of being thrown.
        std::filesystem::remove(opt.link, ec);
        std::filesystem::create_symlink(slavePath, opt.link, ec);
        if (ec) std::fprintf(stderr, "qirel-indicator-sim: cannot link %s\n", opt.link.c_str());
    }
    if (!opt.pathFile.empty()) {
        // Written to a side file and renamed over FILE, so a reader sees either the old content or
        // the whole new path, never part of one.
        const std::string tmp = opt.pathFile + ".tmp";
        if (FILE* f = std::fopen(tmp.c_str(), "w")) {
            std::fputs((slavePath + "\n").c_str(), f);
            std::fclose(f);
            std::rename(tmp.c_str(), opt.pathFile.c_str());
        }
    }
    // Flushed at once, because a parent reading standard output through a pipe would otherwise
    // wait for the buffer to fill.
    std::printf("PTY %s\n", slavePath.c_str());
    std::fflush(stdout);
    log.Line("START", slavePath + (opt.stream ? " streaming" : " polled") +
                          (opt.specimen.mode < 0 ? " compression" : " tension"));

    Indicator ind(opt.specimen, opt.machine);
    CommandParser parser;
    std::vector<Command> commands;
    std::deque<Piece> out;
    std::size_t outBytes = 0;
    long frameNo = 0;      // replies or streamed frames produced (faults included)
    long sentGood = 0;     // frames the program can take
    long streamed = 0;     // streamed frames produced
    // With --stream, frames start at the first command unless --stream-now starts them here.
    bool streaming = opt.stream && opt.streamNow;
    double nextStream = 0.0;
    bool streamDoneLogged = false;
    // The garbage generator's seed is fixed, so its noise bytes are the same on every run.
    std::uint32_t noise = 12345;
    double silentUntil = -1;  // replies resume at this time (-1: no silence yet)
    long silentLeft = -1;     // with --silent-polls: polls still to ignore (-1: no silence yet)

    // One reply or streamed frame, with the faults that fall on it.
    auto produce = [&](const std::string& frame, double at) {
        // frameNo counts every reply and frame, dropped ones included, so every fault period
        // counts from 1 across all of them.
        ++frameNo;
        // A fault hits every Nth frame: with --drop-every 3, frames 3, 6 and 9 are dropped.
        const auto hit = [&](long every) { return every > 0 && frameNo % every == 0; };
        // A dropped frame is logged, but it is neither queued nor counted as good.
        if (hit(opt.dropEvery)) {
            log.Line("FAULT", "drop");
            return;
        }
        std::string body = frame;
        bool good = true;
        if (hit(opt.malformedEvery)) {
            // Removing the middle character keeps STX and the end byte, so the frame is still
            // framed but one short: an 11-character poll reply goes out with 10.
            body.erase(body.size() / 2, 1);
            good = false;
            log.Line("FAULT", "malformed");
        }
        // Framing is added after the malformation, so only the body is ever shortened.
        std::string bytes = (opt.stx ? std::string(1, kStx) : std::string()) + body + opt.end;
        if (hit(opt.garbageEvery)) {
            bytes = Garbage(noise) + bytes;
            log.Line("FAULT", "garbage");
        }
        if (hit(opt.restartEvery)) {
            // The restart prefix is prepended last, so when garbage also hits, the order is
            // prefix, garbage, then the framed reply.
            bytes = body.substr(0, 5) + bytes;  // begins a frame, which the real one restarts
            log.Line("FAULT", "restart");
        }
        if (hit(opt.splitEvery)) {
            log.Line("FAULT", "split");
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                // Split bytes are spaced 0.5 ms apart and marked alone, so each leaves in a write
                // of its own: a 13-byte frame takes 6 ms.
                out.push_back({at + 0.0005 * static_cast<double>(i), std::string(1, bytes[i]), true});
                outBytes += 1;
            }
        } else {
            outBytes += bytes.size();
            out.push_back({at, std::move(bytes)});
        }
        // Only malformed frames are excluded from good and from REPLY; garbage, restart and split
        // frames still count.
        if (good) {
            ++sentGood;
            if (opt.logReplies) log.Line("REPLY", body);
        }
    };
    // Ten bit times per byte (start, eight data, stop): 13 bytes at 19200 baud take about 6.8 ms.
    const auto lineSeconds = [&](std::size_t bytes) {
        return opt.baud > 0 ? static_cast<double>(bytes) * 10.0 / opt.baud : 0.0;
    };

    char buf[4096];
    while (!gStop) {
        double now = Now();
        if (now >= opt.timeLimit) {
            log.Line("TIMEOUT", "");
            break;
        }
        // The flag is cleared before acting, so a SIGUSR1 arriving meanwhile waits for the next
        // turn; one sent while nothing is held is discarded.
        if (gGoOn) {
            gGoOn = 0;
            if (ind.Held()) {
                ind.GoOn();
                log.Line("EVENT", "going on");
            }
        }
        // The model is brought up to now before any command of this turn acts on it.
        for (const std::string& e : ind.Advance(now)) log.Line("EVENT", e);

        // What came in.
        for (;;) {
            // The master is non-blocking, so reading stops once no bytes are waiting, or on error.
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0) break;
            // The command list is cleared for each read, while the parser keeps unfinished bytes
            // between reads.
            commands.clear();
            parser.Feed(std::string_view(buf, static_cast<std::size_t>(n)), commands);
            for (const Command& c : commands) {
                log.Line(c.kind == Command::Unknown ? "JUNK" : "CMD", Escape(c.raw));
                // Speed before and after is compared, so MOTION appears only when the command
                // changes the crosshead's speed; a speed command while stopped logs nothing.
                const double velocity = ind.Velocity();
                ind.Apply(c, now);
                if (ind.Velocity() != velocity) log.Line("MOTION", Fixed(ind.Velocity()) + " mm/min");
                // In streaming mode any command, polls and junk included, starts the stream.
                if (opt.stream && !streaming) {
                    streaming = true;
                    nextStream = now;
                }
                // Only polls get replies, and only when not streaming.
                if (!opt.stream && (c.kind == Command::PollLoad || c.kind == Command::PollDisp)) {
                    // Silence begins at the first poll after frameNo reaches --silent-after. It
                    // happens once per run, because silentUntil or silentLeft then stays
                    // non-negative.
                    if (opt.silentAfter > 0 && silentUntil < 0 && silentLeft < 0 && frameNo >= opt.silentAfter) {
                        if (opt.silentPolls > 0) silentLeft = opt.silentPolls;
                        else silentUntil = now + opt.silentFor;
                        log.Line("FAULT", "silent");
                    }
                    if (silentLeft > 0) {
                        --silentLeft;
                        continue;  // the device says nothing
                    }
                    // Before any silence, silentUntil is -1, so this never holds.
                    if (now < silentUntil) continue;
                    const std::string frame = ind.PolledFrame(c.kind == Command::PollLoad);
                    // The reply falls due once the line would have carried it: the 11-character
                    // frame plus two framing bytes makes 13 bytes.
                    produce(frame, now + lineSeconds(frame.size() + 2));
                }
            }
        }

        // Streamed frames.
        if (streaming && (opt.streamCount == 0 || streamed < opt.streamCount)) {
            // At rate 0, frames are produced until 8192 bytes are queued, each with the model
            // advanced to its own time and each due at once.
            if (opt.streamRate <= 0) {
                while (outBytes < 8192 && (opt.streamCount == 0 || streamed < opt.streamCount)) {
                    for (const std::string& e : ind.Advance(Now())) log.Line("EVENT", e);
                    produce(ind.StreamFrame(), 0.0);
                    ++streamed;
                }
            } else {
                // Catches up frame by frame: after a 100 ms stall at 50 Hz, one turn produces five
                // frames, all with the same values.
                while (now >= nextStream && (opt.streamCount == 0 || streamed < opt.streamCount)) {
                    produce(ind.StreamFrame(), now);
                    ++streamed;
                    nextStream += 1.0 / opt.streamRate;
                }
            }
        }
        // Logged once, after the last streamed frame has left the queue.
        if (opt.streamCount > 0 && streamed >= opt.streamCount && !streamDoneLogged && out.empty()) {
            streamDoneLogged = true;
            log.Line("STREAMED", "frames=" + Num(streamed) + " good=" + Num(sentGood));
        }

        // What goes out.
        now = Now();
        // Pieces that are due go out together in one write, except the bytes
        // of a split frame, which go one write each.
        std::string batch;
        // Only the front piece is checked, so a due piece behind a later one waits for it.
        while (!out.empty() && out.front().due <= now) {
            // A split byte goes out alone: if the batch already holds bytes, the byte waits for
            // the next turn.
            if (out.front().alone) {
                if (batch.empty()) {
                    batch = std::move(out.front().bytes);
                    out.pop_front();
                }
                break;
            }
            // Batches stop at about 16 KiB, though a single larger piece still goes out whole.
            if (batch.size() + out.front().bytes.size() > 16384 && !batch.empty()) break;
            batch += out.front().bytes;
            out.pop_front();
        }
        if (!batch.empty()) {
            // The non-blocking write may take only part of the batch, or nothing at all when the
            // terminal is full.
            const ssize_t n = ::write(master, batch.data(), batch.size());
            const std::size_t written = n > 0 ? static_cast<std::size_t>(n) : 0;
            outBytes -= written;
            // The unsent rest goes back at the front, due now, so byte order is kept.
            if (written < batch.size()) out.push_front({now, batch.substr(written)});  // the terminal is full: later
        }

        // Wait for the next thing to do: the terminal taking more bytes, a
        // command, a reply or frame falling due, or a look at the clock.
        now = Now();
        const bool due = !out.empty() && out.front().due <= now;
        double wait = 0.05;
        // A piece due in 12 ms sets a 12 ms wait; ceil makes a 0.3 ms wait one millisecond rather
        // than zero.
        if (!out.empty() && !due) wait = std::min(wait, out.front().due - now);
        if (streaming && opt.streamRate > 0 && (opt.streamCount == 0 || streamed < opt.streamCount))
            wait = std::min(wait, std::max(0.0, nextStream - now));
        // Streaming as fast as possible: go on as soon as the terminal takes more.
        const bool fast = streaming && opt.streamRate <= 0 && (opt.streamCount == 0 || streamed < opt.streamCount);
        // Output room is asked for only when something is due or fast streaming wants more.
        // Otherwise the loop sleeps until the next due piece, the next stream frame or 50 ms,
        // whichever comes first, and any input wakes it.
        pollfd pfd{master, static_cast<short>(POLLIN | (due || fast ? POLLOUT : 0)), 0};
        ::poll(&pfd, 1, due || fast ? 50 : static_cast<int>(std::ceil(wait * 1000.0)));
    }

    // frames counts every reply and frame, faults included; good counts the ones the program can
    // take.
    log.Line("END", "frames=" + Num(frameNo) + " good=" + Num(sentGood));
    // The SENT line tells whoever started the simulator how many good frames went out.
    std::printf("SENT %ld\n", sentGood);
    std::fflush(stdout);
    // Only the link is removed at exit; the path file stays.
    if (!opt.link.empty()) {
        std::error_code ec;
        std::filesystem::remove(opt.link, ec);
    }
    if (holder >= 0) ::close(holder);
    ::close(master);
    return 0;
}
