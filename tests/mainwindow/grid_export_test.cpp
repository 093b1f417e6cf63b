/*
 * Checks the CSV bytes built from a result grid, and that exporting writes them and puts the grid
 * and host state back even when the write fails.
 */
#include <gtest/gtest.h>

#include "core/fileio.h"
#include "file_command_fakes.h"
#include "mainwindow/grid_export.h"
#include "support/temp_dir.h"

using namespace qirel;

namespace {

// Gives "<unreadable>" when the file cannot be read, so a failed read shows up as a text mismatch
// rather than a dereference of nothing.
std::string ReadText(const std::filesystem::path& p) {
    auto b = ReadWholeFile(p);
    return b ? std::string(b->begin(), b->end()) : std::string("<unreadable>");
}

}  // namespace

TEST(GridExport, BytesOfASmallGrid) {
    TableGrid grid;
    grid.cells = {
        {"", " Max Load ", "Elong"},
        {"Sample", "kgf", "%"},
        {" Noname_001 ", "12.50", "3.25"},
        {"a,b", "1\"2", "x"},
        {"압축", "", " 7 "},
        {"Average", "12.5", "3.25"},
    };
    // The first column is always quoted, even when empty. Other cells are trimmed and quoted only
    // when they hold a comma or quote, with quotes doubled. An empty cell is written as nothing,
    // and every row ends in CRLF.
    EXPECT_EQ(EncodeResultGridCsv(grid),
              "\"\",Max Load,Elong\r\n"
              "\"Sample\",kgf,%\r\n"
              "\"Noname_001\",12.50,3.25\r\n"
              "\"a,b\",\"1\"\"2\",x\r\n"
              "\"\xbe\xd0\xc3\xe0\",,7\r\n"
              "\"Average\",12.5,3.25\r\n");
    TableGrid empty;
    // A grid with no rows encodes to no bytes at all, not even a line end.
    EXPECT_EQ(EncodeResultGridCsv(empty), "");
}

TEST(GridExport, GridAndPointerComeBackAlsoAfterAFailure) {
    TempDir dir;
    TableGrid grid;
    grid.cells = {{"Average", "12.5", "3.25"}};
    RecordingHost host;
    ASSERT_TRUE(ExportResultGridCsv((dir.path() / "r.csv").string(), grid, host));
    EXPECT_EQ(ReadText(dir.path() / "r.csv"), "\"Average\",12.5,3.25\r\n");
    EXPECT_FALSE(ExportResultGridCsv((dir.path() / "no" / "r.csv").string(), grid, host));
    // Of the two exports, one fails. The grid is hidden once for each, it is shown again after
    // both, and the host's busy count is back to zero.
    EXPECT_EQ(grid.hides, 2);
    EXPECT_TRUE(grid.visible);
    EXPECT_EQ(host.busy, 0);
}
