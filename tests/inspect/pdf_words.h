// Reading a PDF back for the report tests: its text (pdftotext -layout),
// its page count (pdfinfo) and each page's words with their boxes
// (pdftotext -bbox); pages as PNG for looking at with QIREL_SCREENSHOT_DIR.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>

#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "tool.h"

namespace qirel::testing {

struct Pdf {
    bool ok = false;
    std::string text;
    int pages = 0;
};

inline Pdf ReadPdf(const std::filesystem::path& pdf) {
    Pdf r;
    QProcess text;
    text.start("pdftotext", {"-layout", Arg(pdf), "-"});
    if (!text.waitForFinished(60000) || text.exitCode() != 0) return r;
    r.text = text.readAllStandardOutput().toStdString();
    QProcess info;
    info.start("pdfinfo", {Arg(pdf)});
    if (!info.waitForFinished(60000) || info.exitCode() != 0) return r;
    const std::string out = info.readAllStandardOutput().toStdString();
    const auto at = out.find("Pages:");
    if (at != std::string::npos) r.pages = std::stoi(out.substr(at + 6));
    r.ok = true;
    return r;
}

// A word of a PDF page as pdftotext -bbox finds it, in points from the
// page's top-left corner.
struct PdfWord {
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// A word's text with the ligatures the PDF's fonts join letters into
// ("ﬁ", "ﬂ", …) taken apart into their letters again.
inline std::string WithoutLigatures(std::string text) {
    static const std::pair<const char*, const char*> kLigatures[] = {
        {"\xEF\xAC\x80", "ff"}, {"\xEF\xAC\x81", "fi"}, {"\xEF\xAC\x82", "fl"},
        {"\xEF\xAC\x83", "ffi"}, {"\xEF\xAC\x84", "ffl"}};
    for (const auto& [joined, letters] : kLigatures)
        for (std::size_t at; (at = text.find(joined)) != std::string::npos;) text.replace(at, 3, letters);
    return text;
}

inline double BboxField(const std::string& tag, const std::string& name) {
    const auto at = tag.find(name + "=\"");
    return at == std::string::npos ? 0 : std::stod(tag.substr(at + name.size() + 2));
}

// A page of a PDF: its size in points and its words.
struct PdfPage {
    double width = 0, height = 0;
    std::vector<PdfWord> words;
};

// Every page with its words; none when pdftotext could not read the file.
inline std::vector<PdfPage> ReadPdfPages(const std::filesystem::path& pdf) {
    std::vector<PdfPage> pages;
    QProcess text;
    text.start("pdftotext", {"-bbox", Arg(pdf), "-"});
    if (!text.waitForFinished(60000) || text.exitCode() != 0) return pages;
    const std::string out = text.readAllStandardOutput().toStdString();
    std::size_t at = 0;
    while ((at = out.find('<', at)) != std::string::npos) {
        const std::size_t end = out.find('>', at);
        if (end == std::string::npos) break;
        const std::string tag = out.substr(at, end - at + 1);
        if (tag.rfind("<page ", 0) == 0) {
            pages.push_back({BboxField(tag, "width"), BboxField(tag, "height"), {}});
        } else if (tag.rfind("<word ", 0) == 0 && !pages.empty()) {
            const std::size_t close = out.find("</word>", end);
            if (close == std::string::npos) break;
            pages.back().words.push_back({WithoutLigatures(out.substr(end + 1, close - end - 1)), BboxField(tag, "xMin"),
                                          BboxField(tag, "yMin"), BboxField(tag, "xMax"), BboxField(tag, "yMax")});
        }
        at = end + 1;
    }
    return pages;
}

// The words of every page; none when pdftotext could not read the file.
inline std::vector<std::vector<PdfWord>> ReadPdfWords(const std::filesystem::path& pdf) {
    std::vector<std::vector<PdfWord>> words;
    for (PdfPage& page : ReadPdfPages(pdf)) words.push_back(std::move(page.words));
    return words;
}

// A tick text: digits with at most a sign and a decimal point, or several
// of them run together.
inline bool LooksLikeTickText(const std::string& word) {
    return !word.empty() && word.find_first_not_of("0123456789.-") == std::string::npos;
}
inline bool IsOneNumber(const std::string& word) { return std::regex_match(word, std::regex("-?[0-9]+(\\.[0-9]+)?")); }

// With QIREL_SCREENSHOT_DIR set, the PDF and its pages as PNG (pdftoppm, 100
// dots per inch) for looking at.
inline void KeepForLooking(const std::filesystem::path& pdf, const std::string& name) {
    const QString dir = qEnvironmentVariable("QIREL_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    const std::filesystem::path kept = std::filesystem::path(dir.toStdString()) / (name + ".pdf");
    std::error_code ec;
    fs::copy_file(pdf, kept, fs::copy_options::overwrite_existing, ec);
    QProcess png;
    png.start("pdftoppm", {"-png", "-r", "100", Arg(kept), Arg(std::filesystem::path(dir.toStdString()) / name)});
    EXPECT_TRUE(png.waitForFinished(60000) && png.exitCode() == 0) << name;
}

}  // namespace qirel::testing
