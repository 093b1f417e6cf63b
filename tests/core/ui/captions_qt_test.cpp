// A window's caption table: each kind of control gets its caption where the
// window shows it, in Korean for the Korean code and in English for any
// other code.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "core/ui/captions_qt.h"

using namespace qirel;

namespace {

TEST(CaptionTable, EachControlShowsItsCaptionInTheLanguage) {
    struct Case {
        int language;
        bool korean;
    };
    for (const Case c : {Case{kLanguageKorean, true}, Case{kLanguageEnglish, false}, Case{7, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.language);
        QDialog window;
        auto* label = new QLabel(&window);
        auto* button = new QPushButton(&window);
        auto* check = new QCheckBox(&window);
        auto* option = new QRadioButton(&window);
        auto* frame = new QGroupBox(&window);
        auto* action = new QAction(&window);
        SetCaptions({{&window, {"창", "Window"}},
                     {label, {"이름:", "Name:"}},
                     {button, {"확인", "Ok"}},
                     {check, {"자동복귀", "Auto Return"}},
                     {option, {"봉형", "Rod"}},
                     {frame, {"시료크기", "Size"}},
                     {action, {"인쇄", "Print"}}},
                    c.language);
        const auto expect = [&](const QString& shown, const char* korean, const char* english) {
            EXPECT_EQ(shown, QString::fromUtf8(c.korean ? korean : english));
        };
        expect(window.windowTitle(), "창", "Window");
        expect(label->text(), "이름:", "Name:");
        expect(button->text(), "확인", "Ok");
        expect(check->text(), "자동복귀", "Auto Return");
        expect(option->text(), "봉형", "Rod");
        expect(frame->title(), "시료크기", "Size");
        expect(action->text(), "인쇄", "Print");
        // A caption on a control is not taken for the window's title.
        EXPECT_TRUE(label->windowTitle().isEmpty());
    }
}

}  // namespace
