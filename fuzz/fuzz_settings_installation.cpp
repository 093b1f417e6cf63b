// The installation settings file "Installation.cfg" (the installation's
// passwords in their stored form): any bytes read as the start of the program
// reads them. Only values in the stored form are taken; written and read back
// they are the same; every value, and the whole input taken as one stored
// form, goes through the check of a typed password (with one round of the key
// derivation, so that a run stays fast).
#include <cstdint>
#include <string_view>

#include "core/password.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qirel;
    const std::string path = fuzz::PutFile(kInstallationFileName, data, size);
    if (!LoadInstallationSettings(path)) fuzz::Fault("an installation settings file that exists could not be read");
    const InstallationSettings read = tInstallation();
    for (const std::string* value : {&read.InitialPassword, &read.MasterPassword, &read.ServicePassword}) {
        if (!value->empty() && !IsStoredPasswordForm(*value)) fuzz::Fault("a value not in the stored form was taken");
        (void)detail::StoredPasswordMatches(*value, "Typed 1", 1);
    }
    const InstallationSettings back = ParseInstallationSettings(FormatInstallationSettings(read));
    if (back.InitialPassword != read.InitialPassword || back.MasterPassword != read.MasterPassword ||
        back.ServicePassword != read.ServicePassword)
        fuzz::Fault("installation settings written and read back differ");

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)IsStoredPasswordForm(text);
    (void)detail::StoredPasswordMatches(text, "Typed 1", 1);
    (void)NormalizePassword(text);
    tInstallation() = {};
    return 0;
}
