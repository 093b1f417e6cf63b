/*
 * Holds the main window's bilingual caption table and the texts that are the same in both
 * languages, and turns the table into lists of placed texts. LanguageTexts gives every entry in
 * Korean or English. BuiltTexts gives the text the window is built with: the entry's own built
 * text where it has one, else the Korean. LoadRangeCaption and CrossheadRangeText show the load
 * range as a capacity with its unit, or as a range number in the chosen language. StripAccessKeys
 * removes menu access-key marks.
 */
#include "mainwindow/captions.h"

#include <array>

#include "core/numfmt.h"

namespace qirel {

namespace {

// One-letter aliases of the text roles, used to keep each table row short: C caption, T tool tip,
// P tab title.
constexpr TextRole C = TextRole::Caption;
constexpr TextRole T = TextRole::ToolTip;
constexpr TextRole P = TextRole::Tab;

// The built text is the Korean one unless an entry names another
// (an entry whose built text is left out has a null view).
constexpr CaptionEntry kCaptions[] = {
    // Menus, in menu order.
    {{"mnuFile", -1, C}, "파일(&F)", "File(&F)", {}},
    {{"mnuOpen", -1, C}, "불러오기(&O)", "Open(&O)", {}},
    {{"mnuLotSave", -1, C}, "Lot파일로 저장", "Save to Lot File", "LOT 파일로 저장"},
    {{"mnuSaveAs", -1, C}, "다른 이름으로 저장", "Save As ...", {}},
    {{"mnuPreview", -1, C}, "미리보기(&V)", "Preview(&V)", {}},
    {{"mnuPrint", -1, C}, "인쇄(&P)", "Print(&P)", {}},
    {{"mnuPrintSet", -1, C}, "인쇄설정", "Print Setup", {}},
    {{"mnuSurrounding", -1, C}, "데이터저장폴더 설정", "Data Save Folder Setup", {}},
    {{"mnuExit", -1, C}, "종료(&X)", "Exit(&X)", {}},
    {{"mnuSetup", -1, C}, "설정(&S)", "Options(&S)", {}},
    {{"mnuGraph", -1, C}, "그래프 설정", "Graph Setup", "화면범위 설정"},
    {{"mnuLimit", -1, C}, "LIMIT 설정", "Limit Setup", {}},
    {{"mnuYield", -1, C}, "항복점 검출설정", "Yeild Point Setup", {}},
    {{"mnuBreak", -1, C}, "파단점 검출설정", "Break Point Setup", {}},
    {{"mnuPointView", -1, C}, "분석 위치표시", "Analysis Point View", {}},
    {{"mnuLineColor", -1, C}, "라인색 지정", "Line Color Setup", {}},
    {{"mnuDataTitle", -1, C}, "데이터 항목 설정", "Data Item Setup", {}},
    {{"mnuSpec", -1, C}, "SPEC 및 표시 설정", "Spec. && Display Setup", {}},
    {{"mnuSpecName", -1, C}, "SPEC 명칭 설정", "Spec Name Setup", "SPEC 명칭설정"},
    {{"mnuComm", -1, C}, "통신포트 설정", "Serial Port Setup", {}},
    {{"mnuCalibration", -1, C}, "Calibration", "Calibration", "CALIBRATION(&C)"},
    {{"mnuCalibrationAD", -1, C}, "다단 A/D Calibration", "Multi A/D Calibration", {}},
    {{"mnuPassword", -1, C}, "암호 변경", "Change Password", {}},
    {{"mnuAnalysis", -1, C}, "분석(&A)", "Analysis(&A)", {}},
    {{"mnuSmooth", -1, C}, "데이터 필터링", "Smoothing", {}},
    {{"mnuTextAscii", -1, C}, "텍스트분석(ASCII)", "ASCII Conversion", {}},
    {{"mnuGraphAna", -1, C}, "그래프 분석", "Curve Tracer", {}},

    // Toolbar tooltips, by button position (9 and 10 are separators).
    {{"tlb", 1, T}, "불러오기", "File Open", {}},
    {{"tlb", 2, T}, "불러온 파일닫기", "File Close", "파일닫기"},
    {{"tlb", 3, T}, "그래프 설정", "Display Setup", {}},
    {{"tlb", 4, T}, "LIMIT 설정", "Limit Setup", "Limit 설정"},
    {{"tlb", 5, T}, "항복점 검출설정", "Yeild Point Setup", "항복점 설정"},
    {{"tlb", 6, T}, "파단점 검출설정", "Break Point Setup", "파단점 설정"},
    {{"tlb", 7, T}, "분석 위치표시", "Analysis Point View", "항복점,최대점,파단점 위치표시"},
    {{"tlb", 8, T}, "라인색 지정", "Line Color Setup", {}},
    {{"tlb", 11, T}, "인쇄", "Print", {}},
    {{"tlb", 12, T}, "미리보기", "Preview", {}},
    {{"tlb", 13, T}, "텍스트분석(ASCII)", "ASCII Conversion", "텍스트보기"},
    {{"tlb", 14, T}, "그래프분석", "Curve Tracer", "Curve Tracer"},

    // Tooltips of the buttons beside the graph, the return, "ANA" and naming buttons.
    {{"cmdClear", -1, T}, "화면지움", "Clear (File Close)", {}},
    {{"cmdAutoSize", -1, T}, "화면 자동조정", "Auto Size", "화면크기 자동조절"},
    {{"chkCross", -1, T}, "그래프범위에 교차선을 표시", "Cross Line View", {}},
    {{"chkWidth", -1, T}, "분석범위표시", "Analyze Width", {}},
    {{"chkReYield", -1, T}, "항복점 재설정(한개파일만 해당)", "Yeild Point Reset", {}},
    {{"cmdReturn", -1, T}, "시험조료후 크로스헤드 복귀", "Crosshead Return", {}},
    {{"cmdQ", -1, T}, "SPEC 및 표시 설정", "Spec. & Display Setup", "Spec. & Display Set"},
    {{"cmdSaveFile", -1, T}, "저장파일명 입력", "Auto Save Filename", "저장파일명 선택"},

    // Tab titles.
    {{"sstInfo", 0, P}, "시험조건", "Method", {}},
    {{"sstInfo", 1, P}, "다단시험", "Step Test", {}},
    {{"sstInfo", 2, P}, "시험정보", "Info", {}},
    {{"sstInfo", 3, P}, "추가정보", "Remark", {}},
    {{"sstInfo", 4, P}, "시료규격", "Geometry", {}},
    {{"sstInfo", 5, P}, "시료규격 설정", "Set Geometry", {}},
    {{"sstInfo", 6, P}, "채널 && 필터링설정", "Channel && Filtering", "채널 && 필터링"},
    {{"sstResult", 0, P}, "결과값", "Result", {}},
    {{"sstResult", 1, P}, "분석조건", "Analysis Condition", {}},

    // Captions outside the two panels.
    {{"lblTitle", 2, C}, "시험종류:", "Test Mode:", {}},
    {{"lblTitle", 3, C}, "크로스헤드:", "Crosshead:", {}},
    {{"lblTitle", 0, C}, "Lot 개수:", "Lot Num:", {}},
    {{"lblTitle", 1, C}, "동시표시:", "View:", {}},
    {{"chkReturn", -1, C}, "자동복귀", "Auto Return", "자동 복귀"},
    {{"chkAutoFilename", -1, C}, "파일명 자동입력", "Auto Save", {}},
    {{"fraManual", 0, C}, "크로스헤드 조정 (mm/min)", "Zig Position (mm/min)", {}},
    {{"cmdReturn", -1, C}, "복귀", "Re", {}},
    {{"lblMonitTitle", 0, C}, "하중:", "Load:", {}},
    {{"lblMonitTitle", 1, C}, "변위:", "Disp:", {}},
    {{"lblElasticTitle", -1, C}, "탄성기울기:", "Elastic Slope:", {}},
    {{"cmdLoadTare", -1, C}, "하중\nTare", "Load\nTare", "하중 Tare"},
    {{"cmdDispTare", -1, C}, "변위\nTare", "Disp\nTare", "변위 Tare"},

    // Test-condition panel, page 0.
    {{"fraTestSpeed", -1, C}, "시험속도 설정", "Test Speed Set", {}},
    {{"lblTsTitle", 0, C}, "파일저장 시작하중:", "Save Start Load:", {}},
    {{"lblTsTitle", 1, C}, "시험속도:", "Test Speed:", {}},
    {{"lblTsTitle", 2, C}, "목표 거리:", "Static Disp:", {}},
    {{"lblTsTitle", 3, C}, "목표 하중:", "Static Load:", {}},
    {{"lblTsTitle", 4, C}, "유지 시간", "Holding Time", "유지시간"},
    {{"chkMaintainLd", -1, C}, "하중 유지", "Maintain Load", {}},
    {{"chkMaintainLd", -1, T}, "이 설정은 저장만 되며 프로그램은 이 설정에 따라 동작하지 않습니다.",
     "The program keeps this setting but does not act on it.", {}},
    // Page 1.
    {{"lblStepTitle", 0, C}, "진행 회수:", "Count:", {}},
    {{"lblStepTitle", 1, C}, "진행 단계:", "Step:", {}},
    {{"lblStepTitle", 2, C}, "단계", "Step", {}},
    {{"lblStepTitle", 3, C}, "반복", "Rep", {}},
    // Page 4. The geometry mode buttons on pages 4 and 5 say which table the
    // tests take their sizes from.
    {{"optGeometry", 0, C}, "이 규격으로 시험", "Test with these sizes", {}},
    {{"fraSampleInfo", 0, C}, "시료모양", "Sample", "Sample"},
    {{"optSample", 0, C}, "사각형", "Square", "Square"},
    {{"optSample", 1, C}, "봉형", "Rod", "Rod"},
    {{"optSample", 2, C}, "파이프형", "Pipe", "Pipe"},
    {{"optSample", 3, C}, "이형(기타)", "Etc.", "Others"},
    {{"fraSampleSize", 0, C}, "시료크기", "Size", "Size"},
    {{"lblTemp", 0, C}, "사각 폭:", "Width:", "Width:"},
    {{"lblTemp", 1, C}, "사각 두께:", "Thick:", "Thick:"},
    {{"lblTemp", 2, C}, "외경 지름:", "Diameter:", "Diameter:"},
    {{"lblTemp", 3, C}, "외경 두께:", "Dia.Thick:", "Dia.Thick:"},
    {{"lblTemp", 4, C}, "단면적:", "Section:", "Section:"},
    {{"lblTemp", 5, C}, "시료길이:", "Length:", "Length:"},
    // Page 5: empty frame captions; shape options and column heads follow page 4.
    {{"optGeometry", 1, C}, "LOT 규격으로 시험", "Test with the lot table", {}},
    {{"fraSampleInfo", 1, C}, "", "", "시료모양"},
    {{"fraSampleSize", 1, C}, "", "", "시료크기"},
    {{"optSampleLot", 0, C}, "사각형", "Square", {}},
    {{"optSampleLot", 1, C}, "봉형", "Rod", {}},
    {{"optSampleLot", 2, C}, "파이프형", "Pipe", {}},
    {{"optSampleLot", 3, C}, "이형(기타)", "Etc.", {}},
    {{"lblTempLot", 0, C}, "사각 폭", "Width", {}},
    {{"lblTempLot", 1, C}, "사각 두께", "Thick", {}},
    {{"lblTempLot", 2, C}, "외경 지름", "Diameter", {}},
    {{"lblTempLot", 3, C}, "외경 두께", "Dia.Thick", {}},
    {{"lblTempLot", 4, C}, "단면적", "Section", {}},
    {{"lblTempLot", 5, C}, "시료길이", "Length", "표점거리"},
    // Page 6.
    {{"fraLoadCh", -1, C}, "하중채널설정", "Load Channel", "최대하중 설정"},
    {{"fraFilter", 0, C}, "필터링(파일저장 전)", "Filter(Test Before)", {}},
    {{"lblFlter", 0, C}, "하중:", "Load:", {}},
    {{"lblFlter", 1, C}, "변위:", "Disp:", {}},
    {{"lblFlter", 2, C}, "Ext.:", "Ext.:", {}},
    {{"fraFilter", 1, C}, "필터링(파일저장 후)", "Filter(Test After)", {}},
    {{"lblFlter", 3, C}, "하중:", "Load:", {}},
    {{"lblFlter", 4, C}, "변위:", "Disp:", {}},

    // Analysis-condition page of the result panel.
    {{"fraElonPoint", -1, C}, "신율 위치분석", "Elong Point", {}},
    {{"lblEpTitle", 0, C}, "위치1:", "Point 1:", {}},
    {{"lblEpTitle", 1, C}, "위치2:", "Point 2:", {}},
    {{"lblEpTitle", 2, C}, "위치3:", "Point 3:", {}},
    {{"fraAverage", -1, C}, "평균값 찾기 범위설정(X축 기준)", "Max && Min && Ave (X Axle)", {}},
    {{"fraReMath", -1, C}, "수축율 && 연신율 계산", "Contraction && Ductility", {}},
    {{"lblRmTitle", 0, C}, "지름:", "Diameter:", {}},
    {{"lblRmTitle", 1, C}, "길이:", "Length:", {}},
    {{"cmdElon", 0, C}, "계산", "Calculation", {}},
    {{"cmdElon", 1, C}, "계산", "Calculation", {}},

    // Controls that are never shown.
    {{"mnuDrag", -1, C}, "그래프 확대방식", "Zoom", "범위선택 방식"},
    {{"mnuDrag_UDLR", -1, C}, "상/하/좌/우", "Top/Bottom/Left/Right", {}},
    {{"mnuDrag_UD", -1, C}, "상/하", "Top/Bottom", {}},
    {{"mnuDrag_LR", -1, C}, "좌/우", "Left/Right", {}},
    {{"sstResult", 2, P}, "정보", "Information", {}},
    {{"cmdSavePicture", -1, T}, "불러오기 할 때 그래프 파일저장", "Graph File Save", {}},
    {{"fraDispCh", -1, C}, "변위채널설정", "Disp Channel", {}},
    {{"optDisp", 0, C}, "Stroke", "Stroke", {}},
    {{"optDisp", 1, C}, "Extension", "Extension", {}},
};

// Numbers and symbols shown in either language. Neither LanguageTexts nor BuiltTexts returns them;
// only MainFixedTexts does. optSpeedUnit 2 and 5 have no entry.
constexpr FixedEntry kFixed[] = {
    {{"cmdQ", -1, C}, "ANA"},
    {{"cmdSaveResult", -1, T}, "분석값 *.csv 저장"},
    {{"optSpeedUnit", 0, C}, "500"},
    {{"optSpeedUnit", 1, C}, "200"},
    {{"optSpeedUnit", 3, C}, "50"},
    {{"optSpeedUnit", 4, C}, "10"},
    {{"lblStepTitle", 4, C}, "#1"},
    {{"lblStepTitle", 5, C}, "#2"},
    {{"lblStepTitle", 6, C}, "#3"},
    {{"lblStepTitle", 7, C}, "#4"},
    {{"lblStepTitle", 8, C}, "#5"},
    {{"lblStepTitle", 9, C}, "#6"},
    {{"lblStepTitle", 10, C}, "#7"},
    {{"lblStepTitle", 11, C}, "#8"},
    {{"lblStepTitle", 12, C}, "#9"},
    {{"lblStepTitle", 13, C}, "#10"},
    {{"optDataCur", 0, C}, "1"},
    {{"optDataCur", 1, C}, "2"},
    {{"optDataCur", 2, C}, "3"},
    {{"optDataCur", 3, C}, "4"},
    {{"optDataCur", 4, C}, "5"},
    {{"optDataCur", 5, C}, "6"},
    {{"optDataCur", 6, C}, "7"},
    {{"optDataCur", 7, C}, "8"},
    {{"optDataCur", 8, C}, "9"},
    {{"optDataCur", 9, C}, "10"},
};

}  // namespace

// A span over the static array, valid for the whole run; the row order is the table's.
std::span<const CaptionEntry> MainCaptionTable() { return kCaptions; }

std::span<const FixedEntry> MainFixedTexts() { return kFixed; }

// Keeps kCaptions' order and includes the rows of controls that are never shown. Example: the
// mnuLotSave row gives "Lot파일로 저장" in Korean and "Save to Lot File" in English.
std::vector<PlacedText> LanguageTexts(int language) {
    std::vector<PlacedText> out;
    // Any other language gives an empty list, not a fallback to one of the two.
    if (language != kLanguageKorean && language != kLanguageEnglish) return out;
    // Exactly one text per table row, so the reserve is the final size.
    out.reserve(std::size(kCaptions));
    for (const auto& e : kCaptions)
        out.push_back({e.target, std::string(language == kLanguageKorean ? e.korean : e.english)});
    return out;
}

// Example: mnuLotSave gives its built text "LOT 파일로 저장", while mnuFile has none and gives
// "파일(&F)".
std::vector<PlacedText> BuiltTexts() {
    std::vector<PlacedText> out;
    out.reserve(std::size(kCaptions));
    for (const auto& e : kCaptions)
        out.push_back({e.target, std::string(e.built.data() ? e.built : e.korean)});
    return out;
}

// A range outside 0..3 gives nothing, whatever the capacity.
std::optional<std::string> LoadRangeCaption(int language, int range, double capacity,
                                            std::string_view loadUnitName) {
    if (range < 0 || range > 3) return std::nullopt;
    // A nonzero capacity, negative too, wins over the range number and ignores the language: the
    // capacity formatted by "#0.00", then the unit.
    if (capacity != 0) return FormatNumber(capacity, "#0.00") + " " + std::string(loadUnitName);
    const std::string number = std::to_string(range + 1);
    // Example: range 2 → "3" → Korean "3단", English "Class 3". Any other language gives nothing.
    if (language == kLanguageKorean) return number + "단";
    if (language == kLanguageEnglish) return "Class " + number;
    return std::nullopt;
}

// Unlike LoadRangeCaption, this does not check the range. Example: Korean, direction 0, range 1,
// capacity 0 → "하강" + " (" + "2" + "단)" = "하강 (2단)". English, direction 1, range 0 → "Up
// (Range1)", with no space before the number.
std::string CrossheadRangeText(int language, int crossheadDir, int loadRange, double capacity,
                               std::string_view loadUnitName) {
    static constexpr LanguageText kUp{"상승", "Up"};
    static constexpr LanguageText kDown{"하강", "Down"};
    // The range's number goes between the two parts.
    static constexpr LanguageText kRangeBefore{" (", " (Range"};
    static constexpr LanguageText kRangeAfter{"단)", ")"};
    // Only direction 1 is Up; every other value reads Down.
    const std::string word((crossheadDir == 1 ? kUp : kDown).In(language));
    // With a capacity the parentheses hold the capacity and its unit in both languages, and no
    // range word is used.
    if (capacity != 0)
        return word + " (" + FormatNumber(capacity, "#0.00") + " " + std::string(loadUnitName) + ")";
    const std::string number = FormatNumber(loadRange + 1, "#0");
    return word + std::string(kRangeBefore.In(language)) + number + std::string(kRangeAfter.In(language));
}

// A single '&' is dropped and "&&" becomes one '&'. Example: "Spec. && Display Setup" → "Spec. &
// Display Setup"; "파일(&F)" → "파일(F)". A trailing '&' is dropped.
std::string StripAccessKeys(std::string_view caption) {
    std::string out;
    out.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            // The bound is checked before the look-ahead, so a final '&' never reads past the end.
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                out.push_back('&');
                // Skips the second '&' of a pair so that it is not read again as a new mark.
                // Example: "&&&F" → "&F".
                ++i;
            }
            continue;
        }
        out.push_back(caption[i]);
    }
    return out;
}

}  // namespace qirel
