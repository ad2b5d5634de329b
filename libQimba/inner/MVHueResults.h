// Tables of the hue shift's result for every 565 pixel value, kept for the
// last offsets used.
#pragma once

#include <windows.h>

#include <mutex>

namespace qimba {

// The shifted value of every 565 pixel value at an offset, kept for the last
// offsets used: a skin shifts many bitmaps by the same offset, and a lookup
// is cheaper than computing a pixel. Holds at most kSlots tables of 128 KB;
// callable from several threads (a table in use stays until released).
class CMvHue565Results {
 public:
  // Fills the 65536 entries: entry v is v shifted by nOffsetHue.
  typedef void (*PFN_BUILD)(WORD* pTable, int nOffsetHue);
  static const int kSlots = 2;
  // What Apply does when no table of the offset is held: nothing, build one
  // when the same offset was the last one asked for without a table (a
  // single call computes its pixels, the next one builds), or build one.
  enum Build { kHeldOnly, kOnRepeat, kAtOnce };

  explicit constexpr CMvHue565Results(PFN_BUILD pfnBuild)
      : m_pfnBuild(pfnBuild), m_slots(), m_nUses(0), m_nLastMissed(kNoOffset) {}
  ~CMvHue565Results();
  CMvHue565Results(const CMvHue565Results&) = delete;
  CMvHue565Results& operator=(const CMvHue565Results&) = delete;

  // Shifts nCount pixels through the table of nOffsetHue. FALSE (nothing
  // changed) when no table is held and none is built, or memory runs out.
  BOOL Apply(WORD* pPixels, int nCount, int nOffsetHue, Build eBuild);

 private:
  static const int kNoOffset = 1000;  // outside -180..180
  struct Table;
  struct Slot {
    Table* pTable;
    unsigned nLastUse;
  };
  Table* Acquire(int nOffsetHue, Build eBuild);
  static void Release(Table* pTable);

  const PFN_BUILD m_pfnBuild;
  std::mutex m_lock;
  Slot m_slots[kSlots];
  unsigned m_nUses;
  int m_nLastMissed;
};

}  // namespace qimba
