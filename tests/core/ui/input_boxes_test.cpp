// The input-box piece on a small window of its own: whether a box counts as
// edited, what its commit is given, what the program's setting of a box does
// to an edit not yet committed, and the refusal of a number too large to keep.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <string>
#include <vector>

#include "core/box_entry.h"
#include "core/numfmt.h"
#include "core/settings_record.h"
#include "core/ui/input_boxes.h"
#include "support/scripted_prompts.h"

using namespace qirel;

namespace {

// Key presses of any script, one a character.
void TypeKeys(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// A number box showing the program's "0.13" for a value of 0.125 it keeps,
// and a button to leave it for. A commit stores the number typed into an
// edited box, and shows it again as the program's text.
struct Window {
    QDialog dialog;
    QLineEdit* box = new QLineEdit(&dialog);
    QPushButton* other = new QPushButton("Other", &dialog);
    ScriptedPrompts prompts;
    InputBoxes* boxes = nullptr;
    double value = 0.125;
    std::vector<BoxEntry> commits;  // what each commit was given

    Window() {
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(box);
        layout->addWidget(other);
        InputBoxes::Rules rules;
        rules.commit = [this](int b) {
            const BoxEntry e = boxes->Entry(b);
            commits.push_back(e);
            if (!e.edited) return;
            value = ParseLeadingNumber(e.text);
            boxes->Set(b, e.text);
        };
        rules.numbers = true;
        rules.prompts = &prompts;
        boxes = new InputBoxes(std::vector<QWidget*>{box}, std::move(rules), &dialog);
        boxes->Set(0, "0.13");
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QApplication::processEvents();
    }
    void Focus() {
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    void Type(const char* text) {
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    void Leave() {
        other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // "0.4" typed, and the window left for another one.
    void TypeAndSwitchWindows() {
        Focus();
        Type("0.4");
        QWidget elsewhere;
        elsewhere.show();
        QApplication::setActiveWindow(&elsewhere);
        QApplication::processEvents();
    }
};

TEST(InputBoxes, WhatTheCommitOfABoxIsGiven) {
    struct Case {
        const char* what;
        std::function<void(Window&)> act;
        std::vector<std::string> commits;  // each commit's text, "*" before an edited one
        double value;
        std::string text;
        bool told;
    };
    const Case cases[] = {
        {"passed by the focus", [](Window& w) {
             w.Focus();
             w.Leave();
         }, {"0.13"}, 0.125, "0.13", false},
        {"the text it shows, typed", [](Window& w) {
             w.Focus();
             w.Type("0.13");
             w.Leave();
         }, {"*0.13"}, 0.13, "0.13", false},
        {"a new number typed, then Enter", [](Window& w) {
             w.Focus();
             w.Type("0.2");
             QTest::keyClick(w.box, Qt::Key_Return);
         }, {"*0.2"}, 0.2, "0.2", false},
        {"typed, then Esc", [](Window& w) {
             w.Focus();
             w.Type("0.2");
             QTest::keyClick(w.box, Qt::Key_Escape);
             w.Leave();
         }, {"0.13"}, 0.125, "0.13", false},
        {"typed, then the program sets the box", [](Window& w) {
             w.Focus();
             w.Type("0.3");
             w.boxes->Set(0, "9.99");
         }, {"*0.3"}, 0.3, "9.99", false},
        {"typed, and the window left for another", [](Window& w) { w.TypeAndSwitchWindows(); }, {}, 0.125, "0.4", false},
        {"typed, the window left, then committed before use", [](Window& w) {
             w.TypeAndSwitchWindows();
             w.boxes->CommitEdits();
             w.boxes->CommitEdits();
         }, {"*0.4"}, 0.4, "0.4", false},
        {"a number too large to keep", [](Window& w) {
             w.Focus();
             w.Type("1e400");
             w.Leave();
         }, {}, 0.125, "0.13", true},
        {"text that is no number", [](Window& w) {
             w.Focus();
             w.Type("x");
             w.Leave();
         }, {"*x"}, 0, "x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Window w;
        c.act(w);
        std::vector<std::string> commits;
        for (const BoxEntry& e : w.commits) commits.push_back((e.edited ? "*" : "") + e.text);
        EXPECT_EQ(commits, c.commits);
        EXPECT_EQ(w.value, c.value);
        EXPECT_EQ(w.box->text().toStdString(), c.text);
        if (c.told) {
            ASSERT_EQ(w.prompts.shown.size(), 1u);
            EXPECT_EQ(w.prompts.shown[0].text, NumberTooLargeText("1e400", tSettings().Language));
            EXPECT_FALSE(w.boxes->Edited(0)) << "it stands for the value kept";
        } else {
            EXPECT_TRUE(w.prompts.shown.empty());
        }
    }
}

// A box whose commit shows its edit again in a format of its own, for a
// dialog's OK to take: it stays edited, and leaving it again is no new edit.
TEST(InputBoxes, AReformattedEditStaysTheOperators) {
    QDialog dialog;
    auto* box = new QLineEdit(&dialog);
    auto* other = new QPushButton(&dialog);
    new QVBoxLayout(&dialog);
    dialog.layout()->addWidget(box);
    dialog.layout()->addWidget(other);
    InputBoxes* boxes = nullptr;
    std::vector<bool> fresh;
    InputBoxes::Rules rules;
    rules.commit = [&](int b) {
        fresh.push_back(boxes->NewEdit());
        if (boxes->NewEdit()) boxes->Reformat(b, "100.0");
    };
    rules.enterKeepsText = true;
    boxes = new InputBoxes(std::vector<QWidget*>{box}, std::move(rules), &dialog);
    boxes->Set(0, "100.0");
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    QTest::keyClicks(box, "100");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->text(), "100.0");
    EXPECT_TRUE(boxes->Edited(0));
    QTest::keyClicks(box, "7");
    QTest::keyClick(box, Qt::Key_Escape);  // back to the edit Enter kept
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(fresh, (std::vector<bool>{true, false}));
    EXPECT_EQ(box->text(), "100.0");
    EXPECT_TRUE(boxes->Edited(0));
    boxes->Set(0, "100.0");
    EXPECT_FALSE(boxes->Edited(0));
}

// A multi-line box: Tab leaves it, and it takes no more bytes than its field
// keeps in code page 949 (a Hangul syllable two, a line break two as CR LF).
TEST(InputBoxes, AMultiLineBoxPassesTabOnAndKeepsItsByteLimit) {
    QDialog dialog;
    auto* remark = new QPlainTextEdit(&dialog);
    auto* other = new QPushButton(&dialog);
    new QVBoxLayout(&dialog);
    dialog.layout()->addWidget(remark);
    dialog.layout()->addWidget(other);
    int commits = 0;
    InputBoxes::Rules rules;
    rules.commit = [&](int) { ++commits; };
    rules.enterReachesBox = true;
    auto* boxes = new InputBoxes(std::vector<QWidget*>{remark}, std::move(rules), &dialog);
    boxes->LimitBytes(0, 9, [](std::string_view t) {
        std::string record;
        for (char c : t) record += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return record;
    });
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    remark->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    TypeKeys(remark, QString::fromUtf8("가나"));
    QTest::keyClick(remark, Qt::Key_Return);  // a line break, after a commit
    TypeKeys(remark, QString::fromUtf8("다라마"));
    EXPECT_EQ(remark->toPlainText(), QString::fromUtf8("가나\n다"));
    EXPECT_TRUE(boxes->Edited(0));
    QTest::keyClick(remark, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(remark->toPlainText(), QString::fromUtf8("가나\n다"));
    EXPECT_EQ(commits, 2);
}

// A dialog's box: its commit only shows the number typed in the box's format
// (Reformat); whatever reads the box later (Ok) is given the text typed, not
// that display, and Esc takes the box back to what it stood for when it took
// the focus.
TEST(InputBoxes, AReformattedBoxHandsOnTheTextTyped) {
    QDialog dialog;
    auto* box = new QLineEdit(&dialog);
    auto* other = new QPushButton("Other", &dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(box);
    layout->addWidget(other);
    InputBoxes* boxes = nullptr;
    InputBoxes::Rules rules;
    rules.commit = [&boxes](int b) {
        if (boxes->NewEdit()) boxes->Reformat(b, FormatNumber(ParseLeadingNumber(boxes->Entry(b).text), "#0.0"));
    };
    rules.numbers = true;
    ScriptedPrompts prompts;
    rules.prompts = &prompts;
    boxes = new InputBoxes(std::vector<QWidget*>{box}, std::move(rules), &dialog);
    boxes->Set(0, "100.0");
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    const auto focus = [&] {
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    };
    const auto leave = [&] {
        other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    };

    focus();
    box->selectAll();
    QTest::keyClicks(box, "100.25");
    leave();
    EXPECT_EQ(box->text(), "100.3");
    EXPECT_EQ(boxes->Entry(0).text, "100.25");
    EXPECT_TRUE(boxes->Entry(0).edited);

    // Passed by the focus, the box still stands for what was typed.
    focus();
    leave();
    EXPECT_EQ(boxes->Entry(0).text, "100.25");

    // A new edit undone by Esc: back to the number typed before.
    focus();
    box->selectAll();
    QTest::keyClicks(box, "7");
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(box->text(), "100.3");
    EXPECT_EQ(boxes->Entry(0).text, "100.25");

    // A number too large to keep is refused: the box keeps what was typed before.
    box->selectAll();
    QTest::keyClicks(box, "1e400");
    leave();
    EXPECT_EQ(box->text(), "100.3");
    EXPECT_EQ(boxes->Entry(0).text, "100.25");
    EXPECT_EQ(prompts.shown.size(), 1u);

    // The program's own setting stands for the program's value again.
    boxes->Set(0, "5.0");
    EXPECT_EQ(boxes->Entry(0).text, "5.0");
    EXPECT_FALSE(boxes->Entry(0).edited);
}

}  // namespace
