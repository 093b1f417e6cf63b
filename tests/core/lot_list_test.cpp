// The lot list: writing, appending, reading its lines and finding the data
// file a line names.
#include <gtest/gtest.h>

#include <fstream>

#include "core/fileio.h"
#include "core/lot_list.h"
#include "support/folder_files.h"
#include "support/temp_dir.h"

using namespace qirel;

TEST(LotList, NamesWithoutFolderInSlotOrderWithCrLf) {
    TempDir dir;
    const std::string d = dir.path().string();
    for (const char* n : {"A.dat", "B.dat", "C.dat", "한글.dat"}) Touch(dir.path() / n);
    const std::vector<std::string> paths = {d + "/A.dat", d + "/B.dat", d + "/C.dat", d + "/gone.dat",
                                            d + "/한글.dat"};
    const std::string lot = d + "/lot1.lot";
    ASSERT_TRUE(WriteLotList(lot, paths));
    // A vanished file gives an empty line; Hangul is written in code page 949.
    EXPECT_EQ(FileText(lot), "A.dat\r\nB.dat\r\nC.dat\r\n\r\n\xc7\xd1\xb1\xdb.dat\r\n");
    ASSERT_TRUE(WriteLotList(lot, std::vector<std::string>{d + "/C.dat"}));  // replaced, no question
    EXPECT_EQ(FileText(lot), "C.dat\r\n");
    ASSERT_TRUE(AppendLotLine(lot, d + "/D.dat"));
    EXPECT_EQ(FileText(lot), "C.dat\r\nD.dat\r\n");
    EXPECT_FALSE(WriteLotList(d + "/missing/x.lot", paths));
}

// Only a name the list gives back as it is may go into it: one of code page
// 949, on one line, without a folder separator or blanks around it.
TEST(LotList, ANameIsKeptOnlyWhereItComesBack) {
    const struct {
        const char* name;
        bool kept;
    } cases[] = {
        {"Noname_001.dat", true}, {"시료 1.dat", true},     {"a,b;c's.dat", true},  {"café.dat", false},
        {"line\nfeed.dat", false}, {"cr\rhere.dat", false}, {"back\\slash.dat", false}, {" lead.dat", false},
        {"trail.dat ", false},     {"", false},             {"emoji\xF0\x9F\x98\x80.dat", false},
    };
    for (const auto& c : cases) EXPECT_EQ(LotListKeepsName(c.name), c.kept) << c.name;

    TempDir dir;
    std::vector<std::string> paths;
    for (const char* n : {"A.dat", "café.dat", "two\nlines.dat", "back\\slash.dat", "B.dat"}) {
        Touch(dir.path() / n);
        paths.push_back((dir.path() / n).string());
    }
    paths.push_back((dir.path() / "gone\nmissing.dat").string());  // no file: an empty line, no name
    EXPECT_EQ(FilesALotCannotName(paths), (std::vector<std::string>{paths[1], paths[2], paths[3]}));
}

TEST(LotList, ReadingTakesEveryLineEnd) {
    TempDir dir;
    const auto p = dir.path() / "l.lot";
    ASSERT_TRUE(WriteFileAtomic(p, std::string_view("A.dat\r\nB.dat\nC.dat\rC:\\Data\\\xc7\xd1.dat\r\n\r\nlast")));
    const auto lines = ReadLotList(p.string());
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<std::string>{"A.dat", "B.dat", "C.dat", "C:\\Data\\한.dat", "", "last"}));
    EXPECT_EQ(LotLineFileName("C:\\Data\\한.dat"), "한.dat");
    EXPECT_EQ(LotLineFileName("/x/../y.dat "), "y.dat");
    EXPECT_FALSE(ReadLotList((dir.path() / "none.lot").string()));
}

TEST(LotList, LinesResolveInTheLotFolderThenTheDataFolder) {
    TempDir dir;
    const auto lotDir = dir.path() / "lot";
    const auto dataDir = dir.path() / "data";
    std::filesystem::create_directories(lotDir);
    std::filesystem::create_directories(dataDir / "sub");
    Touch(lotDir / "A.dat");
    Touch(dataDir / "A.dat");
    Touch(dataDir / "B.dat");
    const std::string l = lotDir.string(), d = dataDir.string();
    EXPECT_EQ(ResolveLotLine("A.dat", l, d), l + "/A.dat");
    EXPECT_EQ(ResolveLotLine("C:\\old\\B.dat", l, d), d + "/B.dat");
    EXPECT_EQ(ResolveLotLine("missing.dat", l, d), "");
    EXPECT_EQ(ResolveLotLine("", l, d), "");
    EXPECT_EQ(ResolveLotLine("..", l, d), "");
    EXPECT_EQ(ResolveLotLine("sub", l, d), "");  // a folder is no data file
}

// The line a lot gives each file reads back to that very file: its name
// beside the lot, else its path from the lot's folder, else its whole path;
// nothing where no line can name it; an empty line for a file that is gone.
TEST(LotList, EachLineNamesItsFileFromTheLotsFolder) {
    TempDir dir;
    namespace fs = std::filesystem;
    const fs::path lotDir = dir.path() / "lots";
    for (const char* folder : {"lots", "lots/sub", "run 2", "café"}) fs::create_directories(dir.path() / folder);
    for (const char* file : {"lots/A.dat", "lots/sub/B.dat", "run 2/a b.dat", "café/C.dat", "run 2/café.dat"})
        Touch(dir.path() / file);
    const std::string l = lotDir.string();
    const auto at = [&dir](const char* file) { return (dir.path() / file).string(); };
    const struct {
        std::string file;
        std::optional<std::string> line;
    } cases[] = {
        {at("lots/A.dat"), "A.dat"},
        {at("lots/sub/B.dat"), "sub/B.dat"},
        {at("run 2/a b.dat"), "../run 2/a b.dat"},
        {at("lots/../run 2/a b.dat"), "../run 2/a b.dat"},
        {at("café/C.dat"), std::nullopt},      // a folder code page 949 cannot write
        {at("run 2/café.dat"), std::nullopt},  // a name it cannot write
        {at("lots/gone.dat"), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LotLineFor(c.file, l), c.line) << c.file;
    const std::vector<std::string> all = {at("lots/A.dat"), at("café/C.dat"), at("run 2/a b.dat"),
                                          at("lots/gone.dat")};
    EXPECT_EQ(FilesALotCannotNameIn(all, l), std::vector<std::string>{at("café/C.dat")});

    const std::string lot = (lotDir / "l.lot").string();
    const std::vector<std::string> written = {at("lots/A.dat"), at("run 2/a b.dat"), at("lots/gone.dat")};
    ASSERT_TRUE(WriteLotList(lot, written));
    EXPECT_EQ(FileText(lot), "A.dat\r\n../run 2/a b.dat\r\n\r\n");
    // Read back, each line gives its file.
    const auto lines = ReadLotList(lot);
    ASSERT_TRUE(lines);
    EXPECT_EQ(ResolveLotLine((*lines)[0], l, {}), l + "/A.dat");
    EXPECT_EQ(ResolveLotLine((*lines)[1], l, {}), at("run 2/a b.dat"));
}

// A path line names its file and no other: when that file is not there, a
// file of its name beside the lot or in the data folder is not taken. A
// path of another system counts by its name only, as ever.
TEST(LotList, APathLineNeverTakesALookAlike) {
    TempDir dir;
    namespace fs = std::filesystem;
    for (const char* folder : {"lot", "data", "lab"}) fs::create_directories(dir.path() / folder);
    Touch(dir.path() / "lot" / "A.dat");
    Touch(dir.path() / "data" / "A.dat");
    Touch(dir.path() / "lab" / "B.dat");
    const std::string l = (dir.path() / "lot").string(), d = (dir.path() / "data").string();
    const std::string lab = (dir.path() / "lab").string();
    const struct {
        const char* line;
        bool path;
        std::string resolved;
        std::string named;
    } cases[] = {
        {"../lab/B.dat", true, lab + "/B.dat", lab + "/B.dat"},
        {"../lab/A.dat", true, "", lab + "/A.dat"},
        {"sub/A.dat", true, "", l + "/sub/A.dat"},
        {"C:/old/A.dat", false, l + "/A.dat", l + "/A.dat"},
        {"C:\\old\\A.dat", false, l + "/A.dat", l + "/A.dat"},
        {"A.dat", false, l + "/A.dat", l + "/A.dat"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsLotPathLine(c.line), c.path) << c.line;
        EXPECT_EQ(ResolveLotLine(c.line, l, d), c.resolved) << c.line;
        EXPECT_EQ(LotLineNamedPath(c.line, l), c.named) << c.line;
    }
    const std::string whole = lab + "/A.dat";
    EXPECT_EQ(ResolveLotLine(whole, l, d), "");
    EXPECT_EQ(ResolveLotLine(lab + "/B.dat", l, d), lab + "/B.dat");
}
