// Recording stand-ins for the services of the main window, and a fixture
// that starts the window on a temporary program folder.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QWidget>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/history.h"
#include "mainwindow/seams.h"
#include "support/scripted_prompts.h"
#include "mainwindow/ui/dialog_launcher.h"
#include "mainwindow/ui/frm_main.h"
#include "support/temp_dir.h"

namespace qirel {

// The operator of a window test answers Yes to every question not scripted.
struct WindowOperator : ScriptedPrompts {
    WindowOperator() { defaultAnswer = Yes; }
};

// Every call is written to one shared log, so the order across services
// can be checked.
struct CallLog {
    std::vector<std::string> calls;
    void Add(std::string c) { calls.push_back(std::move(c)); }
    int Count(const std::string& c) const {
        int n = 0;
        for (const auto& x : calls) n += x == c;
        return n;
    }
};

// The orders sent, in the order they went, without their framing.
inline std::vector<std::string> SentOrders(const CallLog& log) {
    std::vector<std::string> v;
    for (const auto& c : log.calls)
        if (c.rfind("SendOrder(", 0) == 0) v.push_back(c.substr(10, c.size() - 11));
    return v;
}

class FakeLink : public MachineLink {
public:
    explicit FakeLink(CallLog& log) : log_(log) {}
    bool Has(LinkPart) const override { return built; }
    void CommPortScan() override { log_.Add("CommPortScan"); }
    bool CommOpen() override {
        log_.Add("CommOpen");
        return opens;
    }
    void CommClose() override { log_.Add("CommClose"); }
    // "SendOrder(LA)"; STX and ETX written as '<' and '>'.
    void SendOrder(std::string_view b) override {
        std::string t;
        for (char c : b) t += c == '\x02' ? '<' : c == '\x03' ? '>' : c;
        log_.Add("SendOrder(" + t + ")");
    }
    void AttachLiveLabels(LiveLabels* l) override { labels = l; }
    void FlushQueue() override {
        log_.Add("FlushQueue");
        if (onFlush) onFlush();
    }
    void StartPolling(int ms) override { log_.Add("StartPolling(" + std::to_string(ms) + ")"); }
    void AnyWorkTick(AnyWorkJob job) override { log_.Add("AnyWorkTick(" + std::to_string(static_cast<int>(job)) + ")"); }
    std::int16_t TestState() const override { return testState; }
    // A running test moves at the test speed unless a test says otherwise.
    bool MovingAtTestSpeed() const override { return testState == 1 && atTestSpeed; }
    void StopCrosshead() override { log_.Add("StopCrosshead"); }
    bool OpenAndStopFirst() override {
        log_.Add("OpenAndStopFirst");
        historyAtFirstOpen = sHistory();
        return opens;
    }
    void HistoryBegun() override { log_.Add("HistoryBegun"); }
    void StopTestForExit() override { log_.Add("StopTestForExit"); }
    void KeepTestForExit() override { log_.Add("KeepTestForExit"); }
    bool built = true;
    bool opens = false;  // whether the port opens
    std::int16_t testState = 0;
    bool atTestSpeed = true;
    LiveLabels* labels = nullptr;
    std::function<void()> onFlush;  // what a test looks at when the stop goes out
    std::string historyAtFirstOpen;  // the history when the start-up first opened the port

private:
    CallLog& log_;
};

class FakeCurves : public CurveDisplay {
public:
    explicit FakeCurves(CallLog& log) : log_(log) {}
    bool Built() const override { return true; }
    void RedrawAxes() override { log_.Add("RedrawAxes"); }
    void RedrawGrid() override { log_.Add("RedrawGrid"); }
    void DrawAllCurves(std::int16_t s) override { log_.Add("DrawAllCurves(" + std::to_string(s) + ")"); }
    void LayoutTickLabels(std::int32_t y, std::int32_t x) override {
        log_.Add("LayoutTickLabels(" + std::to_string(y) + "," + std::to_string(x) + ")");
    }
    void RestoreAxisRanges() override { log_.Add("RestoreAxisRanges"); }
    void AutoScaleLoaded() override { log_.Add("AutoScaleLoaded"); }
    std::int32_t GetCurveColor(std::int16_t, std::int16_t) override { return 0x0000FF; }

private:
    CallLog& log_;
};

class FakeResults : public ResultAnalysis {
public:
    explicit FakeResults(CallLog& log) : log_(log) {}
    bool Built() const override { return true; }
    void BuildResultGrid() override { log_.Add("BuildResultGrid"); }
    void SetResultGridNames() override { log_.Add("SetResultGridNames"); }
    void RecalcAllResults() override { log_.Add("RecalcAllResults"); }

private:
    CallLog& log_;
};

class FakeReports : public ReportOutput {
public:
    explicit FakeReports(CallLog& log) : log_(log) {}
    bool Built() const override { return true; }
    void MakeReport(std::int16_t s) override { log_.Add("MakeReport(" + std::to_string(s) + ")"); }

private:
    CallLog& log_;
};

class FakeFiles : public FileCommands {
public:
    explicit FakeFiles(CallLog& log) : log_(log) {}
    bool Has(Command) const override { return true; }
    void Open() override { log_.Add("Open"); }
    void LotSave() override { log_.Add("LotSave"); }
    void SaveAs() override { log_.Add("SaveAs"); }
    void Clear() override { log_.Add("Clear"); }
    void SmoothAllCurves() override { log_.Add("SmoothAllCurves"); }
    void SaveResult() override { log_.Add("SaveResult"); }
    void ChooseAutoFileName() override { log_.Add("ChooseAutoFileName"); }
    int SampleCount() const override { return samples; }
    void RebuildDisplayCurve(int slot) override { log_.Add("RebuildDisplayCurve(" + std::to_string(slot) + ")"); }
    void ReleaseAtExit() override {
        log_.Add("ReleaseAtExit");
        if (onReleaseAtExit) onReleaseAtExit();
    }
    void ReleaseWithoutQuestions() override { log_.Add("ReleaseWithoutQuestions"); }
    void OfferLeftSamples() override { log_.Add("OfferLeftSamples"); }
    int samples = 0;
    std::function<void()> onReleaseAtExit;  // the edited information's question, as it shows

private:
    CallLog& log_;
};

// Every dialog exists; showing one logs its name and takes the focus away
// from the window's buttons, as a real dialog would leave it.
class FakeDialogs : public DialogLauncher {
public:
    explicit FakeDialogs(CallLog& log) : log_(log) {}
    bool Has(Command) const override { return true; }
    void Show(Command command, FrmMain& main) override;
    std::function<void()> onShow;

private:
    CallLog& log_;
};

// A window on a fresh temporary program folder with recording services.
struct WindowRig {
    TempDir dir;
    CallLog log;
    WindowOperator messages;
    FakeLink link{log};
    FakeCurves curves{log};
    FakeResults results{log};
    FakeReports reports{log};
    FakeFiles files{log};
    FakeDialogs dialogs{log};
    int (*lockFile)(int fd, int operation) = nullptr;  // none: flock

    std::unique_ptr<FrmMain> Make(bool allBuilt = true) {
        MainWindowServices s;
        s.folder = dir.path();
        s.lockFile = lockFile;
        s.prompts = &messages;
        s.link = &link;
        s.curves = &curves;
        s.results = &results;
        if (allBuilt) {
            s.reports = &reports;
            s.files = &files;
            s.dialogs = &dialogs;
        }
        return std::make_unique<FrmMain>(s);
    }
};

}  // namespace qirel

namespace qirel {

inline void FakeDialogs::Show(Command command, FrmMain& main) {
    log_.Add(std::string(DialogOf(command)));
    main.TestColumn().ForTests().cboSetKind->setFocus(Qt::OtherFocusReason);
    if (onShow) onShow();
}

}  // namespace qirel
