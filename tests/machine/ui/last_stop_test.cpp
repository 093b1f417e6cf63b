// The last stop's bytes go to the port it is armed for, once, and only while
// it is armed. (The ends that write it, a crash and an exit past the
// window's end, run in the program's child-process tests.)
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "machine/ui/last_stop.h"

namespace qirel {
namespace {

// A pipe standing in for the port: what the handlers wrote to it.
struct Pipe {
    Pipe() { EXPECT_EQ(::pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0); }
    ~Pipe() {
        DisarmLastStop(fds[1]);
        ::close(fds[0]);
        ::close(fds[1]);
    }
    std::string Read() const {
        char buf[256];
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
    }
    int fds[2] = {-1, -1};
};

const std::string kStop = "\x02ST\x03\x02SC00000\x03";

TEST(LastStop, WritesTheArmedBytesOnceToTheArmedPort) {
    struct Case {
        const char* name;
        void (*after)(int port, int other);  // what happens once the stop is armed for `port`
        std::string written;
    };
    const Case cases[] = {
        {"armed", [](int, int) {}, kStop},
        {"disarmed", [](int port, int) { DisarmLastStop(port); }, ""},
        {"another port disarmed", [](int, int other) { DisarmLastStop(other); }, kStop},
        {"armed again for another port", [](int, int other) { ArmLastStop(other, "x"); }, ""},
        {"too long to keep", [](int port, int) { ArmLastStop(port, std::string(65, 'x')); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pipe port, other;
        ArmLastStop(port.fds[1], kStop);
        EXPECT_EQ(LastStopPort(), port.fds[1]);
        c.after(port.fds[1], other.fds[1]);
        WriteLastStop();
        EXPECT_EQ(port.Read(), c.written);
        // Written once: the stop is disarmed by its writing.
        EXPECT_EQ(LastStopPort(), -1);
        WriteLastStop();
        EXPECT_EQ(port.Read(), "");
    }
}

}  // namespace
}  // namespace qirel
