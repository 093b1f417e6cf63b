// Files holding absurd numbers opened in the window: one holding something
// that is no number is refused as unreadable; finite extremes (random bytes,
// 1e308 in a text export) give axes, tick labels and panel boxes an operator
// can read.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include <cmath>
#include <cstring>
#include <random>

#include "core/data_file.h"
#include "core/fileio.h"
#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/settings.h"
#include "graph/graph_setup.h"
#include "mainwindow/ui/frm_main_panel.h"
#include "mainwindow/ui/program_window.h"
#include "mainwindow/ui/tension_samples.h"
#include "support/when_shown.h"

namespace qirel {
namespace {

namespace fs = std::filesystem;

// Random bytes of the length of a sample of 350 points, every number of its
// points and sizes made finite (the top bits of an exponent of all ones
// cleared); `spoil` then puts a NaN into point 100.
Bytes RandomSample(unsigned seed, bool spoil = false) {
    std::mt19937 gen(seed);
    Bytes b(kDataHeaderSize + 40 * 350);
    for (auto& x : b) x = static_cast<std::uint8_t>(gen());
    const auto finite = [&b](std::size_t off) {
        double v;
        std::memcpy(&v, b.data() + off, 8);
        if (!std::isfinite(v)) b[off + 7] &= 0x3F;
    };
    for (std::size_t off = kDataHeaderSize; off + 8 <= b.size(); off += 8) finite(off);
    DataInfoRecord sizes;
    if (!sizes.fromBytes(b)) ADD_FAILURE();
    for (double* v : {&sizes.Width, &sizes.Thickness, &sizes.Diameter, &sizes.Wall, &sizes.Area, &sizes.GaugeLength,
                      &sizes.Speed, &sizes.DiameterAfter, &sizes.GaugeAfter})
        if (!std::isfinite(*v)) *v = 1e200;
    sizes.Width = -2.701374057388858e272;  // a size of hundreds of digits
    const Bytes head = sizes.toBytes();
    std::copy(head.begin(), head.end(), b.begin());
    if (spoil) {
        const double nan = std::nan("");
        std::memcpy(b.data() + kDataHeaderSize + 40 * 100, &nan, 8);
    }
    return b;
}

class AbsurdFiles : public ProgramWindowTest {
protected:
    // The tick labels shown are short, each a number, and those under the X
    // axis stand side by side without covering one another.
    void ExpectReadableAxes() {
        QApplication::processEvents();
        const GraphSetup& g = CurrentGraph();
        for (double v : g.AxisRange) EXPECT_TRUE(std::isfinite(v));
        for (int axis = 0; axis < 2; ++axis) {
            const AxisSpan y = YSpan(axis);
            EXPECT_TRUE(std::isfinite(y.max - y.min));
        }
        EXPECT_TRUE(std::isfinite(XSpan().max - XSpan().min));
        int shown = 0;
        for (QLabel* l : w->GraphArea().ForTests().lblY) {
            if (!l->isVisibleTo(w.get())) continue;
            ++shown;
            EXPECT_LE(l->text().size(), 10) << l->text().toStdString();
            EXPECT_LE(l->sizeHint().width(), l->width()) << l->text().toStdString();
            EXPECT_GE(l->x(), 0) << l->text().toStdString();  // no sign cut off at the edge
        }
        EXPECT_GT(shown, 1);
        QLabel* before = nullptr;
        for (QLabel* l : w->GraphArea().ForTests().lblX) {
            if (!l->isVisibleTo(w.get())) continue;
            EXPECT_LE(l->text().size(), 10) << l->text().toStdString();
            if (before) {
                EXPECT_LE(before->geometry().right(), l->geometry().left()) << l->text().toStdString();
            }
            before = l;
        }
        EXPECT_NE(before, nullptr);
    }
};

TEST_F(AbsurdFiles, AFileHoldingNoNumberIsRefusedAsUnreadable) {
    const fs::path path = data / "noise.dat";
    ASSERT_TRUE(WriteFileAtomic(path, RandomSample(1, true)));
    QString text, title;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        title = box->windowTitle();
        box->accept();
    });
    EXPECT_FALSE(parts.files->Commands().LoadDataFile(path.string()));
    EXPECT_EQ(nSampleCount(), 0);
    EXPECT_EQ(text.toStdString(), "Cannot read the file.\r\n" + path.string());
    EXPECT_EQ(title.toStdString(), "ERROR");
}

TEST_F(AbsurdFiles, FiniteExtremesGiveReadableAxesAndBoxes) {
    // Where the labels of the first Y axis end (just before the graph).
    std::vector<int> rightEdges;
    for (int i = 0; i < 20; ++i) rightEdges.push_back(w->GraphArea().ForTests().lblY[i]->x() + w->GraphArea().ForTests().lblY[i]->width());

    // Random bytes that happen to be numbers throughout.
    const fs::path noise = data / "noise.dat";
    ASSERT_TRUE(WriteFileAtomic(noise, RandomSample(1)));
    Open(noise.string());
    ASSERT_EQ(nSampleCount(), 1);
    ExpectReadableAxes();
    // The panel shows the sample's sizes as numbers that read back, not as
    // the last of hundreds of digits.
    const QString width = w->Conditions().ForTests().txtValue[0]->text();
    EXPECT_LE(width.size(), 25) << width.toStdString();
    EXPECT_NEAR(ParseLeadingNumber(width.toStdString()) / aSampleInfo(0).Width, 1, 1e-13);
    w->RunCommand(Command::Clear);
    ASSERT_EQ(nSampleCount(), 0);

    // A text export with a load of 1e308 kgf.
    const fs::path csv = data / "huge.csv";
    ASSERT_TRUE(WriteFileAtomic(csv, std::string_view("Tension\r\nLoad,Disp,Time\r\nkgf,mm,sec\r\n0,0,0\r\n"
                                                      "1e308,1,1\r\n5,2,2\r\n")));
    Open(csv.string());
    ASSERT_EQ(nSampleCount(), 1);
    ExpectReadableAxes();
    EXPECT_TRUE(messages.shown.empty());

    // A sample of a test after them: its labels end where they did at first.
    w->RunCommand(Command::Clear);
    const fs::path normal = data / "pull.dat";
    WriteTensionSample(normal, 300, 1, 3);
    Open(normal.string());
    ASSERT_EQ(nSampleCount(), 1);
    for (int i = 0; i < 20; ++i) {
        if (!w->GraphArea().ForTests().lblY[i]->isVisibleTo(w.get())) continue;
        EXPECT_EQ(w->GraphArea().ForTests().lblY[i]->x() + w->GraphArea().ForTests().lblY[i]->width(), rightEdges[i]) << i;
    }
}

}  // namespace
}  // namespace qirel
