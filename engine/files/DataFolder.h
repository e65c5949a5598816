#pragma once
#include <string>

namespace eng {

// The application's persistent data folder, without a trailing slash: the folder given with
// SetDataFolderOverride (the command line's --data-dir), else SDL's preference path for
// ("Shatterhouse", "Shatterhouse"), else "." when SDL has none. The folder is created if missing.
std::string DataFolder();

// Makes DataFolder() return `folder` from now on (an empty string restores the default).
void SetDataFolderOverride(std::string folder);

}  // namespace eng
