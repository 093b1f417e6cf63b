// The re-yield over the loaded samples read from their files: every sample
// back to the automatic yield with the settings in force, each result record
// written at its place in its file's units (nothing else in the file
// changes), twice the same bytes, a text export never written, and a file
// that cannot be written skipped and named.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "analysis/re_yield.h"
#include "analysis/lot_results.h"
#include "analysis/result_grid.h"
#include "analysis/sample_reading.h"
#include "core/data_file.h"
#include "core/fileio.h"
#include "core/result_writeback.h"
#include "core/settings_defaults.h"
#include "core/units.h"
#include "curves.h"
#include "support/result_record_file.h"
#include "support/temp_dir.h"

namespace qirel {
namespace {

using testing::LinearThenPlasticLoads;

class ReYield : public testing::LoadedSamplesTest {
protected:
    // The results the re-yield recomputes.
    LotResults lot;

    void SetUp() override {
        LoadedSamplesTest::SetUp();
        SetSettingsDefaults(dir.path());
        savedInfo_ = tDataInfo();
        tDataInfo().GaugeLength = 1000;  // a text export's specimen
        tSettings().Language = 1;
        tSettings().TestKind = 0;
        tSettings().TailCut = 1;
        tSettings().Units.Load = ForceUnit::N;
        tSettings().Units.Length = LengthUnit::mm;
        tSettings().Units.Stress = StressUnit::MPa;
        tSettings().Units.Time = TimeUnit::sec;
        tSettings().Units.Area = AreaUnit::mm2;
        tSettings().Graph[0].XQuantity = kQuantityDisp;
        tSettings().Graph[0].YQuantity[0] = kQuantityLoad;
        tSettings().Yield = SettingsRecord{}.Yield;  // offset 0.002 of the gauge length
        BuildResultGrid(lot);
    }
    void TearDown() override {
        tDataInfo() = savedInfo_;
        LoadedSamplesTest::TearDown();
    }

    // The linear-then-plastic curve (10 mm², gauge length 1000 mm) stored in
    // N and mm, or in kgf and cm.
    std::string WritePlastic(const std::string& name, bool kgfCm) {
        const std::string path = (dir.path() / name).string();
        testing::WriteLinearThenPlasticFile(path, kgfCm);
        return path;
    }
    // The same curve as a comma-separated text export.
    std::string WriteTextExport(const std::string& name) {
        std::string text = "Tension\r\nLoad,Disp,Time\r\nN,mm,sec\r\n";
        const std::vector<double> loads = LinearThenPlasticLoads();
        for (std::size_t i = 0; i < loads.size(); ++i)
            text += std::to_string(loads[i]) + "," + std::to_string(i) + "," + std::to_string(0.5 * i) + "\r\n";
        const std::string path = (dir.path() / name).string();
        EXPECT_TRUE(WriteFileAtomic(path, std::string_view(text)));
        return path;
    }
    int Load(const std::string& path) {
        const int slot = LoadedSamples().Add(path);
        EXPECT_TRUE(LoadCurveFile(path, slot)) << path;
        return slot;
    }
    static ResultRecord FileResult(const std::string& path) { return ResultRecordOfFile(path); }

    TempDir dir;

private:
    DataInfoRecord savedInfo_;
};

TEST_F(ReYield, AHandSetYieldBecomesAutomaticAgainInMemoryAndInItsFile) {
    const std::string path = WritePlastic("a.dat", false);
    const int slot = Load(path);
    ASSERT_EQ(aSampleResult(slot).YieldIndex, 103);
    // The operator clicked a yield point: mode 2, saved into the file.
    ResultRecord& r = aSampleResult(slot);
    r.YieldMode = kYieldSetByHand;
    r.YieldIndex = 50;
    ASSERT_EQ(WriteBackResult(LoadedSamples()[slot]), ResultWriteBack::Written);
    const Bytes before = *ReadWholeFile(path);

    tSettings().Yield.Offset = 0.003;
    EXPECT_TRUE(ReYieldLoadedSamples(lot).empty());
    EXPECT_EQ(r.YieldMode, kYieldAutomatic);
    EXPECT_DOUBLE_EQ(r.OffsetFraction, 0.003);
    EXPECT_EQ(r.YieldIndex, 104);  // 3 mm offset
    EXPECT_DOUBLE_EQ(r.Load[kResultYield], 1004);

    const ResultRecord stored = FileResult(path);
    EXPECT_EQ(stored.YieldMode, kYieldAutomatic);
    EXPECT_EQ(stored.YieldIndex, 104);
    EXPECT_DOUBLE_EQ(stored.Load[kResultYield], 1004);
    EXPECT_DOUBLE_EQ(stored.OffsetFraction, 0.003);
    // The results were recomputed before the write: the moduli of the new
    // window are in the file.
    EXPECT_EQ(stored.Modulus, r.Modulus);
    EXPECT_NE(stored.Modulus, 0);
    const Bytes first = *ReadWholeFile(path);
    ExpectOnlyTheResultRecordChanged(before, first);
    ReYieldLoadedSamples(lot);
    EXPECT_EQ(*ReadWholeFile(path), first);
}

TEST_F(ReYield, TheOffsetIsAFractionOfTheGaugeLengthOrOfTheBreakDisplacement) {
    const int slot = Load(WritePlastic("a.dat", false));
    const struct {
        std::int16_t basis;
        std::int32_t yield;
    } cases[] = {
        {1, 103},  // 0.002 × 1000
        {0, 101},  // 0.002 × 199, the break point's displacement
    };
    for (const auto& c : cases) {
        tSettings().Yield.OffsetBasis = c.basis;
        ReYieldLoadedSamples(lot);
        EXPECT_EQ(aSampleResult(slot).YieldIndex, c.yield) << c.basis;
    }
}

TEST_F(ReYield, EachFileGetsItsRecordInItsOwnUnitsAndASecondReYieldWritesTheSameBytes) {
    const std::string mm = WritePlastic("n_mm.dat", false);
    const std::string cm = WritePlastic("kgf_cm.dat", true);
    Load(mm);
    const int kgf = Load(cm);
    const Bytes mmBefore = *ReadWholeFile(mm);
    const Bytes cmBefore = *ReadWholeFile(cm);

    ASSERT_TRUE(ReYieldLoadedSamples(lot).empty());
    const Bytes mmFirst = *ReadWholeFile(mm);
    const Bytes cmFirst = *ReadWholeFile(cm);
    ExpectOnlyTheResultRecordChanged(mmBefore, mmFirst);
    ExpectOnlyTheResultRecordChanged(cmBefore, cmFirst);

    // Shown in N and mm, stored in kgf and cm.
    EXPECT_EQ(aSampleResult(kgf).YieldIndex, 103);
    EXPECT_NEAR(aSampleResult(kgf).Load[kResultYield], 1003, 0.01);
    EXPECT_NEAR(aSampleResult(kgf).Disp[kResultYield], 103, 1e-9);
    const ResultRecord stored = FileResult(cm);
    EXPECT_EQ(stored.YieldIndex, 103);
    EXPECT_NEAR(stored.Load[kResultYield], 1003 / 9.80665, 1e-4);
    EXPECT_NEAR(stored.Disp[kResultYield], 10.3, 1e-9);

    ASSERT_TRUE(ReYieldLoadedSamples(lot).empty());
    EXPECT_EQ(*ReadWholeFile(mm), mmFirst);
    EXPECT_EQ(*ReadWholeFile(cm), cmFirst);
}

TEST_F(ReYield, ATextExportKeepsItsFileAndAFileThatCannotBeWrittenIsNamed) {
    const std::string text = WriteTextExport("t.csv");
    const std::string gone = WritePlastic("gone.dat", false);
    const std::string kept = WritePlastic("kept.dat", false);
    const int t = Load(text);
    Load(gone);
    Load(kept);
    ASSERT_EQ(LoadedSamples()[t].Format, kFormatText);
    const Bytes textBefore = *ReadWholeFile(text);
    aSampleResult(t).YieldMode = kYieldSetByHand;
    std::filesystem::remove(gone);
    const Bytes keptBefore = *ReadWholeFile(kept);

    tSettings().Yield.Offset = 0.003;
    EXPECT_EQ(ReYieldLoadedSamples(lot), (std::vector<FailedWrite>{{gone, "No such file or directory"}}));
    // The text sample changed in memory only.
    EXPECT_EQ(aSampleResult(t).YieldMode, kYieldAutomatic);
    EXPECT_EQ(aSampleResult(t).YieldIndex, 104);
    EXPECT_EQ(*ReadWholeFile(text), textBefore);
    // The missing file is not made again; the next file is written.
    EXPECT_FALSE(std::filesystem::exists(gone));
    EXPECT_EQ(FileResult(kept).YieldIndex, 104);
    ExpectOnlyTheResultRecordChanged(keptBefore, *ReadWholeFile(kept));
}

TEST_F(ReYield, TheGridShowsTheNewYields) {
    const int slot = Load(WritePlastic("a.dat", false));
    tSettings().Yield.Offset = 0.003;
    ReYieldLoadedSamples(lot);
    // Item 7, the yield load, in the sample's row.
    const auto items = lot.ShownItems();
    const auto yieldLoad = std::find(items.begin(), items.end(), 7);
    ASSERT_NE(yieldLoad, items.end());
    const auto column = static_cast<std::int32_t>(yieldLoad - items.begin()) + 1;
    EXPECT_EQ(GetResultCellText(lot.grid, column, slot + 4), "1004.0");
}

}  // namespace
}  // namespace qirel
