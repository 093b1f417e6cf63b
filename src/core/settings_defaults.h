// The settings of a new installation.
#pragma once

#include <filesystem>

namespace qirel {

// Gives `tSettings()` every default (the folder defaults are `folder` with
// their suffix; the password default is the installation's initial password
// in its stored form, or empty without one) and fills the unit-name tables
// (English area and temperature spellings).
void SetSettingsDefaults(const std::filesystem::path& folder);

}  // namespace qirel
