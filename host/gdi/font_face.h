// FreeType faces of the text renderer: one library, each font file opened
// once, with a size object per pixel size so that switching sizes does not
// re-run the hinting set-up. Everything here runs under text_mutex().
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace qhost {

// Guards FreeType, fontconfig, the font chains and the glyph cache.
std::mutex& text_mutex();

struct face_entry {
  uint32_t id = 0;  // distinct per face, part of the glyph cache key
  FT_Face face = nullptr;
  bool scalable = false;
  struct sized {
    int32_t x26, y26;
    FT_Size size;
  };
  std::vector<sized> sizes;
};

// The face at index nIndex of the file, opened on first use; null when
// FreeType cannot open it.
face_entry* open_face(const std::string& strPath, int nIndex);

// Makes (x26, y26), in 26.6 pixels, the face's active size. False when the
// face has no such size.
bool activate_size(face_entry& rEntry, int32_t x26, int32_t y26);

}  // namespace qhost
