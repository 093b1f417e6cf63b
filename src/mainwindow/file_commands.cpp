#include "mainwindow/file_commands.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "analysis/lot_statistics.h"
#include "analysis/open_sample.h"
#include "analysis/opening_batch.h"
#include "analysis/opening_kind.h"
#include "analysis/recalc.h"
#include "analysis/result_grid.h"
#include "analysis/sample_copies.h"
#include "analysis/sample_analysis.h"
#include "analysis/sample_reading.h"
#include "analysis/untold_kind.h"
#include "core/data_file.h"
#include "core/data_info.h"
#include "core/fileio.h"
#include "core/fixed_text.h"
#include "core/history.h"
#include "core/language.h"
#include "core/leftover_files.h"
#include "core/loaded_samples.h"
#include "core/lot_list.h"
#include "core/recording.h"
#include "core/result_items.h"
#include "core/save_path.h"
#include "core/settings_record.h"
#include "core/support_func.h"
#include "core/test_kinds.h"
#include "core/write_failure.h"
#include "graph/graph_picture.h"
#include "mainwindow/auto_names.h"
#include "mainwindow/grid_export.h"

namespace qirel {

namespace fs = std::filesystem;

namespace {

// One Open takes at most this many files.
constexpr std::size_t kMaxOpenFiles = 50;
// The sample in slot s is row s + 4 of the result grid.
constexpr int kFirstSampleRow = 4;

bool Exists(std::string_view path) {
    std::error_code ec;
    return fs::exists(Utf8Path(path), ec);
}

bool SameFile(std::string_view a, std::string_view b) {
    std::error_code ec;
    return fs::equivalent(Utf8Path(a), Utf8Path(b), ec) && !ec;
}

// The hourglass for the length of a scope.
class BusyScope {
public:
    explicit BusyScope(FileCommandHost& host) : host_(host) { host_.SetBusy(true); }
    ~BusyScope() { host_.SetBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    FileCommandHost& host_;
};

void ClearChangeFlags() { aInfoChanged().fill(false); }

// The texts of the file commands, and the titles of their boxes.
constexpr LanguageText kFileSaveTitle{"파일저장 확인창", "FILE SAVE"};
constexpr LanguageText kOpenErrorTitle{"불러오기 오류", "ERROR"};
constexpr LanguageMessage kUnreadable{{"파일을 읽을 수 없습니다.\r\n", "Cannot read the file.\r\n"}, kOpenErrorTitle};
// Told in Korean only.
constexpr std::string_view kDuplicateText = "파일이 중복되었습니다. ";
constexpr std::string_view kDuplicateTitle = "불러오기 오류";
// The sample's label goes before the text.
constexpr LanguageMessage kRemove{{" 파일을 제거하겠습니까? ", " Are you sure you want to delete ?     "},
                                  {"제거 확인창", "Delete"}};
constexpr LanguageMessage kSaveData{{"데이터를 저장하겠습니까?     ", "Do you want to SAVE this data?     "},
                                    kFileSaveTitle};
// History: the save question was closed by its title bar or Esc.
constexpr LanguageText kSaveQuestionClosed{
    "저장 질문이 답 없이 닫혔습니다: 시험 기록은 그대로 두고 다시 묻습니다",
    "Save Question Closed Without An Answer: the test's recording is kept and the question asked again"};
constexpr LanguageMessage kSaveCopy{
    {"데이터를 다른 이름으로 저장하겠습니까?     ", "Do you want to Copy this data?     "}, kFileSaveTitle};
constexpr LanguageMessage kOverwrite{{"덮어 쓰겠습니까?", "Do you want to OVERWRITE this data?"}, kFileSaveTitle};
constexpr LanguageMessage kOntoItself{
    {"불러온 파일 자신에는 저장할 수 없습니다.\r\n", "A sample cannot be saved onto its own file.\r\n"}, kFileSaveTitle};
constexpr LanguageMessage kGiveUp{{"저장을 취소하겠습니까?", "Cancel ?"}, kFileSaveTitle};
// The test's date and number of points go between the two parts.
constexpr LanguageText kLeftBefore{"끝나지 않은 시험의 데이터가 남아 있습니다 (",
                                   "The data of a test that did not end was found ("};
constexpr LanguageText kLeftAfter{"개 점).\r\n데이터를 저장하겠습니까?", " points).\r\nDo you want to SAVE this data?"};
constexpr LanguageMessage kOpenFirst{{"파일열기를 선택하세요.", "Open Files     "}, {"파일 확인창", "FILE"}};
// The save note of a test's save could not be written (the reason follows).
constexpr LanguageText kSaveNoteNotWritten{
    "저장 기록(qirel.saving)을 쓸 수 없습니다: 저장 중에 프로그램이 끝나면 다음 시작 때 이 시험을 다시 묻습니다.",
    "The save note qirel.saving cannot be written: should the program end during this save, the next start "
    "offers this test again."};
constexpr LanguageMessage kNoResults{{"저장할 결과가 없습니다.", "There are no results to save."}, kFileSaveTitle};
// The files an Open did not load, one a line after the text, each with why.
constexpr LanguageMessage kNotLoaded{{"다음 파일을 불러오지 못했습니다:", "These files were not loaded:"}, kOpenErrorTitle};
// The history line of a file not loaded begins so.
constexpr LanguageText kHistoryNotLoaded{"불러오지 않음: ", "Not Loaded: "};
constexpr LanguageText kNotLoadedMissing{"파일이 존재하지 않습니다", "not found"};
constexpr LanguageText kNotLoadedUnreadable{"읽을 수 없습니다", "cannot be read"};
constexpr LanguageText kNotLoadedOverLimit{"한 번에 50개까지만 불러옵니다", "more than 50 files chosen at once"};
// The kind's name follows.
constexpr LanguageText kNotLoadedOtherKind{"다른 시험종류: ", "of another test kind: "};
// After the files of another kind; the kind of the loaded samples goes
// between the two parts.
constexpr LanguageText kOneKindBefore{"불러온 시료는 한 가지 시험종류(", "The loaded samples are of one test kind ("};
constexpr LanguageText kOneKindAfter{
    ")의 시료입니다. 다른 시험종류의 시료는 \"시험종류:\"에서 그 종류를 고른 뒤(불러온 시료는 지워집니다) "
    "다시 불러오십시오.",
    "). To open samples of another kind, choose that kind in \"Test Mode:\" (the loaded samples are cleared) "
    "and open them again."};
// The box names this many of them; the history has every one.
constexpr std::size_t kNotLoadedShown = 20;
constexpr LanguageText kNotLoadedMoreBefore{"… 외 ", "… and "};
constexpr LanguageText kNotLoadedMoreAfter{"개", " more"};
// Loaded samples whose files have gone, before a lot is written: the files
// follow the text, then the question.
constexpr LanguageMessage kLotGone{{"다음 시료의 파일이 없습니다:", "The files of these loaded samples are gone:"},
                                   kFileSaveTitle};
constexpr LanguageText kLotGoneQuestion{
    "\r\n\r\nLot 파일을 쓰기 전에 이 시료들을 각자의 파일에 다시 저장하겠습니까? "
    "(아니오: 이 시료들은 Lot 파일에서 빠집니다)",
    "\r\n\r\nSave these samples again to their files before the lot file is written? "
    "(No: they are left out of the lot file)"};
// Text samples cannot be saved again; the samples follow.
constexpr LanguageMessage kLotTextGone{
    {"텍스트 데이터는 다시 저장할 수 없으므로 Lot 파일에서 빠집니다:",
     "A text sample cannot be saved again: these are left out of the lot file:"},
    kFileSaveTitle};

// Names a lot list would not give back; the samples follow.
constexpr LanguageMessage kLotCannotName{
    {"Lot 파일은 파일 이름을 한 줄에 하나씩 코드 페이지 949로 기록하므로 다음 시료의 이름을 다시 읽을 수 없습니다 "
     "(코드 페이지에 없는 문자, 줄바꿈, \"/\" 또는 \"\\\", 앞뒤의 공백). Lot 파일을 저장하지 않았습니다:",
     "The lot file keeps each file name on a line of its own in code page 949, so it could not give back the names "
     "of these samples (a character the code page lacks, a line end, \"/\" or \"\\\", blanks at either end). "
     "No lot file was saved:"},
    kFileSaveTitle};

// The file dialogs' titles and filters.
constexpr LanguageText kOpenTitle{"파일열기", "Open File"};
constexpr LanguageText kOpenFilter{
    "데이터 파일(*.dat)|*.dat|Lot파일(*.lot)|*.lot|Csv 파일(*.csv)|*.csv|모든 파일 (*.*)|*.*|",
    "Data File(*.dat)|*.dat|Lot File(*.lot)|*.lot|Csv File(*.csv)|*.csv|All File(*.*)|*.*|"};
constexpr LanguageText kSaveAsTitle{"파일저장", "File Save"};
// The Save As filter: data files, the text data files where they may be
// written, then lot lists and all files.
constexpr LanguageText kSaveAsDatFilter{"데이터 파일(*.dat)|*.dat|", "Data File(*.dat)|*.dat|"};
constexpr LanguageText kSaveAsCsvFilter{"데이터 파일(*.csv)|*.csv|", "Data File(*.csv)|*.csv|"};
constexpr LanguageText kSaveAsRestFilter{"Lot파일(*.lot)|*.lot|모든 파일 (*.*)|*.*|",
                                         "Lot File(*.lot)|*.lot|All File(*.*)|*.*|"};
constexpr LanguageText kLotTitle{"LOT파일 저장(*.lot)", "LOT SAVE(*.lot)"};
constexpr LanguageText kLotFilter{"데이터 파일(*.dat)|*.dat|Lot파일(*.lot)|*.lot|모든 파일 (*.*)|*.*|",
                                  "Data File(*.dat)|*.dat|Lot File(*.lot)|*.lot|All File(*.*)|*.*|"};
constexpr LanguageText kResultTitle{"파일 저장 (*.csv)", "File Save (*.csv)"};
constexpr LanguageText kResultFilter{"CSV File(*.csv)|*.csv|모든 파일(*.*)|*.*|",
                                     "CSV File(*.csv)|*.csv|All File(*.*)|*.*|"};

// A message box in the settings' language; `tail` follows the text.
void Tell(Prompts& prompts, const LanguageMessage& m, PromptIcon icon, std::string_view tail = {}) {
    const int language = tSettings().Language;
    prompts.Show(std::string(m.text.In(language)) + std::string(tail), m.title.In(language), icon);
}

bool AskIn(Prompts& prompts, const LanguageMessage& m) {
    return prompts.Ask(m.text.In(tSettings().Language), m.title.In(tSettings().Language));
}

// The commands that need a loaded sample.
constexpr Command kSampleCommands[] = {Command::LotSave, Command::Smooth, Command::GraphAna};
// The two buttons that copy a size after the break into the loaded samples.
constexpr Command kAfterBreakCommands[] = {Command::AfterBreakDiameter, Command::AfterBreakLength};

}  // namespace

DataFileCommands::DataFileCommands(Prompts& prompts, FileCommandHost& host, ResultGridView& grid, LotResults& lot)
    : prompts_(prompts), host_(host), grid_(grid), lot_(lot) {}

void DataFileCommands::ReportWriteFailure(std::string_view path) {
    // The system's reason (full disk, no permission) on a line of its own,
    // and a line in the history.
    qirel::ReportWriteFailure(prompts_, Utf8Path(path));
}

void DataFileCommands::ReportUnreadable(std::string_view path) {
    Tell(prompts_, kUnreadable, PromptIcon::Warning, path);
}

// ---------------------------------------------------------------------------
// Open

void DataFileCommands::Open() {
    if (host_.TestState() != 0) return;

    FileDialogRequest request;
    request.multiSelect = true;
    request.folder = CurrentDataFolder();
    request.title = kOpenTitle.In(tSettings().Language);
    request.filter = kOpenFilter.In(tSettings().Language);
    request.filterIndex = filterIndex_[0];
    FileDialogResult chosen = prompts_.OpenFiles(request);
    filterIndex_[0] = static_cast<std::int16_t>(chosen.filterIndex);
    if (chosen.paths.empty()) return;

    std::vector<std::string> paths = std::move(chosen.paths);
    // A file that is missing or cannot be read does not stop the others: the
    // files not loaded are told at the end in one box, those it went through
    // first, then those beyond the limit.
    std::vector<NotLoadedFile> notLoaded;
    std::vector<NotLoadedFile> overLimit;
    if (paths.size() > kMaxOpenFiles) {
        for (auto it = paths.begin() + kMaxOpenFiles; it != paths.end(); ++it)
            if (!it->empty()) overLimit.push_back({*it, NotLoadedFile::Why::OverLimit});
        paths.resize(kMaxOpenFiles);
    }
    if (paths.size() > 1) std::sort(paths.begin(), paths.end());

    // What each chosen path gives: the file itself, or the lines of a lot
    // list, each its data file beside the list or, not found there, the line
    // (looked up in the data folder at its turn: the first sample may have
    // changed the kind and with it the data folder).
    struct Line {
        enum class Is { Found, LotLine, Missing };
        std::string file;  // the file, the lot line or the missing path
        Is is = Is::Found;
    };
    struct Chosen {
        std::string path;
        bool lot = false;
        std::vector<Line> lines;
    };
    std::vector<Chosen> opened;
    bool lotAmongThem = false;
    for (const std::string& path : paths) {
        if (path.empty()) continue;
        SetDataFolderFromPath(path);
        Chosen c{path, false, {}};
        if (!Exists(path)) {
            c.lines.push_back({path, Line::Is::Missing});
        } else if (LowerTail(path, 3) == "lot") {
            c.lot = lotAmongThem = true;
            const auto lines = ReadLotList(path);
            if (!lines) {
                notLoaded.push_back({path, NotLoadedFile::Why::Unreadable});
                continue;
            }
            const std::string lotFolder = FolderPart(path);
            for (const std::string& line : *lines) {
                const std::string file = ResolveLotLine(line, lotFolder, {});
                if (!file.empty()) c.lines.push_back({file, Line::Is::Found});
                else if (const std::string name = LotLineFileName(line); !name.empty() && name != "." && name != "..")
                    c.lines.push_back({line, Line::Is::LotLine});
            }
        } else {
            c.lines.push_back({path, Line::Is::Found});
        }
        opened.push_back(std::move(c));
    }

    // One kind for the whole opening, whatever the order of the names.
    std::vector<std::string> files;
    std::vector<std::string> dataFolderLines;
    for (const Chosen& c : opened)
        for (const Line& l : c.lines) {
            if (l.is == Line::Is::Found) files.push_back(l.file);
            else if (l.is == Line::Is::LotLine) dataFolderLines.push_back(l.file);
        }
    OpeningKinds kinds = KindsOfOpening(files);
    kinds.kind = KindOfOpeningOnce(files, kinds.named, dataFolderLines);

    // The statistics and the result grid once, for every sample opened; the
    // window shows how far the opening is, and Esc stops it with what was
    // opened so far kept.
    std::size_t total = 0;
    for (const Chosen& c : opened) total += c.lines.size();
    std::size_t done = 0;
    bool stopped = false;
    SampleOpeningBatch batch(lot_);
    std::size_t f = 0;
    for (const Chosen& c : opened) {
        // The data folder follows each chosen file (that of the kind the
        // opening switches to included).
        SetDataFolderFromPath(c.path);
        for (const Line& l : c.lines) {
            if (!host_.OpeningProgress(done++, total)) {
                stopped = true;
                break;
            }
            std::string file = l.file;
            int named = -1;
            if (l.is == Line::Is::Missing) {
                notLoaded.push_back({file, NotLoadedFile::Why::Missing});
                continue;
            }
            if (l.is == Line::Is::Found) {
                named = kinds.named[f++];
            } else {
                const std::string lotFolder = FolderPart(c.path);
                file = ResolveLotLine(l.file, lotFolder, DataFolderOfOpening(kinds.kind));
                if (file.empty()) {
                    // A line that names a file: it was looked for where the
                    // line says (a path), or beside the lot.
                    notLoaded.push_back({LotLineNamedPath(l.file, lotFolder), NotLoadedFile::Why::Missing});
                    continue;
                }
                named = KindsOfOpening(std::span(&file, 1)).named[0];
            }
            if (!JoinsSetOfKind(named, kinds.kind)) notLoaded.push_back({file, NotLoadedFile::Why::OtherKind, named});
            else if (TakesUntoldKind(file, kinds.kind, &notLoaded)) LoadDataFile(file, &notLoaded, kinds.kind);
        }
        if (stopped) break;
        if (c.lot) host_.PressAutoSize();
    }
    batch.Finish();
    host_.OpeningEnded();
    if (paths.size() >= 2 || lotAmongThem) host_.PressAutoSize();
    notLoaded.insert(notLoaded.end(), overLimit.begin(), overLimit.end());
    TellNotLoaded(notLoaded);
}

bool DataFileCommands::LoadDataFile(const std::string& path) {
    const std::string files[] = {path};
    const OpeningKinds kinds = KindsOfOpening(files);
    if (!JoinsSetOfKind(kinds.named[0], kinds.kind)) {
        TellNotLoaded({{path, NotLoadedFile::Why::OtherKind, kinds.named[0]}});
        return false;
    }
    std::vector<NotLoadedFile> untold;
    if (TakesUntoldKind(path, kinds.kind, &untold)) return LoadDataFile(path, nullptr, kinds.kind);
    TellNotLoaded(untold);
    return false;
}

// A text sample whose first line names no test kind joins the set only by
// the operator's word, as a sample of the set's kind; refused, it is not
// loaded and said so. True for every other file.
bool DataFileCommands::TakesUntoldKind(const std::string& path, int kind, std::vector<NotLoadedFile>* notLoaded) {
    const LoadedSampleSet& set = LoadedSamples();
    if (std::any_of(set.begin(), set.end(), [&](const LoadedSample& s) { return s.File == path; })) return true;
    if (!TextKindUntold(path, set.FormatOfPath(path))) return true;
    const int language = tSettings().Language;
    if (prompts_.Ask(UntoldKindQuestion(path, kind, language), UntoldKindTitle(language))) return true;
    if (notLoaded) notLoaded->push_back({path, NotLoadedFile::Why::KindUntold});
    return false;
}

bool DataFileCommands::LoadDataFile(const std::string& path, std::vector<NotLoadedFile>* notLoaded, int kind) {
    const LoadedSampleSet& set = LoadedSamples();
    if (std::any_of(set.begin(), set.end(), [&](const LoadedSample& s) { return s.File == path; })) {
        if (tSettings().Language == kLanguageKorean)
            prompts_.Show(kDuplicateText, kDuplicateTitle, PromptIcon::Information);
        return false;
    }
    if (!Exists(path)) {
        if (notLoaded) notLoaded->push_back({path, NotLoadedFile::Why::Missing});
        return false;
    }
    return AddLoadedSample(path, LoadedSamples().FormatOfPath(path), false, notLoaded, kind);
}

void DataFileCommands::TellNotLoaded(const std::vector<NotLoadedFile>& notLoaded) {
    if (notLoaded.empty()) return;
    const int language = tSettings().Language;
    std::string text(kNotLoaded.text.In(language));
    bool otherKind = false;
    const auto why = [](const NotLoadedFile& f, int in) {
        switch (f.why) {
            case NotLoadedFile::Why::Missing: return std::string(kNotLoadedMissing.In(in));
            case NotLoadedFile::Why::Unreadable: return std::string(kNotLoadedUnreadable.In(in));
            case NotLoadedFile::Why::OverLimit: return std::string(kNotLoadedOverLimit.In(in));
            case NotLoadedFile::Why::KindUntold: return UntoldKindReason(in);
            case NotLoadedFile::Why::OtherKind: break;
        }
        return std::string(kNotLoadedOtherKind.In(in)) + GetTestKindName(f.kind, in);
    };
    for (std::size_t i = 0; i < notLoaded.size(); ++i) {
        const NotLoadedFile& f = notLoaded[i];
        otherKind = otherKind || f.why == NotLoadedFile::Why::OtherKind;
        WriteHistory(std::string(kHistoryNotLoaded.In(language)) + f.file + " (" + why(f, language) + ")");
        if (i < kNotLoadedShown) text += "\r\n" + f.file + " (" + why(f, language) + ")";
    }
    if (notLoaded.size() > kNotLoadedShown)
        text += "\r\n" + std::string(kNotLoadedMoreBefore.In(language)) +
                std::to_string(notLoaded.size() - kNotLoadedShown) + std::string(kNotLoadedMoreAfter.In(language));
    // What to do for the samples of another kind.
    if (otherKind)
        text += "\r\n\r\n" + std::string(kOneKindBefore.In(language)) + GetTestKindName(tSettings().TestKind, language) +
                std::string(kOneKindAfter.In(language));
    prompts_.Show(text, kNotLoaded.title.In(language), PromptIcon::Information);
}

bool DataFileCommands::LoadTestedFile() {
    return AddLoadedSample(sDataFile(), kFormatBinary, true);
}

bool DataFileCommands::AddLoadedSample(const std::string& path, std::int16_t format, bool fromTest,
                                       std::vector<NotLoadedFile>* notLoaded, int kind) {
    {
        BusyScope busy(host_);
        if (AddAndShow(path, format, fromTest, kind)) return true;
    }
    if (notLoaded) notLoaded->push_back({path, NotLoadedFile::Why::Unreadable});
    else ReportUnreadable(path);
    return false;
}

namespace {

// The window's part of an opening, through the file commands' host.
class WindowOpening : public SampleOpenHost {
public:
    explicit WindowOpening(FileCommandHost& host) : host_(host) {}

    void SampleAdded(int slot) override {
        for (Command c : kSampleCommands) host_.SetCommandEnabled(c, true);
        if (nSampleCount() > 1) host_.ClearReYield();
        host_.SetCommandEnabled(Command::SaveAs, slot == 0);
        if (slot == 0) ClearChangeFlags();
    }
    void SelectTestKind(int kind) override { host_.SelectTestKind(kind); }
    void FirstSampleRead(bool fromTest) override {
        host_.KeepAxisRanges();
        if (fromTest) return;
        if (tSettings().View.AutoScale[1] == -1) host_.AutoScaleLoaded();
        host_.RedrawAxes();
        host_.BuildResultGrid();
    }
    void FirstSampleInfoCurrent() override { host_.SampleInfoView(); }
    void SampleShown(int slot) override {
        host_.DrawSample(slot);
        for (Command c : kAfterBreakCommands) host_.SetCommandEnabled(c, true);
    }

private:
    FileCommandHost& host_;
};

}  // namespace

// Reads the file into a new slot and shows it; false (the set unchanged)
// when the file cannot be read.
bool DataFileCommands::AddAndShow(const std::string& path, std::int16_t format, bool fromTest, int kind) {
    WindowOpening opening(host_);
    return OpenSampleFile(lot_, path, format, fromTest, opening, kind) >= 0;
}

// A sample read again joins the screen as an opened one does.
void DataFileCommands::ShowSample(int slot) {
    ShowOpenedSample(lot_, slot);
    host_.DrawSample(slot);
}

// ---------------------------------------------------------------------------
// Removing a sample

void DataFileCommands::RemoveSampleAtCurrentRow() {
    const int row = grid_.CurrentRow();
    const int slot = row - kFirstSampleRow;
    if (!LoadedSamples().Has(slot)) return;

    const std::string label = "[ " + grid_.CellText(row, 0) + " ]";
    const bool yes = prompts_.Ask(label + std::string(kRemove.text.In(tSettings().Language)),
                                  kRemove.title.In(tSettings().Language));
    if (!yes) return;

    if (nSampleCount() == 1) {
        Clear();
        return;
    }

    // Slot 0's file gives the current test information again below: edits
    // not yet written are offered first, and are gone afterwards either way.
    if (IsInfoChanged()) SaveEditedInfo();
    ClearChangeFlags();

    LoadedSamples().Remove(slot);
    host_.RedrawGrid();
    host_.ClearResultRows();
    std::vector<std::string> unreadable;
    for (int s = 0; s < nSampleCount();) {
        if (!ReadBack(s, unreadable)) continue;
        ++s;
    }
    for (const std::string& path : unreadable) ReportUnreadable(path);
    if (nSampleCount() == 0) {
        // None of the files could be read again: the set ends as Clear ends it.
        tDataInfo() = InfoAfterRelease();
        host_.RestoreAxisRanges();
        EmptySet();
        ResetAfterClear();
    }
}

// Reads slot s again from its file and shows it; a file that can no longer
// be read leaves the set (the later slots move down) and false is returned.
bool DataFileCommands::ReadBack(int& slot, std::vector<std::string>& unreadable) {
    const std::string path = aSampleFile(slot);
    if (!LoadCurveFile(path, slot)) {
        unreadable.push_back(path);
        LoadedSamples().Remove(slot);
        return false;
    }
    if (slot == 0) tDataInfo() = aSampleInfo(0);
    ShowSample(slot);
    return true;
}

// ---------------------------------------------------------------------------
// Clear and exit

void DataFileCommands::Clear() {
    if (nSampleCount() == 0) {
        host_.RedrawGrid();
        host_.ClearResultRows();
    } else {
        if (!startClear_) {
            // What the operator typed stays, saved into the files or not.
            DataInfoRecord next = InfoAfterRelease();
            if (IsInfoChanged()) SaveEditedInfo();
            tDataInfo() = std::move(next);
            host_.RestoreAxisRanges();
        }
        EmptySet();
    }
    ResetAfterClear();
}

void DataFileCommands::ResetAfterClear() {
    LoadedSamples().SetLastFormat(kFormatNone);
    host_.SetStatusMessage("");
    ShowFileName(0, tSettings().AutoName.Base.clean());
    for (Command c : kAfterBreakCommands) host_.SetCommandEnabled(c, false);
    host_.SetElasticLabel("0.00");
}

void DataFileCommands::EmptySet() {
    LoadedSamples().Clear();
    host_.SampleInfoView();
    host_.RedrawAxes();
    host_.BuildResultGrid();
    for (Command c : kSampleCommands) host_.SetCommandEnabled(c, false);
    host_.SetCommandEnabled(Command::SaveAs, false);
}

void DataFileCommands::ReleaseAtExit(bool ask) {
    if (nSampleCount() == 0) return;
    DataInfoRecord next = InfoAfterRelease();
    if (ask && IsInfoChanged()) SaveEditedInfo();
    tDataInfo() = std::move(next);
    LoadedSamples().Clear();
}

bool DataFileCommands::SaveEditedInfo() {
    const CompSaveResult done = DataCompSave(prompts_);
    for (const FailedWrite& failed : done.notWritten) qirel::ReportWriteFailure(prompts_, failed);
    return done.answeredYes;
}

// ---------------------------------------------------------------------------
// Save questions and the save dialog

bool DataFileCommands::AskSaveData() {
    const int language = tSettings().Language;
    for (;;) {
        // Closed without an answer, the question keeps the recording and
        // comes again: only No gives the test up.
        const std::optional<bool> answer = prompts_.AskOrClose(kSaveData.text.In(language), kSaveData.title.In(language));
        if (answer) return *answer;
        WriteHistory(kSaveQuestionClosed.In(tSettings().Language));
    }
}

bool DataFileCommands::AskSaveCopy() {
    return AskIn(prompts_, kSaveCopy);
}

bool DataFileCommands::AskOverwrite() {
    return AskIn(prompts_, kOverwrite);
}

bool DataFileCommands::ShowSaveAsDialog(bool withCsv, std::string_view source) {
    FileDialogRequest request;
    const int language = tSettings().Language;
    request.title = kSaveAsTitle.In(language);
    request.filter = std::string(kSaveAsDatFilter.In(language)) +
                     std::string(withCsv ? kSaveAsCsvFilter.In(language) : std::string_view{}) +
                     std::string(kSaveAsRestFilter.In(language));

    // The format whose rules apply: that of the loaded sample for Save As;
    // at the end of a test a data file is written whatever is loaded.
    std::int16_t format = nSampleCount() > 0 ? LoadedSamples()[0].Format : std::int16_t{kFormatNone};
    if (!withCsv && format == kFormatText) {
        format = kFormatBinary;
    } else if (format == kFormatBinary || format == kFormatText) {
        request.fileName = aSampleFile(0);
        request.filterIndex = format == kFormatText ? 2 : 1;
    }
    request.folder = CurrentDataFolder();

    for (;;) {
        const FileDialogResult chosen = prompts_.SaveFile(request);
        request.filterIndex = chosen.filterIndex;
        if (!chosen.paths.empty() && !chosen.paths.front().empty()) {
            const std::string path = ApplySaveExtension(chosen.paths.front(), format);
            request.folder = FolderPart(path);
            request.fileName.clear();
            if (!source.empty() && SameFile(path, source)) {
                Tell(prompts_, kOntoItself, PromptIcon::Warning, path);
                continue;
            }
            // A confirmed overwrite deletes nothing: the old file stays until
            // the new one, written whole beside it, is renamed over it.
            if (Exists(path) && !AskOverwrite()) continue;
            sDataFile() = path;
            SetDataFolderFromPath(path);
            return true;
        }
        const bool giveUp = AskIn(prompts_, kGiveUp);
        if (giveUp) return false;
    }
}

// ---------------------------------------------------------------------------
// The end of a test

bool DataFileCommands::LotFileAppend() {
    const std::string lot = AutoLotFilePath();
    if (AppendLotLine(lot, sDataFile())) return true;
    ReportWriteFailure(lot);
    return false;
}

TestSaveOutcome DataFileCommands::SaveTestedSample(std::span<const CurvePoint> points,
                                                   const fs::path& recordingFile) {
    if (!AskSaveData()) return TestSaveOutcome::Declined;
    const bool automatic = tSettings().AutoName.On == -1;
    const std::string kept = sDataFile();

    auto finish = [&](TestSaveOutcome outcome) {
        if (automatic) sDataFile() = kept;
        return outcome;
    };
    // Each step of the save is noted beside the recording file before the
    // data file is written and as it is done, so that the next start of a
    // program ended meanwhile does what is left, each step once.
    const LocalStamp now = NowStamp();
    RecordingSaveNote note;
    auto noteStep = [&] {
        if (recordingFile.empty() || WriteRecordingSaveNote(recordingFile, note)) return;
        // The save goes on without its note, and the operator knows.
        const fs::path file = RecordingSaveNoteFile(recordingFile);
        const std::string reason = LastFileError(file);
        RecordWriteFailure(file);
        host_.SetStatusMessage(std::string(kSaveNoteNotWritten.In(tSettings().Language)) +
                               (reason.empty() ? std::string() : " (" + reason + ")"));
    };
    // The data file; then the sample joins the loaded set, analysed and
    // shown in the result grid, and its ERP line carries the values of its
    // row; then its graph picture and, with an automatic name, its lot line.
    auto save = [&](bool listed) {
        note = {sDataFile(), listed ? AutoLotFilePath() : std::string(),
                tSettings().Folders.ErpOn != 0 ? MakeTimeStampName(now) : std::string(),
                tSettings().Print.SaveGraphBmp != 0};
        noteStep();
        if (!DataFileSave(points)) {
            ReportWriteFailure(sDataFile());
            return false;
        }
        if (LoadTestedFile()) {
            const ErpSaveResult erp = SaveErpLine(ResultRowValues(lot_, nSampleCount() - 1), now);
            if (erp.written) {
                note.erpWritten = true;
                noteStep();
            } else if (erp.wanted) {
                ReportWriteFailure(erp.file.empty() ? tSettings().Folders.Erp.clean() : erp.file);
            }
        }
        if (host_.SaveGraphPicture() && note.picture) {
            note.pictureWritten = true;
            noteStep();
        }
        if (listed) LotFileAppend();
        return true;
    };

    if (automatic && !AutoNameBaseUsable()) {
        // No automatic name can be made from this base: said, and the save
        // dialog below takes the sample instead.
        const AutoNameError m = BadAutoNameText();
        prompts_.Show(m.text, m.title, PromptIcon::Information);
    } else if (automatic) {
        if (GetNextAutoFileName() == -1) {
            const LotUsedUpMessage m = LotUsedUpText();
            if (m.shown) prompts_.Show(m.text, m.title, PromptIcon::Information);
            return finish(TestSaveOutcome::LotUsedUp);
        }
        if (save(true)) return finish(TestSaveOutcome::Saved);
    } else {
        if (!ShowSaveAsDialog(false)) return finish(TestSaveOutcome::Declined);
        if (save(false)) return finish(TestSaveOutcome::Saved);
    }
    // The data file could not be written: the recorded points belong to this
    // save, so the operator may save them under another name.
    for (;;) {
        if (!ShowSaveAsDialog(false)) return finish(TestSaveOutcome::Declined);
        if (save(false)) return finish(TestSaveOutcome::Saved);
    }
}

// ---------------------------------------------------------------------------
// Samples left behind by a killed program

// A test whose data file was written before the program ended: not offered
// again; the steps of its save that were not done are done now, each once:
// the ERP line and the graph picture (the sample joins the loaded set, as
// the save had it join, for the values of its row and its curve), then the
// lot line when the lot list does not end with it.
void DataFileCommands::CompleteLeftSave(const LeftSample& left) {
    const RecordingSaveNote& save = *left.saved;
    std::string history = "Test of " + left.testDate + " (" + std::to_string(left.points) +
                          " points) found at start-up already saved as " + save.dataFile;
    const bool erpDue = !save.erpStamp.empty() && !save.erpWritten;
    const bool pictureDue = save.picture && !save.pictureWritten;
    if (erpDue || pictureDue) {
        const std::string kept = sDataFile();
        sDataFile() = save.dataFile;
        if (AddLoadedSample(save.dataFile, kFormatBinary, false)) {
            history += ", loaded";
            const int slot = nSampleCount() - 1;
            if (erpDue) {
                const ErpSaveResult erp =
                    CompleteErpLine(save.erpStamp, LoadedSamples()[slot].Info, save.dataFile, ResultRowValues(lot_, slot));
                if (erp.already) history += ", its ERP line found in " + erp.file;
                else if (erp.written) history += ", its ERP line written to " + erp.file;
                else ReportWriteFailure(erp.file.empty() ? tSettings().Folders.Erp.clean() : erp.file);
            }
            if (pictureDue && host_.SaveGraphPicture() && tSettings().Print.SaveGraphBmp != 0)
                history += ", its graph picture written to " + GraphPicturePath(save.dataFile);
        }
        sDataFile() = kept;
    }
    if (!save.lotFile.empty()) {
        const auto lines = ReadLotList(save.lotFile);
        const bool listed = lines && !lines->empty() && LotLineFileName(lines->back()) == FileNamePart(save.dataFile);
        if (!listed) {
            if (AppendLotLine(save.lotFile, save.dataFile)) history += ", its line added to " + save.lotFile;
            else ReportWriteFailure(save.lotFile);
        }
    }
    WriteHistory(history);
    RemoveLeftFiles(left, {});
}

// The files that held a sample left behind go (but `saved`, where the
// operator saved it); the history names each temporary copy removed.
void DataFileCommands::RemoveLeftFiles(const LeftSample& left, const std::string& saved) {
    for (const fs::path& file : left.files) {
        if (!saved.empty() && SameFile(file.string(), saved)) continue;
        std::error_code ec;
        if (fs::remove(file, ec) && IsTemporaryFileName(file.filename().string()))
            WriteHistory(std::string(kLeftoverRemoved.In(tSettings().Language)) + file.string() +
                         std::string(kLeftoverKilledWrite.In(tSettings().Language)));
    }
}

void DataFileCommands::OfferLeftSamples(const fs::path& programFolder) {
    std::vector<RefusedNote> refused;
    const std::vector<LeftSample> found = FindLeftSamples(programFolder, &refused);
    for (const RefusedNote& r : refused)
        WriteHistory(std::string(kLeftoverNoteRefused.In(tSettings().Language)) + r.notes +
                     (r.entry.empty() ? "" : ": " + r.entry) + " (" + r.reason + ")");
    for (const LeftSample& left : found) {
        if (left.saved) {
            CompleteLeftSave(left);
            continue;
        }
        const std::string what = left.testDate + ", " + std::to_string(left.points);
        const int language = tSettings().Language;
        const bool yes =
            prompts_.Ask(std::string(kLeftBefore.In(language)) + what + std::string(kLeftAfter.In(language)),
                         kFileSaveTitle.In(language));
        std::string saved;
        if (yes) {
            const std::string kept = sDataFile();
            while (saved.empty() && ShowSaveAsDialog(false)) {
                if (WriteFileAtomic(Utf8Path(sDataFile()), left.bytes)) saved = sDataFile();
                else ReportWriteFailure(sDataFile());
            }
            sDataFile() = kept;
        }
        const std::string history = "Unsaved test of " + left.testDate + " (" + std::to_string(left.points) +
                                    " points) found at start-up: ";
        WriteHistory(history + (saved.empty() ? "removed" : "saved as " + saved));
        RemoveLeftFiles(left, saved);
    }
}

// ---------------------------------------------------------------------------
// Lot lists, Save As and the result-grid export

void DataFileCommands::LotSave() {
    if (nSampleCount() == 0) {
        Tell(prompts_, kOpenFirst, PromptIcon::Information);
        return;
    }
    FileDialogRequest request;
    request.fileName = WithExtension(aSampleFile(0), ".lot");
    request.folder = FolderPart(request.fileName);
    request.filterIndex = 2;
    request.title = kLotTitle.In(tSettings().Language);
    request.filter = kLotFilter.In(tSettings().Language);
    std::vector<std::string> files;
    for (const LoadedSample& s : LoadedSamples()) files.push_back(s.File);
    // A name the list would not give back is refused before anything is
    // asked or written: the lot would lose those samples.
    if (const std::vector<std::string> unnamed = FilesALotCannotName(files); !unnamed.empty()) {
        TellLotCannotName(unnamed);
        return;
    }
    const FileDialogResult chosen = prompts_.SaveFile(request);
    if (chosen.paths.empty() || chosen.paths.front().empty()) return;
    const std::string lot = WithExtension(chosen.paths.front(), ".lot");
    // Samples whose files have gone are saved again or left out, as the
    // operator says, before the lot is written.
    SettleGoneSamples();
    // Each line names its sample from the lot's folder, or the lot is not
    // written.
    if (const std::vector<std::string> unnamed = FilesALotCannotNameIn(files, FolderPart(lot)); !unnamed.empty()) {
        TellLotCannotName(unnamed);
        return;
    }
    if (!WriteLotList(lot, files)) ReportWriteFailure(lot);
}

void DataFileCommands::TellLotCannotName(const std::vector<std::string>& files) {
    std::string text(kLotCannotName.text.In(tSettings().Language));
    for (const std::string& file : files) text += "\r\n" + file;
    prompts_.Show(text, kLotCannotName.title.In(tSettings().Language), PromptIcon::Warning);
}

namespace {

// A loaded data-file sample written again to its own file, from what the
// set holds: its records in its stored units and its stored points.
bool WriteSampleAgain(const LoadedSample& sample) {
    if (sample.Format != kFormatBinary) return false;
    DataInfoRecord info = sample.Info;
    ResultRecord result = sample.Result;
    ConvertInfoToStored(info);
    ConvertResultToStored(info, result);
    const std::vector<CurvePoint> points = sample.Curve.StoredPoints();
    return WriteDataFile(sample.File, info, result, points);
}

}  // namespace

// The loaded samples whose files are no longer there are told; on Yes each
// data-file sample is written again to its file (a text sample cannot be:
// it is said so), on No they are left out of the lot (an empty line each).
void DataFileCommands::SettleGoneSamples() {
    std::vector<int> gone;
    for (int slot = 0; slot < nSampleCount(); ++slot)
        if (!Exists(aSampleFile(slot))) gone.push_back(slot);
    if (gone.empty()) return;
    const int language = tSettings().Language;
    std::string text(kLotGone.text.In(language));
    for (const int slot : gone) text += "\r\n" + aSampleFile(slot);
    text += std::string(kLotGoneQuestion.In(language));
    if (!prompts_.Ask(text, kLotGone.title.In(language))) return;
    std::string notSaved;
    for (const int slot : gone) {
        const LoadedSample& sample = LoadedSamples()[slot];
        if (sample.Format != kFormatBinary) notSaved += "\r\n" + sample.File;
        else if (!WriteSampleAgain(sample)) ReportWriteFailure(sample.File);
    }
    if (!notSaved.empty()) Tell(prompts_, kLotTextGone, PromptIcon::Warning, notSaved);
}

void DataFileCommands::SaveAs() {
    if (nSampleCount() != 1) return;
    if (!AskSaveCopy()) return;
    LoadedSample& sample = LoadedSamples()[0];
    const std::string source = sample.File;
    if (!ShowSaveAsDialog(true, source)) return;
    const std::string target = sDataFile();

    switch (sample.Format) {
        case kFormatBinary: {
            const bool edited = IsInfoChanged();
            if (!CopySample(source, target, edited)) return;
            sample.File = target;
            if (edited) ClearChangeFlags();
            break;
        }
        case kFormatText: {
            const std::string tail = LowerTail(target, 4);
            if (tail == ".dat") {
                if (!WriteTextSampleAsData(target)) return;
                sample.File = target;
                sample.Format = kFormatBinary;
                LoadedSamples().SetLastFormat(kFormatBinary);
                ClearChangeFlags();
            } else if (tail == ".csv") {
                if (!CopySample(source, target, false)) return;
                sample.File = target;
            }
            break;
        }
        default: break;
    }
}

// Copies the sample's file through a temporary file and a rename; with edits
// the copy takes the current test information and the sample's results in
// the units of its file.
bool DataFileCommands::CopySample(const std::string& source, const std::string& target, bool withEdits) {
    auto bytes = ReadWholeFile(Utf8Path(source));
    if (!bytes) {
        ReportUnreadable(source);
        return false;
    }
    if (withEdits) {
        DataInfoRecord info = tDataInfo();
        // The copy is of the sample's own kind, whatever kind is current.
        info.TestKind = aSampleInfo(0).TestKind;
        ConvertInfoToStored(info);
        ResultRecord result = aSampleResult(0);
        ConvertResultToStored(info, result);
        ByteWriter w(kDataHeaderSize);
        info.write(w);
        WriteResultRecord(w, result);
        const Bytes& head = w.bytes();
        if (bytes->size() < head.size()) bytes->resize(head.size(), 0);
        std::copy(head.begin(), head.end(), bytes->begin());
    }
    if (WriteFileAtomic(Utf8Path(target), *bytes)) return true;
    ReportWriteFailure(target);
    return false;
}

// A text sample written as a new data file: the current test information,
// the sample's results and its points, each in the units the header names.
bool DataFileCommands::WriteTextSampleAsData(const std::string& target) {
    DataInfoRecord info = tDataInfo();
    const LoadedSample& sample = LoadedSamples()[0];
    // The kind its first line named (or the operator gave it), never another.
    info.TestKind = sample.Info.TestKind;
    ConvertInfoToStored(info);
    ResultRecord result = sample.Result;
    ConvertResultToStored(info, result);
    const SampleCurve& curve = sample.Curve;
    const std::size_t n = std::min(curve.Shown.size(), static_cast<std::size_t>(std::max(curve.Count, 0)));
    std::vector<CurvePoint> points(curve.Shown.begin(), curve.Shown.begin() + static_cast<std::ptrdiff_t>(n));
    const InfoUnits display = SettingsUnits();
    for (CurvePoint& p : points) ConvertPointToStored(sample.Info, display, p);
    FillSegmentIndex(info, static_cast<std::int32_t>(n));
    if (WriteDataFile(target, info, result, points)) return true;
    ReportWriteFailure(target);
    return false;
}

void DataFileCommands::SaveResult() {
    // Without a loaded sample the grid holds no result, only its layout.
    if (nSampleCount() == 0) {
        Tell(prompts_, kNoResults, PromptIcon::Information);
        return;
    }
    FileDialogRequest request;
    if (nSampleCount() >= 2) request.fileName = GetFileStem(aSampleFile(0));
    request.title = kResultTitle.In(tSettings().Language);
    request.filter = kResultFilter.In(tSettings().Language);
    request.filterIndex = 1;
    request.folder = tSettings().Folders.Result.clean();

    const FileDialogResult chosen = prompts_.SaveFile(request);
    if (chosen.paths.empty() || chosen.paths.front().empty()) return;
    const std::string folder = FolderPart(chosen.paths.front());
    if (!folder.empty()) tSettings().Folders.Result.assign(folder);
    const std::string path = WithExtension(chosen.paths.front(), ".csv");
    // An existing file stays as it is until the whole export replaces it.
    if (Exists(path) && !AskOverwrite()) return;
    if (!ExportResultGridCsv(path, grid_, host_)) ReportWriteFailure(path);
}

// ---------------------------------------------------------------------------
// Smoothing

void DataFileCommands::SmoothAllCurves() {
    if (nSampleCount() == 0) return;
    std::vector<FailedWrite> notWritten;
    {
        BusyScope busy(host_);
        host_.ShowProgress(0);
        // A copy replaces what already has its name (the sample's own file,
        // an older copy, another file or a link) only when the operator says
        // so, asked without the busy pointer; a sample left is written
        // nowhere and keeps its points.
        const auto mayReplace = [this](int slot, const std::string& copy) {
            host_.HideProgress();
            host_.SetBusy(false);
            const bool yes = AskToReplaceByCopy(prompts_, CopyKind::Smoothed, aSampleFile(slot), copy);
            host_.SetBusy(true);
            host_.ShowProgress(0);
            return yes;
        };
        notWritten = qirel::SmoothAllCurves([this](double percent) { host_.ShowProgress(percent); }, mayReplace);
        host_.HideProgress();
        RecalcAllResults(lot_);
        host_.RedrawGrid();
        host_.DrawAllCurves();
    }
    for (const FailedWrite& failed : notWritten) qirel::ReportWriteFailure(prompts_, failed);
}

// ---------------------------------------------------------------------------
// The automatic-name panel

void DataFileCommands::ShowFileName(int mode, std::string_view name) { qirel::ShowFileName(host_, mode, name); }

void DataFileCommands::ChooseAutoFileName() { qirel::ChooseAutoFileName(prompts_, host_, filterIndex_[1]); }

}  // namespace qirel
