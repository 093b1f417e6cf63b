#include "core/settings.h"

#include <cmath>
#include <system_error>

#include "core/field_io.h"
#include "core/file_work.h"
#include "core/fileio.h"
#include "core/password.h"

namespace qirel {
namespace {

namespace fs = std::filesystem;

}  // namespace

Bytes EncodeSettings(const SettingsRecord& s) {
    ByteWriter w(kSettingsFileBytes);
    WriteFields(w, s);
    return w.take();
}

bool DecodeSettings(std::span<const std::uint8_t> data, SettingsRecord& s) {
    if (data.size() > kSettingsFileBytes) data = data.first(kSettingsFileBytes);
    ByteReader r(data);
    return ReadFields(r, s);
}

SettingsLoad LoadSettings(const std::filesystem::path& folder) {
    const fs::path path = folder / kSettingsFileName;
    SettingsLoad result = SettingsLoad::NoFile;
    std::error_code ec;
    if (fs::exists(path, ec)) {
        if (auto data = ReadWholeFile(path))
            result = DecodeSettings(*data, tSettings()) ? SettingsLoad::Loaded : SettingsLoad::Short;
        else
            result = SettingsLoad::ReadError;
    }

    double& zoom = tSettings().Print.PreviewZoom;
    if (!(zoom >= 1)) zoom = 1;  // also a value that is not a number
    else if (zoom > 2.5) zoom = 2.5;

    ConvertPlainCalibrationPassword();
    return result;
}

namespace {

bool WriteSettingsImage(const fs::path& path, Bytes image) {
    // Keep what a longer file holds beyond the record and its tables.
    if (auto old = ReadWholeFile(path); old && old->size() > image.size())
        image.insert(image.end(), old->begin() + static_cast<std::ptrdiff_t>(image.size()), old->end());
    // It holds the calibration password's stored form: a new file is its
    // owner's alone, so that nobody else can try passwords against it.
    return WriteFileAtomic(path, image, NewFileAccess::OwnerOnly);
}

}  // namespace

bool SaveSettings(const std::filesystem::path& folder) {
    const fs::path path = folder / kSettingsFileName;
    // While the crosshead may move the file-work thread writes it.
    return WriteRecordFile(path, [path, image = EncodeSettings(tSettings())] { return WriteSettingsImage(path, image); });
}

}  // namespace qirel
