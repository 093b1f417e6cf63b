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
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = line.substr(0, eq);
        std::string_view plain = line.substr(eq + 1);
        std::string* target = key == "InitialPassword" ? &out.InitialPassword
                              : key == "MasterPassword" ? &out.MasterPassword
                              : key == "ServicePassword" ? &out.ServicePassword
                                                         : nullptr;
        if (!target) continue;
        if (NormalizePassword(plain).empty()) {
            target->clear();  // no password of this kind
            continue;
        }
        *target = MakeStoredPassword(plain);
        if (target->empty()) {
            std::fputs("cannot derive the stored form of a password\n", stderr);
            return 1;
        }
    }
    if (!WriteFileAtomic(argv[2], FormatInstallationSettings(out))) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    ::chmod(argv[2], S_IRUSR | S_IRGRP | S_IROTH);
    return 0;
}
