// Writes the installation settings file, read-only, with every password in
// its stored form.
//
//   qirel_installation_settings <plain input> <output file>
//       reads "Key=password" lines in plain text (the installer's own
//       passwords, from a file only its owner can read) and writes the same
//       keys with each password in its stored form. The plain text is read
//       where it lies and never copied: it is wiped from memory once used.
//   qirel_installation_settings --stored <input> <output file>
//       writes a file whose passwords are already in their stored form (the
//       default passwords the source keeps); a value in plain text is refused.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "core/fileio.h"
#include "core/fixed_text.h"
#include "core/password.h"

using namespace qirel;

namespace {

// Overwrites a buffer that held passwords before it is given back.
void Wipe(void* p, std::size_t n) {
    auto* volatile bytes = static_cast<volatile unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = 0;
}

std::string* Field(InstallationSettings& s, std::string_view key) {
    return key == "InitialPassword"   ? &s.InitialPassword
           : key == "MasterPassword"  ? &s.MasterPassword
           : key == "ServicePassword" ? &s.ServicePassword
                                      : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    const bool stored = argc == 4 && std::strcmp(argv[1], "--stored") == 0;
    if (argc != 3 && !stored) {
        std::fputs("usage: qirel_installation_settings [--stored] <input> <output file>\n", stderr);
        return 2;
    }
    const char* inputPath = argv[argc - 2];
    const char* outputPath = argv[argc - 1];
    auto input = ReadWholeFile(inputPath);
    if (!input) {
        std::fprintf(stderr, "cannot read %s: %s\n", inputPath, LastFileError().c_str());
        return 1;
    }
    InstallationSettings out;
    std::string_view text(reinterpret_cast<const char*>(input->data()), input->size());
    const char* failure = nullptr;
    ForEachSettingLine(text, [&](std::string_view key, std::string_view value) {
        std::string* target = Field(out, key);
        if (!target || failure) return;
        if (NormalizePassword(value).empty()) {
            target->clear();  // no password of this kind
        } else if (stored) {
            if (IsStoredPasswordForm(value)) *target = TrimBlanks(value);
            else failure = "a password of the stored input is not in its stored form";
        } else {
            *target = MakeStoredPassword(value);
            if (target->empty()) failure = "cannot derive the stored form of a password";
        }
    });
    Wipe(input->data(), input->size());
    if (failure) {
        std::fprintf(stderr, "%s: %s\n", inputPath, failure);
        return 1;
    }
    // A read-only file left by an earlier build is replaced like any other.
    if (!WriteFileAtomic(outputPath, FormatInstallationSettings(out))) {
        std::fprintf(stderr, "cannot write %s: %s\n", outputPath, LastFileError().c_str());
        return 1;
    }
    ::chmod(outputPath, S_IRUSR | S_IRGRP | S_IROTH);
    return 0;
}
