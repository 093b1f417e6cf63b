// A program killed at the moment a write renames its file into place, as
// kill -9 would end it there: the rename does not happen, and SIGKILL ends
// the process instead.
#pragma once

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <csignal>
#include <cstddef>

namespace qirel::test {

// From now on the first rename that the calling thread asks for kills the
// process. False when the system does not let the filter be set.
inline bool KillAtTheNextRename() {
    struct sigaction killed {};
    killed.sa_handler = [](int) { ::raise(SIGKILL); };
    if (::sigaction(SIGSYS, &killed, nullptr) != 0) return false;
    // Each rename call of the system traps (SIGSYS, which kills); all else
    // passes.
    constexpr auto kTrap = SECCOMP_RET_TRAP;
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
#ifdef __NR_rename
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_rename, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, kTrap),
#endif
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, kTrap),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, kTrap),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0;
}

}  // namespace qirel::test
