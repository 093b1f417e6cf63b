// A BMP file whose headers claim a picture of width × height pixels (24 bits
// each) that the file does not hold: the headers alone, or followed by a hole
// as long as the pixels would make the file (a sparse file: it takes no disk).
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace qirel::testing {

inline bool WriteClaimingBmp(const std::filesystem::path& path, std::int32_t width, std::int32_t height, bool fullLength) {
    const std::uint64_t row = (static_cast<std::uint64_t>(width) * 3 + 3) / 4 * 4;
    const std::uint64_t pixels = row * static_cast<std::uint64_t>(height);
    const std::uint64_t length = 54 + pixels;
    std::string header;
    auto put = [&](std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) header.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    header += "BM";
    put(length, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(static_cast<std::uint32_t>(width), 4);
    put(static_cast<std::uint32_t>(height), 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(pixels, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(header.data(), static_cast<std::streamsize>(header.size()));
        if (!out) return false;
    }
    std::error_code ec;
    if (fullLength) std::filesystem::resize_file(path, length, ec);
    return !ec;
}

}  // namespace qirel::testing
