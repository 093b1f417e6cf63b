// Files that are not what their names promise: a pipe in the place of a file
// the program reads, and symbolic links in the place of files it writes or
// appends to. No reader waits on a pipe; no write makes or changes a file
// where a link points.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/calibration_records.h"
#include "core/comm_settings.h"
#include "core/data_file.h"
#include "core/data_info.h"
#include "core/fileio.h"
#include "core/history.h"
#include "core/loaded_samples.h"
#include "core/lot_list.h"
#include "core/password.h"
#include "core/result_record.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "support/folder_files.h"
#include "support/temp_dir.h"

namespace qirel {
namespace {

namespace fs = std::filesystem;

// Runs `fn` in a child process, where a guard alarm ends a call that waits on
// a pipe: 0 when `fn` returned true, 1 when false, -1 when it had to be ended.
int InChild(const std::function<bool()>& fn) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(60);
        ::_exit(fn() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SpecialFiles, APipeInAFilesPlaceIsRefusedAtOnceByEveryReader) {
    struct Reader {
        const char* file;
        // True when the reader refused the file.
        std::function<bool(const fs::path& dir, const fs::path& file)> refuses;
    };
    const std::vector<Reader> readers{
        {"SetCh.cfg",
         [](const fs::path& dir, const fs::path&) {
             SetSettingsDefaults(dir);
             return LoadSettings(dir) == SettingsLoad::ReadError;
         }},
        {"Datainfo.cfg", [](const fs::path& dir, const fs::path&) { return !LoadDataInfo(dir); }},
        {"SetCom.cfg", [](const fs::path& dir, const fs::path&) { return !LoadCommSettings(dir); }},
        {"Calibrat.cfg", [](const fs::path& dir, const fs::path&) { return !LoadCalibration(dir); }},
        {"Installation.cfg",
         [](const fs::path&, const fs::path& file) {
             return !LoadInstallationSettings(file) && !InstallationSettingsRead();
         }},
        {"Noname.lot", [](const fs::path&, const fs::path& file) { return !ReadLotList(file.string()); }},
        {"sample.dat",
         [](const fs::path&, const fs::path& file) {
             LoadedSample sample;
             return !ReadBinarySample(file.string(), sample, DisplayConditions{});
         }},
        {"sample.csv",
         [](const fs::path&, const fs::path& file) {
             LoadedSample sample;
             return !ReadTextSample(file.string(), sample, SampleReadConditions{});
         }},
        {"any file", [](const fs::path&, const fs::path& file) {
             return !ReadWholeFile(file) && LastFileErrorCode() == EINVAL;
         }},
    };
    for (const Reader& r : readers) {
        TempDir dir;
        const fs::path file = dir.path() / r.file;
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        EXPECT_EQ(InChild([&] { return r.refuses(dir.path(), file); }), 0) << r.file;
        // The same through a link to the pipe.
        const fs::path link = dir.path() / "link";
        fs::create_symlink(file, link);
        EXPECT_EQ(InChild([&] { return !ReadWholeFile(link) && LastFileErrorCode() == EINVAL; }), 0) << r.file;
    }
    // A device is no file either.
    EXPECT_EQ(InChild([] { return !ReadWholeFile("/dev/null") && LastFileErrorCode() == EINVAL; }), 0);
}

TEST(SpecialFiles, NoWriteOrAppendReachesWhereALinkPoints) {
    struct Write {
        const char* what;
        const char* name;    // in the folder "data"
        const char* target;  // in the folder "outside": "target.txt" exists, any other name does not
        // Does the write with `file` being the link, in the folder `data`;
        // true when it went as expected.
        std::function<bool(const fs::path& data, const fs::path& file)> run;
    };
    const std::vector<Write> writes{
        {"lot line appended to a link to a file", "Noname.lot", "target.txt",
         [](const fs::path&, const fs::path& file) {
             return !AppendLotLine(file.string(), "/x/Noname_001.dat") && LastFileErrorCode() == ELOOP;
         }},
        {"lot line appended to a link to no file", "Noname.lot", "new.lot",
         [](const fs::path&, const fs::path& file) {
             return !AppendLotLine(file.string(), "/x/Noname_001.dat") && LastFileErrorCode() == ELOOP;
         }},
        {"history line appended to a link", "Message/HistoryTester(201907).log", "target.txt",
         [](const fs::path& data, const fs::path&) {
             SetHistoryFolder(data);
             WriteHistoryAt("Test Begin", DateTime{2019, 7, 4, 9, 5, 3});
             SetHistoryFolder({});
             return true;
         }},
        {"sample saved to a link to no file", "Noname_001.dat", "new.dat",
         [](const fs::path&, const fs::path& file) {
             return !WriteDataFile(file.string(), DataInfoRecord{}, ResultRecord{}, {}) &&
                    LastFileErrorCode() == EEXIST;
         }},
        {"lot list replaced through a link to no file", "Noname.lot", "new.lot",
         [](const fs::path&, const fs::path& file) {
             return !WriteLotList(file.string(), {}) && LastFileErrorCode() == EEXIST;
         }},
        {"ERP line under a name a link to no file takes", "190704101112.csv", "new.csv",
         [](const fs::path& data, const fs::path&) {
             const std::string written = WriteErpFile(data.string(), LocalStamp{2019, 7, 4, 10, 11, 12}, "line\r\n");
             return written == (data / "190704101112_2.csv").string() && FileText(written) == "line\r\n";
         }},
    };
    for (const Write& w : writes) {
        TempDir dir;
        const fs::path data = dir.path() / "data", outside = dir.path() / "outside";
        fs::create_directories(data / "Message");
        fs::create_directory(outside);
        ASSERT_TRUE(WriteFileAtomic(outside / "target.txt", std::string_view("keep")));
        const fs::path file = data / w.name;
        fs::create_symlink(outside / w.target, file);

        EXPECT_TRUE(w.run(data, file)) << w.what;
        EXPECT_EQ(FolderNames(outside), std::vector<std::string>{"target.txt"}) << w.what;
        EXPECT_EQ(FileText(outside / "target.txt"), "keep") << w.what;
        EXPECT_TRUE(fs::is_symlink(file)) << w.what;
    }
}

}  // namespace
}  // namespace qirel
