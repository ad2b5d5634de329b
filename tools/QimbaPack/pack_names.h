// Item names: how a file below the packed directory is named in a pack, and
// which names from a pack are safe to write below an output directory.
#pragma once

#include <string>

namespace qpack {

// The item name of a relative path with '/' separators: UTF-16, lower-cased
// the way the framework lower-cases the paths it looks up, '\' separators.
bool item_name_of(const std::string& relative_path, std::u16string& name, std::string& error);

// A name from a pack as a relative path with '/' separators; false for names
// that could leave the output directory (absolute, drive, "..") or are malformed.
bool output_path_of(const std::u16string& name, std::string& relative_path);

std::string to_utf8(const std::u16string& text);

// The name as UTF-8 for a terminal or a log: control characters (C0, DEL, C1)
// appear as \xHH so that a name cannot move the cursor or rewrite the screen.
std::string printable_name(const std::u16string& name);

}  // namespace qpack
