// The single-copy lock where the file system gives no locks: what a lock
// file's content says of the copy it names, and copies that start together,
// or take a lock file over together, of which one runs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <sstream>
#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "mainwindow/single_copy_lock.h"
#include "support/killed_at_rename.h"
#include "support/temp_dir.h"

using namespace qirel;
namespace fs = std::filesystem;

namespace {

int NoLocks(int, int) {
    errno = ENOLCK;
    return -1;
}

// The names in a folder, sorted, and a file's bytes.
std::vector<std::string> NamesIn(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}
std::string BytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Host() {
    char host[HOST_NAME_MAX + 1] = {};
    ::gethostname(host, sizeof host - 1);
    return host;
}

// When a process started, as its lock file gives it.
std::string StartOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    std::istringstream fields(stat.substr(stat.rfind(')') + 1));
    std::string field;
    for (int i = 3; i <= 22; ++i) fields >> field;
    return field;
}

// Copies of the program, each a child process, that take the lock of `file`
// at one moment (Take, or TakeOver of `stale`) and hold what they took until
// they are told to go.
class Copies {
public:
    Copies(int n, const fs::path& file, const SingleCopyLock::Holder* stale) {
        if (::pipe(go_) != 0 || ::pipe(told_) != 0 || ::pipe(end_) != 0) return;
        for (int i = 0; i < n; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(go_[1]);
                ::close(told_[0]);
                ::close(end_[1]);
                char c;
                if (::read(go_[0], &c, 1) != 1) ::_exit(1);
                SingleCopyLock lock(NoLocks);
                const SingleCopyLock::Result r = stale ? lock.TakeOver(file, *stale) : lock.Take(file);
                const char outcome = "THUNX"[static_cast<int>(r.outcome)];
                if (::write(told_[1], &outcome, 1) != 1) ::_exit(1);
                // Held until the parent closes its end.
                while (::read(end_[0], &c, 1) > 0) {
                }
                ::_exit(0);
            }
            pids_.push_back(pid);
        }
        ::close(go_[0]);
        ::close(told_[1]);
        ::close(end_[0]);
    }
    ~Copies() {
        ::close(end_[1]);
        for (const pid_t pid : pids_) ::waitpid(pid, nullptr, 0);
        ::close(go_[1]);
        ::close(told_[0]);
    }
    // All start at once; their outcomes, sorted (T taken, H held by a copy,
    // U unproven, N not made, X unusable).
    std::string Start() {
        const std::string go(pids_.size(), 'g');
        if (::write(go_[1], go.data(), go.size()) != static_cast<ssize_t>(go.size())) return {};
        std::string outcomes(pids_.size(), '?');
        for (char& c : outcomes)
            if (::read(told_[0], &c, 1) != 1) c = '!';
        std::sort(outcomes.begin(), outcomes.end());
        return outcomes;
    }

private:
    std::vector<pid_t> pids_;
    int go_[2] = {-1, -1}, told_[2] = {-1, -1}, end_[2] = {-1, -1};
};

}  // namespace

// A lock file's content: this very process runs; a copy of this host runs
// when the process of its number started when the file says; a process that
// ended, an earlier process of this number and anything that is no lock of
// this program are nobody's; a copy on another host cannot be asked.
TEST(SingleCopyLockContent, SaysWhetherItsCopyRuns) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::pause();
        ::_exit(0);
    }
    const std::string host = Host();
    const std::string running = std::to_string(child) + "\nqirel\n" + host + "\n" + StartOf(child) + "\n";
    struct Case {
        const char* name;
        std::string content;
        SingleCopyLock::Copy copy;
    };
    using C = SingleCopyLock::Copy;
    const Case cases[] = {
        {"this process", SingleCopyLock::OwnContent(), C::Running},
        {"a running copy", running, C::Running},
        {"its number, another start", std::to_string(child) + "\nqirel\n" + host + "\n1\n", C::Nobody},
        {"this process's number, another start", std::to_string(::getpid()) + "\nqirel\n" + host + "\n1\n", C::Nobody},
        {"a process that ended", "4194305\nqirel\n" + host + "\n1\n", C::Nobody},
        {"another program", std::to_string(child) + "\nother\n" + host + "\n" + StartOf(child) + "\n", C::Nobody},
        {"no number", "x\nqirel\n" + host + "\n", C::Nobody},
        {"empty", "", C::Nobody},
        {"another host", "4194305\nqirel\nanother-" + host + "\n1\n", C::Unproven},
    };
    for (const Case& c : cases) EXPECT_EQ(SingleCopyLock::CopyNamedBy(c.content), c.copy) << c.name;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

// Copies that start at one moment without file locks, on a folder with no
// lock file, with the lock file of a copy that ended, or of one killed while
// it took a lock over (its claim left): one runs, the others find it running.
// Copies that take over the same lock of another host at one moment: one
// takes it. Nothing but the lock file is left.
TEST(SingleCopyLockRace, OfCopiesStartingTogetherOneRuns) {
    const std::string host = Host();
    struct Case {
        const char* name;
        std::string content;  // of the lock file found ("-": none)
        bool takeOver;        // the copies take over what they found
        bool claimLeft;       // a copy was killed while it took the file over
    };
    const Case cases[] = {
        {"no lock file", "-", false, false},
        {"a copy that ended", "4194305\nqirel\n" + host + "\n1\n", false, false},
        {"a copy killed before it wrote its file", "", false, false},
        {"another host's, taken over", "4242\nqirel\nanother-" + host + "\n1\n", true, false},
        {"a copy that ended, and one killed while it took that over", "4194305\nqirel\n" + host + "\n1\n", false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int round = 0; round < 10; ++round) {
            TempDir dir;
            const fs::path lock = dir.path() / "qirel.lock";
            if (c.content != "-") std::ofstream(lock, std::ios::binary) << c.content;
            SingleCopyLock::Holder stale;
            if (c.takeOver) {
                SingleCopyLock reader(NoLocks);
                const SingleCopyLock::Result r = reader.Take(lock);
                ASSERT_EQ(r.outcome, SingleCopyLock::Outcome::Unproven);
                stale = r.holder;
            }
            if (c.claimLeft) {
                // Killed at the rename that would have put its file in place:
                // its claim stays beside the lock file.
                const pid_t killed = ::fork();
                ASSERT_GE(killed, 0);
                if (killed == 0) {
                    if (!test::KillAtTheNextRename()) ::_exit(2);
                    SingleCopyLock lock(NoLocks);
                    lock.Take(dir.path() / "qirel.lock");
                    ::_exit(3);
                }
                int status = 0;
                ASSERT_EQ(::waitpid(killed, &status, 0), killed);
                ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
                const std::vector<std::string> left = NamesIn(dir.path());
                ASSERT_EQ(left.size(), 2u);
                EXPECT_EQ(left[0].rfind(".qirel.lock~claim-", 0), 0u) << left[0];
                EXPECT_EQ(BytesOf(lock), c.content);
            }
            std::string outcomes;
            {
                Copies copies(3, lock, c.takeOver ? &stale : nullptr);
                outcomes = copies.Start();
                EXPECT_EQ(outcomes, "HHT") << "round " << round;
                EXPECT_EQ(SingleCopyLock::CopyNamedBy(BytesOf(lock)), SingleCopyLock::Copy::Running);
                EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"qirel.lock"}) << "round " << round;
            }
        }
    }
}
