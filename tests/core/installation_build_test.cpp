// The build of the installation settings file from an installer's own
// passwords: configured and built on its own in a temporary folder, it keeps
// none of them in plain text anywhere in its tree (cache included), its
// Installation.cfg opens with exactly them, the passwords file may be deleted
// after the build, and without it the build writes the default stored forms.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/fileio.h"
#include "core/password.h"
#include "support/temp_dir.h"

namespace qirel {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Runs a command with its output appended to `log`; its exit status.
int RunLogged(const std::string& command, const fs::path& log) {
    const int status = std::system((command + " >>" + Quoted(log) + " 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Contents(const fs::path& p) {
    auto b = ReadWholeFile(p);
    return b ? std::string(b->begin(), b->end()) : std::string("<unreadable>");
}

// The regular files under `root` whose bytes hold `text`.
std::vector<std::string> FilesHolding(const fs::path& root, const std::string& text) {
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file() || e.is_symlink()) continue;
        if (Contents(e.path()).find(text) != std::string::npos) found.push_back(e.path().string());
    }
    return found;
}

TEST(InstallationBuild, TheInstallersPasswordsReachNoFileOfTheBuildTree) {
    const InstallationSettings kept = tInstallation();
    TempDir tmp;
    // Made up for this run: they can be in no file but the ones written here.
    std::mt19937_64 rng{std::random_device{}()};
    auto made = [&](const char* prefix) { return prefix + std::to_string(rng() % 1000000000000ULL); };
    const std::string initial = made("ini"), master = made("master word "), service = made("svc-"),
                      asOption = made("option-");

    const fs::path secret = tmp.path() / "secret" / "passwords.txt";
    fs::create_directories(secret.parent_path());
    ASSERT_TRUE(WriteFileAtomic(secret,
                                "InitialPassword=" + initial + "\nMasterPassword=" + master +
                                    "\nServicePassword=" + service + "\n",
                                NewFileAccess::OwnerOnly));
    const fs::path build = tmp.path() / "build", log = tmp.path() / "log.txt";
    const std::string cmake = Quoted(QIREL_CMAKE_COMMAND);
    const std::string configure = cmake + " -S " + Quoted(fs::path(QIREL_SOURCE_DIR) / "tests" / "core" / "install") +
                                  " -B " + Quoted(build) + " -DQIREL_SOURCE_DIR=" + Quoted(QIREL_SOURCE_DIR) +
                                  " -DQIREL_GENERATOR=" +
                                  Quoted(fs::path(QIREL_BUILD_DIR) / "qirel_installation_settings");
    const std::string buildIt = cmake + " --build " + Quoted(build);

    // A password given the old way, as an option, is dropped and said so.
    ASSERT_EQ(RunLogged(configure + " -DQIREL_PASSWORDS_FILE=" + Quoted(secret) + " -DQIREL_MASTER_PASSWORD=" +
                      Quoted(asOption),
                  log),
              0)
        << Contents(log);
    ASSERT_EQ(RunLogged(buildIt, log), 0) << Contents(log);
    EXPECT_NE(Contents(log).find("QIREL_MASTER_PASSWORD is no build option"), std::string::npos) << Contents(log);

    for (const std::string& plain : {initial, master, service, asOption}) {
        EXPECT_EQ(FilesHolding(build, plain), std::vector<std::string>{}) << plain;
        EXPECT_EQ(Contents(log).find(plain), std::string::npos) << plain;
    }
    EXPECT_EQ(Contents(build / "CMakeCache.txt").find("QIREL_MASTER_PASSWORD"), std::string::npos);
    EXPECT_FALSE(fs::exists(build / "installation_passwords.txt"));

    const fs::path installation = build / kInstallationFileName;
    ASSERT_TRUE(LoadInstallationSettings(installation));
    EXPECT_TRUE(StoredPasswordMatches(tInstallation().InitialPassword, initial));
    EXPECT_TRUE(CheckMasterPassword(master));
    EXPECT_TRUE(CheckServicePassword(service));
    struct stat st {};
    ASSERT_EQ(::stat(installation.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);  // read-only

    // The passwords file is deleted after the build: another build keeps the
    // file made from it.
    const std::string made1 = Contents(installation);
    fs::remove(secret);
    ASSERT_EQ(RunLogged(buildIt, log), 0) << Contents(log);
    EXPECT_EQ(Contents(installation), made1);

    // Without a passwords file the build writes the default stored forms.
    ASSERT_EQ(RunLogged(configure + " -DQIREL_PASSWORDS_FILE=", log), 0) << Contents(log);
    ASSERT_EQ(RunLogged(buildIt, log), 0) << Contents(log);
    EXPECT_EQ(Contents(installation), Contents(fs::path(QIREL_SOURCE_DIR) / "cmake" / "DefaultInstallation.cfg"));
    ASSERT_TRUE(LoadInstallationSettings(installation));
    EXPECT_TRUE(IsStoredPasswordForm(tInstallation().MasterPassword));
    tInstallation() = kept;
}

}  // namespace
}  // namespace qirel
