// Password checks by stored forms of few rounds, so that tables of entries
// stay quick: the stored password "Stored9", the master password "Master1"
// and the service password "Service2".
#pragma once

#include <string>

#include "calibration/calibration_lock.h"
#include "core/password.h"

namespace qirel {

struct FastPasswords {
    static constexpr int kRounds = 1000;
    static constexpr unsigned char kSalt[12] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2};
    std::string stored = detail::MakeStoredPassword("Stored9", kRounds, kSalt);
    std::string master = detail::MakeStoredPassword("Master1", kRounds, kSalt);
    std::string service = detail::MakeStoredPassword("Service2", kRounds, kSalt);

    PasswordChecks Checks() const {
        PasswordChecks c;
        c.stored = [s = stored](std::string_view e) { return detail::StoredPasswordMatches(s, e, kRounds); };
        c.master = [s = master](std::string_view e) { return detail::StoredPasswordMatches(s, e, kRounds); };
        c.service = [s = service](std::string_view e) { return detail::StoredPasswordMatches(s, e, kRounds); };
        c.storedIsPlain = [] { return false; };
        c.storeStored = [](std::string_view) { return true; };
        return c;
    }
};

}  // namespace qirel
