#include "font_face.h"

#include FT_SIZES_H

#include <map>
#include <memory>
#include <utility>

namespace qhost {
namespace {

constexpr size_t kMaxSizesPerFace = 16;

struct face_registry {
  FT_Library library = nullptr;
  bool bTried = false;
  std::map<std::pair<std::string, int>, std::unique_ptr<face_entry>> faces;
  uint32_t nNextId = 1;
};

// Lives until exit: faces are shared by every font and glyph of the process.
face_registry& registry() {
  static face_registry* s_pRegistry = new face_registry;
  return *s_pRegistry;
}

}  // namespace

std::mutex& text_mutex() {
  static std::mutex* s_pMutex = new std::mutex;
  return *s_pMutex;
}

face_entry* open_face(const std::string& strPath, int nIndex) {
  face_registry& r = registry();
  if (!r.bTried) {
    r.bTried = true;
    if (FT_Init_FreeType(&r.library) != 0) r.library = nullptr;
  }
  if (r.library == nullptr) return nullptr;
  auto key = std::make_pair(strPath, nIndex);
  auto it = r.faces.find(key);
  if (it != r.faces.end()) return it->second.get();
  // A file that fails to open is remembered as null, not retried on every glyph.
  std::unique_ptr<face_entry> pEntry;
  FT_Face face = nullptr;
  if (FT_New_Face(r.library, strPath.c_str(), nIndex, &face) == 0) {
    pEntry = std::make_unique<face_entry>();
    pEntry->id = r.nNextId++;
    pEntry->face = face;
    pEntry->scalable = FT_IS_SCALABLE(face);
  }
  face_entry* p = pEntry.get();
  r.faces.emplace(std::move(key), std::move(pEntry));
  return p;
}

bool activate_size(face_entry& rEntry, int32_t x26, int32_t y26) {
  for (const face_entry::sized& s : rEntry.sizes)
    if (s.x26 == x26 && s.y26 == y26) return FT_Activate_Size(s.size) == 0;
  // A bounded set of sizes per face: the oldest goes first.
  if (rEntry.sizes.size() >= kMaxSizesPerFace) {
    FT_Done_Size(rEntry.sizes.front().size);
    rEntry.sizes.erase(rEntry.sizes.begin());
  }
  FT_Size size = nullptr;
  if (FT_New_Size(rEntry.face, &size) != 0) return false;
  if (FT_Activate_Size(size) != 0) {
    FT_Done_Size(size);
    return false;
  }
  FT_Error err;
  if (rEntry.scalable) {
    err = FT_Set_Char_Size(rEntry.face, x26, y26, 72, 72);
  } else {
    // A bitmap-only face: the strike nearest the asked height.
    int nBest = 0;
    for (int i = 1; i < rEntry.face->num_fixed_sizes; ++i) {
      const long d = rEntry.face->available_sizes[i].y_ppem - (long)y26;
      const long dBest = rEntry.face->available_sizes[nBest].y_ppem - (long)y26;
      if ((d < 0 ? -d : d) < (dBest < 0 ? -dBest : dBest)) nBest = i;
    }
    err = rEntry.face->num_fixed_sizes > 0 ? FT_Select_Size(rEntry.face, nBest) : 1;
  }
  if (err != 0) {
    FT_Done_Size(size);
    return false;
  }
  rEntry.sizes.push_back({x26, y26, size});
  return true;
}

}  // namespace qhost
