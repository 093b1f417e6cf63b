#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <string>

#include "core/codepage.h"
#include "core/fileio.h"
#include "core/password.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "support/raw_numbers.h"
#include "support/temp_dir.h"

using namespace qirel;

namespace {

Bytes Hex(std::string_view hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size();) {
        if (hex[i] == ' ') {
            ++i;
            continue;
        }
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
        i += 2;
    }
    return out;
}

Bytes Slice(const Bytes& b, std::size_t off, std::size_t n) {
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(off), b.begin() + static_cast<std::ptrdiff_t>(off + n));
}

Bytes TextBytes(std::string_view utf8, std::size_t n, std::uint8_t pad = ' ') {
    std::string cp = ToCp949(utf8);
    Bytes out(cp.begin(), cp.end());
    out.resize(n, pad);
    return out;
}

bool AllBytes(const Bytes& b, std::size_t off, std::size_t n, std::uint8_t v) {
    for (std::size_t i = off; i < off + n; ++i)
        if (b[i] != v) return false;
    return true;
}

void PutF64(Bytes& b, std::size_t off, double d) { std::memcpy(b.data() + off, &d, 8); }
void PutI16(Bytes& b, std::size_t off, std::int16_t v) {
    b[off] = static_cast<std::uint8_t>(v & 0xFF);
    b[off + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}
void PutI32(Bytes& b, std::size_t off, std::int32_t v) {
    for (std::size_t k = 0; k < 4; ++k) b[off + k] = static_cast<std::uint8_t>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF);
}
void PutBytes(Bytes& b, std::size_t off, const Bytes& v) { std::copy(v.begin(), v.end(), b.begin() + static_cast<std::ptrdiff_t>(off)); }

Bytes ReadFile(const std::filesystem::path& p) {
    auto b = ReadWholeFile(p);
    return b ? *b : Bytes{};
}

// Each test starts from the defaults of a fresh program folder, without an
// installation password.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        tInstallation() = {};
        SetSettingsDefaults(dir.path());
    }
    std::filesystem::path file() const { return dir.path() / "SetCh.cfg"; }
    Bytes defaultImage() const { return EncodeSettings(tSettings()); }
    TempDir dir;
};

// The layout of the default graph setup of one test kind, pinned byte for byte.
const Bytes kDefaultGraphSetup = [] {
    Bytes b = Hex(
        "01000000"                          // X quantity: displacement
        "00000000 01000000 02000000 03000000"  // Y quantities
        "ffff 0000 0000 0000"               // only Y axis 0 shown
        "00000000 00000000"                 // grid-line counts not fixed
        "0a000000 0a000000"                 // 10 divisions each way
        "00000000 00000000"                 // no inserted lines
        "02000000"                          // inserted line style
        "0100 0200 0100 0100 0200 0000 0000 0000 0000 0100");  // decimals
    const Bytes zero = Hex("0000000000000000");
    const Bytes hundred = Hex("0000000000005940");
    const Bytes sixty = Hex("0000000000004e40");
    for (int pair = 0; pair < 5; ++pair) {
        b.insert(b.end(), zero.begin(), zero.end());
        b.insert(b.end(), hundred.begin(), hundred.end());
    }
    b.insert(b.end(), zero.begin(), zero.end());
    b.insert(b.end(), sixty.begin(), sixty.end());
    b.resize(500, ' ');  // reserved area: blanks
    return b;
}();

}  // namespace

TEST_F(SettingsFile, NoFileKeepsDefaultsAndFirstSaveWritesWholeFile) {
    EXPECT_EQ(LoadSettings(dir.path()), SettingsLoad::NoFile);
    EXPECT_EQ(CompanyPanelText(), "Serial VYX");
    ASSERT_TRUE(SaveSettings(dir.path()));
    Bytes b = ReadFile(file());
    ASSERT_EQ(b.size(), 116820u);

    const std::string data = (dir.path() / "Data").string();
    struct Spot {
        std::size_t off;
        Bytes bytes;
    };
    const Spot spots[] = {
        {0, Hex("0000 0000 0000 0000 ffff")},      // view switches, cross lines on
        {5010, Hex("0300 0000 0100 0000")},        // indicator in N and mm, unused pair 1, 0
        {5018, Hex("0000 0000 0000 0000 0100 0100")},  // display units; area cm², temperature
        {5080, Hex("0000000000005940 0000000000006940 0000000000c07240")},  // 100, 200, 300 %
        {5108, Hex("0000")},                       // test kind
        {5990, Hex("0100 0100 0100 0100 0100 0100 0100 0100 0100 0100")},
        {6090, Hex("9a9999999999c93f")},           // drop ratio 0.2
        {6270, Hex("0000000000000040")},           // displacement jump 2
        {6350, Hex("01000000 0000 000000000000e03f")},  // tail cut 1, offset method, factor 0.5
        {6364, Hex("0100 fca9f1d24d62603f")},      // gauge-length basis, offset 0.002
        {6402, Hex("00000000 ff321400 0000a000 00780a00 e137e100 ff910000 0078aa00 78000000 00cdcd00 7800a000")},
        {6402 + 40 * 3, Hex("00000000 ff321400")},  // the elongation colours of slots 0 and 1 the same
        {6562, Hex("0000ff00 00ffff00")},          // yield line colours
        {6570, Hex("0100 0100 0100 0100 0100 0100 0100 0100 0100 0100 0000")},
        {6610, Hex("0400")},
        {6678, Hex("ffff ffff ffff 0000")},        // three information fields in the lot list
        {6698, Hex("0100 7b14ae47e17a843f 0100")},  // sampling by step, interval 0.01, step 1
        {6732, Hex("0200 0000000000000000 0000000000005940")},
        {6814, Hex("0000 000000000000f03f 0000")},  // .txt, preview zoom 1, own title off
        {7028, Hex("1400 0e00")},                   // title sizes 20, 14
        {7048, Hex("0100 0100 0000 0400")},         // sign letters, English, approval off, 4 columns
        {7056, TextBytes("A", 10)},
        {7086, TextBytes("D", 10)},
        {7116, Hex("0100 0000 0000 0100")},         // average and deviation rows
        {7124, TextBytes("Serial VYX", 50)},
        {7224, TextBytes(data, 256)},
        {7224 + 6 * 256, TextBytes(data, 256)},
        {9784, TextBytes(data, 256)},
        {10044, TextBytes((dir.path() / "ERP").string(), 256)},
        {10300, TextBytes((dir.path() / "Company.bmp").string(), 256)},
        {10556, Hex("ffff")},
        {10558, TextBytes("Noname", 50)},
        {10608, TextBytes(data, 256)},
        {10864, Hex("e603 0000 0000 0000")},        // lot of 999 files
        {10888, Hex("0300")},
        {11370, Hex("0000 0000 0100")},             // geometry from the current row
        {11820 + 8, Hex("0100 0100 0000 0100")},    // kind 0 shows items 4, 5 (not 6), 7
        {11820 + 200 + 2 * 99, Hex("6300")},        // order of item 99
        {11820 + 400, TextBytes("", 30)},           // spec texts blank
        {11820 + 9 * 6500 + 40, Hex("0100")},       // kind 9 shows item 20
        {79100, Hex("bed0c3e0b0adb5b5 202020202020202020202020")},  // item 14, kind 1, Korean
        {99100, TextBytes("Max Strength", 20)},
        {76820 + 20 * (34 + 1000 * 1 + 100 * 6), TextBytes("Elong", 20)},  // item 34, kind 6, English
    };
    for (const auto& s : spots) EXPECT_EQ(Slice(b, s.off, s.bytes.size()), s.bytes) << "offset " << s.off;

    struct Zeros {
        std::size_t off, n;
    };
    const Zeros zeros[] = {
        {6926, 102},           // unused number and never-assigned text
        {7096, 20},            // approval titles 5 and 6 never assigned
        {7174, 50},            // no installation password
        {7224 + 7 * 256, 768},  // data folders of kinds 7..9
        {11416, 404},          // reserved tail of the record
        {11820 + 6400, 100},   // reserved tail of a spec table
        {76820 + 20 * 35, 20 * 65},  // items 35..99 of kind 0
        {76820 + 20 * 700, 20 * 300},  // kinds 7..9, Korean
        {76820 + 20 * 1700, 20 * 300},  // kinds 7..9, English
    };
    for (const auto& z : zeros) EXPECT_TRUE(AllBytes(b, z.off, z.n, 0)) << "offset " << z.off;

    for (int kind = 0; kind < 10; ++kind)
        EXPECT_EQ(Slice(b, 10 + 500 * static_cast<std::size_t>(kind), 500), kDefaultGraphSetup) << "kind " << kind;
}

TEST_F(SettingsFile, NonDefaultFileLoadsAndSavesBackByteForByte) {
    // Every byte differs from the defaults (random numbers, each a number:
    // the program writes none that is not), then texts never assigned,
    // Hangul texts and a stored password.
    Bytes image(kSettingsFileBytes);
    std::mt19937 rng(7);
    for (auto& x : image) x = static_cast<std::uint8_t>(rng());
    test::MakeNumbersFinite<SettingsRecord>(image);
    PutF64(image, 6816, 1.75);  // preview zoom inside its range
    PutBytes(image, 7124, Bytes(50, 0));  // company text never assigned
    PutBytes(image, 6826, TextBytes("인장 시험 성적서", 100));
    PutBytes(image, 7056, TextBytes("담당", 10));
    PutBytes(image, 11820 + 400, TextBytes("KS B 0802", 30));
    PutBytes(image, 76820 + 20 * (14 + 100 * 8), TextBytes("최대강도", 20));  // a kind-8 cell
    PutBytes(image, 76820 + 20 * 3, Bytes(20, 0));
    const unsigned char salt[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    PutBytes(image, 7174, TextBytes(detail::MakeStoredPassword("x", 1, salt), 50));
    ASSERT_TRUE(WriteFileAtomic(file(), image));

    EXPECT_EQ(LoadSettings(dir.path()), SettingsLoad::Loaded);
    EXPECT_EQ(tSettings().Print.OwnTitle.clean(), "인장 시험 성적서");
    EXPECT_TRUE(tSettings().CompanyText.isUnassigned());
    ASSERT_TRUE(SaveSettings(dir.path()));
    EXPECT_EQ(ReadFile(file()), image);
}

TEST_F(SettingsFile, PreviewZoomIsKeptWithinRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double stored, read;
    } cases[] = {{0, 1}, {3, 2.5}, {2.5, 2.5}, {1, 1}, {1.25, 1.25}, {nan, 1}, {-inf, 1}, {inf, 2.5}, {-2, 1}};
    for (const auto& c : cases) {
        Bytes image = defaultImage();
        PutF64(image, 6816, c.stored);
        ASSERT_TRUE(WriteFileAtomic(file(), image));
        ASSERT_EQ(LoadSettings(dir.path()), SettingsLoad::Loaded);
        EXPECT_EQ(tSettings().Print.PreviewZoom, c.read) << "stored " << c.stored;
    }
}

TEST_F(SettingsFile, CompanyTextOfZeroBytesShowsEmptyAndIsSavedUnchanged) {
    Bytes image = defaultImage();
    PutBytes(image, 7124, Bytes(50, 0));
    ASSERT_TRUE(WriteFileAtomic(file(), image));
    LoadSettings(dir.path());
    EXPECT_EQ(CompanyPanelText(), "");
    ASSERT_TRUE(SaveSettings(dir.path()));
    EXPECT_TRUE(AllBytes(ReadFile(file()), 7124, 50, 0));
}

TEST_F(SettingsFile, UnitSpellingsFollowTheLanguage) {
    const struct {
        std::int16_t language;
        const char* area;
        const char* temp;
    } cases[] = {
        {0, "cm²", "°C"},
        {1, "cm^2", "'C"},
        {2, "cm^2", "'C"},  // not a language: the English defaults stay
    };
    for (const auto& c : cases) {
        SetSettingsDefaults(dir.path());
        Bytes image = defaultImage();
        PutI16(image, 7050, c.language);
        ASSERT_TRUE(WriteFileAtomic(file(), image));
        LoadSettings(dir.path());
        SetLanguageUnitNames();
        EXPECT_EQ(aAreaUnitName()[1], c.area) << "language " << c.language;
        EXPECT_EQ(aTempUnitName()[1], c.temp) << "language " << c.language;
    }
}

TEST_F(SettingsFile, DefaultItemNameCells) {
    const struct {
        int item, kind, language;
        const char* name;  // nullptr: zero bytes
    } cases[] = {
        {14, 1, 0, "압축강도"},  {14, 1, 1, "Max Strength"}, {14, 5, 0, "접착강도"},
        {0, 0, 0, " 사각폭 "},   {24, 6, 0, "탄성율"},       {34, 6, 1, "Elong"},
        {14, 7, 0, nullptr},     {14, 8, 1, nullptr},        {0, 9, 0, nullptr},
        {35, 0, 0, nullptr},     {99, 6, 1, nullptr},
    };
    for (const auto& c : cases) {
        const auto& cell = tSettings().SpecNames.Cell(c.item, c.kind, c.language);
        if (c.name) {
            EXPECT_EQ(cell.text(), std::string(c.name) + std::string(20 - ToCp949(c.name).size(), ' '))
                << c.item << "/" << c.kind << "/" << c.language;
        } else {
            EXPECT_TRUE(cell.isUnassigned()) << c.item << "/" << c.kind << "/" << c.language;
        }
    }
    EXPECT_EQ(tSettings().SpecNames.Name(14, 1, 0), "압축강도");
    EXPECT_EQ(tSettings().SpecNames.Name(14, 10, 0), "");  // outside the table
    EXPECT_EQ(tSettings().SpecNames.Name(-1, 0, 0), "");
}

// The ten curve colours of a first start: black for slot 0 (the axes'
// texts), then nine that print apart in colour (CIE 1976 ΔE of 25 or more
// between any two) and in grey (0.299 R + 0.587 G + 0.114 B at least 17 of
// 255 apart), none lighter than 170 of 255 (a line on white paper), the same
// for every quantity of a slot.
TEST_F(SettingsFile, TheDefaultCurveColoursPrintApartInColourAndInGrey) {
    struct Lab {
        double l, a, b;
    };
    auto lab = [](std::int32_t colour) {
        auto linear = [](int c) {
            const double v = c / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        const double r = linear(colour & 0xFF), g = linear((colour >> 8) & 0xFF), b = linear((colour >> 16) & 0xFF);
        const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047, y = 0.2126 * r + 0.7152 * g + 0.0722 * b,
                     z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
        auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
        return Lab{116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
    };
    auto grey = [](std::int32_t colour) {
        return 0.299 * (colour & 0xFF) + 0.587 * ((colour >> 8) & 0xFF) + 0.114 * ((colour >> 16) & 0xFF);
    };
    EXPECT_EQ(kDefaultCurveColors[0], 0);
    for (std::size_t i = 0; i < kDefaultCurveColors.size(); ++i) {
        const std::int32_t c = kDefaultCurveColors[i];
        EXPECT_LE(grey(c), 170) << i;
        for (std::size_t q = 0; q < 4; ++q) EXPECT_EQ(tSettings().Colors.Curve[i + 10 * q], c) << i << " " << q;
        for (std::size_t j = i + 1; j < kDefaultCurveColors.size(); ++j) {
            const std::int32_t d = kDefaultCurveColors[j];
            EXPECT_GE(std::abs(grey(c) - grey(d)), 17) << i << " and " << j << " in grey";
            const Lab p = lab(c), q = lab(d);
            EXPECT_GE(std::hypot(p.l - q.l, p.a - q.a, p.b - q.b), 25) << i << " and " << j << " in colour";
        }
    }
}

// A settings file that holds curve colours keeps them, black ones
// included; only a file too short to hold them gives the defaults.
TEST_F(SettingsFile, AFileThatHoldsCurveColoursKeepsThem) {
    Bytes image = defaultImage();
    for (std::size_t i = 0; i < 40; ++i) PutI32(image, 6402 + 4 * i, i == 7 ? 0x123456 : 0);
    ASSERT_TRUE(WriteFileAtomic(file(), image));
    SetSettingsDefaults(dir.path());
    EXPECT_EQ(LoadSettings(dir.path()), SettingsLoad::Loaded);
    for (std::size_t i = 0; i < 40; ++i) EXPECT_EQ(tSettings().Colors.Curve[i], i == 7 ? 0x123456 : 0) << i;
    ASSERT_TRUE(SaveSettings(dir.path()));
    EXPECT_EQ(ReadFile(file()), image);

    image.resize(6402);
    ASSERT_TRUE(WriteFileAtomic(file(), image));
    SetSettingsDefaults(dir.path());
    EXPECT_EQ(LoadSettings(dir.path()), SettingsLoad::Short);
    for (std::size_t i = 0; i < 40; ++i) EXPECT_EQ(tSettings().Colors.Curve[i], kDefaultCurveColors[i % 10]) << i;
}

TEST_F(SettingsFile, ShortFileKeepsDefaultsBeyondItsEnd) {
    Bytes image = defaultImage();
    PutI16(image, 5108, 3);      // test kind, inside the short file
    PutI16(image, 7050, 0);      // language, beyond its end
    PutF64(image, 6010, 55.5);   // break load drop of kind 0, cut in the middle
    image.resize(6014);
    ASSERT_TRUE(WriteFileAtomic(file(), image));

    EXPECT_EQ(LoadSettings(dir.path()), SettingsLoad::Short);
    EXPECT_EQ(tSettings().TestKind, 3);
    EXPECT_EQ(tSettings().Break.LoadDrop[0], 100);  // the field the file only half reaches
    EXPECT_EQ(tSettings().Language, 1);
    EXPECT_EQ(tSettings().CompanyText.clean(), "Serial VYX");
    EXPECT_EQ(tSettings().SpecNames.Name(14, 1, 0), "압축강도");

    ASSERT_TRUE(SaveSettings(dir.path()));
    Bytes saved = ReadFile(file());
    ASSERT_EQ(saved.size(), kSettingsFileBytes);
    EXPECT_EQ(Slice(saved, 5108, 2), Hex("0300"));
    EXPECT_EQ(Slice(saved, 7050, 2), Hex("0100"));
}

TEST_F(SettingsFile, LongFileIsReadToTheTablesEndAndKeepsItsTail) {
    Bytes image = defaultImage();
    PutI16(image, 7050, 0);
    Bytes tail;
    for (int i = 0; i < 3000; ++i) tail.push_back(static_cast<std::uint8_t>(i * 7));
    image.insert(image.end(), tail.begin(), tail.end());
    ASSERT_TRUE(WriteFileAtomic(file(), image));

    EXPECT_EQ(LoadSettings(dir.path()), SettingsLoad::Loaded);
    EXPECT_EQ(tSettings().Language, 0);
    tSettings().TestKind = 4;
    ASSERT_TRUE(SaveSettings(dir.path()));
    Bytes saved = ReadFile(file());
    ASSERT_EQ(saved.size(), kSettingsFileBytes + tail.size());
    EXPECT_EQ(Slice(saved, 5108, 2), Hex("0400"));
    EXPECT_EQ(Slice(saved, kSettingsFileBytes, tail.size()), tail);
}

TEST_F(SettingsFile, ANewFileIsReadableByItsOwnerOnlyAndAnOldOneKeepsItsMode) {
    // It holds the password's stored form; an umask that lets everyone read
    // does not change that.
    const mode_t mask = ::umask(022);
    const bool saved = SaveSettings(dir.path());
    ::umask(mask);
    ASSERT_TRUE(saved);
    struct stat st {};
    ASSERT_EQ(::stat(file().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_EQ(::chmod(file().c_str(), 0640), 0);
    ASSERT_TRUE(SaveSettings(dir.path()));
    ASSERT_EQ(::stat(file().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(SettingsFile, FailedSaveReportsAndLeavesNoFile) {
    EXPECT_FALSE(SaveSettings(dir.path() / "missing"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

TEST_F(SettingsFile, CodesFromTheFileAreCheckedWhereUsed) {
    Bytes image = defaultImage();
    PutI16(image, 5108, 12);             // test kind outside 0..6
    PutI16(image, 10 + 56 + 2 * 1, 9);   // displacement decimals of kind 0 outside 0..5
    PutI16(image, 10 + 56 + 2 * 0, -1);  // load decimals negative
    PutI16(image, 10 + 56 + 2 * 2, 5);
    PutI16(image, 5018, 40);             // display force unit outside the table
    ASSERT_TRUE(WriteFileAtomic(file(), image));
    LoadSettings(dir.path());

    EXPECT_EQ(tSettings().TestKind, 12);  // kept as read
    EXPECT_EQ(CurrentTestKind(), 0);
    EXPECT_EQ(&CurrentGraph(), &tSettings().Graph[0]);
    EXPECT_EQ(GraphDecimalsFormat(CurrentGraph(), 1), "#0.00");  // the default 2 places
    EXPECT_EQ(GraphDecimalsFormat(CurrentGraph(), 0), "#0.0");
    EXPECT_EQ(GraphDecimalsFormat(CurrentGraph(), 2), "#0.00000");
    EXPECT_EQ(UnitNameAt(aLoadUnitName(), tSettings().Units.Load), "");
    EXPECT_EQ(UnitNameAt(aLoadUnitName(), 6), "klbf");
    EXPECT_EQ(UnitNameAt(aLengthUnitName(), -1), "");
    EXPECT_EQ(FormatForDecimals(7, 3), "#0.000");
    EXPECT_EQ(FormatForDecimals(-3), "#0");

    tSettings().TestKind = 6;
    EXPECT_EQ(CurrentTestKind(), 6);
}
