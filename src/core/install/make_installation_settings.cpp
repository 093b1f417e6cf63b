// Writes the installation settings file: reads "Key=password" lines in plain
// text (written by the build from its options) and writes the same keys with
// each password in its stored form, read-only.
//
//   qirel_installation_settings <plain input> <output file>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "core/fileio.h"
#include "core/password.h"

using namespace qirel;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: qirel_installation_settings <plain input> <output file>\n", stderr);
        return 2;
    }
    auto input = ReadWholeFile(argv[1]);
    if (!input) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    InstallationSettings out;
    std::string_view text(reinterpret_cast<const char*>(input->data()), input->size());
    bool failed = false;
    ForEachSettingLine(text, [&](std::string_view key, std::string_view plain) {
        std::string* target = key == "InitialPassword" ? &out.InitialPassword
                              : key == "MasterPassword" ? &out.MasterPassword
                              : key == "ServicePassword" ? &out.ServicePassword
                                                         : nullptr;
        if (!target || failed) return;
        if (NormalizePassword(plain).empty()) {
            target->clear();  // no password of this kind
            return;
        }
        *target = MakeStoredPassword(plain);
        failed = target->empty();
    });
    if (failed) {
        std::fputs("cannot derive the stored form of a password\n", stderr);
        return 1;
    }
    if (!WriteFileAtomic(argv[2], FormatInstallationSettings(out))) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[2], LastFileError().c_str());
        return 1;
    }
    ::chmod(argv[2], S_IRUSR | S_IRGRP | S_IROTH);
    return 0;
}
