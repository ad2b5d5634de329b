/*
 * Tests CMvMap, a hash map whose keys are integers or handles, through its hash, iteration order,
 * indexing and memory use. The bucket is the key shifted right by four, modulo the table size, so
 * the tests choose keys by the bucket they should land in. A derived probe shows when the table
 * and the entry blocks are allocated and released. Misuse is counted by a BreakCatcher, and the
 * map is then checked for unchanged contents or used again.
 */
#include "inner/MVMap.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/BreakCatcher.h"

namespace {

// Shows which parts of the map's memory exist, as the public calls report only counts and sizes.
template <class KEY, class VALUE>
class MapProbe : public CMvMap<KEY, VALUE> {
 public:
  using Base = CMvMap<KEY, VALUE>;
  using Base::Base;
  bool HasTable() const { return NULL != this->m_pHashTable; }
  bool HasBlocks() const { return NULL != this->m_pBlockChain; }
  int BlockCount() const {
    int n = 0;
    for (CMvPlex* p = this->m_pBlockChain; p; p = p->pNext) n++;
    return n;
  }
};

// Collects the entries in iteration order, so one comparison checks both the contents and the
// order.
std::vector<std::pair<UINT, int>> Entries(const CMvMap<UINT, int>& map) {
  std::vector<std::pair<UINT, int>> entries;
  MvPos pos = map.GetStartPosition();
  while (pos) {
    UINT nKey = 0;
    int nValue = 0;
    map.GetNextAssoc(pos, nKey, nValue);
    entries.push_back({nKey, nValue});
  }
  return entries;
}

}  // namespace

TEST(MvMap, HashIsTheKeyShiftedRightByFour) {
  EXPECT_EQ(0u, (CMvMap<UINT, int>::HashKey(0x0F)));
  EXPECT_EQ(1u, (CMvMap<UINT, int>::HashKey(0x1F)));
  EXPECT_EQ(0x0FFFFFFFu, (CMvMap<UINT, int>::HashKey(0xFFFFFFFFu)));
  // The shift works on the unsigned value: a signed shift of -1 would stay -1 instead of giving
  // 0x0FFFFFFF.
  EXPECT_EQ(0x0FFFFFFFu, (CMvMap<int, int>::HashKey(-1)));
  EXPECT_EQ(0x100u, (CMvMap<HWND, int>::HashKey((HWND)(UINT_PTR)0x1000)));
}

TEST(MvMap, KeysDifferingInTheLowFourBitsShareABucketAndStayApart) {
  CMvMap<UINT, int> map;
  map.SetAt(0x10, 1);
  // 0x10 >> 4 and 0x1F >> 4 are both 1, so only the comparison of whole keys separates the two
  // entries.
  map.SetAt(0x1F, 2);
  int nValue = 0;
  EXPECT_TRUE(map.Lookup(0x10, nValue));
  EXPECT_EQ(1, nValue);
  EXPECT_TRUE(map.Lookup(0x1F, nValue));
  EXPECT_EQ(2, nValue);
  EXPECT_FALSE(map.Lookup(0x11, nValue));
  // A miss leaves the output alone, so the 2 from the previous lookup is still there.
  EXPECT_EQ(2, nValue);
  // Same bucket, newest first.
  EXPECT_EQ((std::vector<std::pair<UINT, int>>{{0x1F, 2}, {0x10, 1}}), Entries(map));
}

TEST(MvMap, IteratesBucketZeroToLast) {
  CMvMap<UINT, int> map;
  map.SetAt(16 * 16, 16);  // bucket 16, the last of 17
  map.SetAt(1 << 4, 1);    // bucket 1
  map.SetAt(0, 0);         // bucket 0
  // 17 % 17 = 0, so this entry joins key 0 and, being newer, comes first.
  map.SetAt(17 << 4, 17);  // bucket 0 again, newer
  EXPECT_EQ((std::vector<std::pair<UINT, int>>{{17 << 4, 17}, {0, 0}, {1 << 4, 1}, {16 * 16, 16}}),
            Entries(map));
}

TEST(MvMap, IndexingInsertsZeroEvenIntoARecycledEntry) {
  CMvMap<int, int> map;
  map[1] = 99;
  // The second entry keeps the map from becoming empty at the removal, which would release the
  // blocks along with the recycled entry.
  map[2] = 5;
  EXPECT_TRUE(map.RemoveKey(1));  // its entry goes back to the free list
  int& rValue = map[3];
  // The recycled entry last held 99; indexing must clear it, as the caller may read the reference
  // before writing to it.
  EXPECT_EQ(0, rValue);
  rValue = 7;
  int nValue = 0;
  EXPECT_TRUE(map.Lookup(3, nValue));
  EXPECT_EQ(7, nValue);
  EXPECT_EQ(2, map.GetCount());
  map[3] = 8;  // present: no new entry
  EXPECT_EQ(2, map.GetCount());
  EXPECT_FALSE(map.Lookup(1, nValue));
}

TEST(MvMap, PointerKeys) {
  CMvMap<HWND, void*> map;
  // The addresses of two locals serve as distinct handle values.
  int a = 0, b = 0;
  HWND hA = (HWND)&a;
  HWND hB = (HWND)&b;
  map.SetAt(hA, &a);
  map.SetAt(hB, &b);
  void* p = NULL;
  EXPECT_TRUE(map.Lookup(hB, p));
  EXPECT_EQ(&b, p);
  EXPECT_TRUE(map.RemoveKey(hA));
  EXPECT_FALSE(map.Lookup(hA, p));
  EXPECT_EQ(1, map.GetCount());
}

TEST(MvMap, RemovingTheLastEntryReleasesAllMemoryAndTheMapStaysUsable) {
  MapProbe<UINT, int> map;
  // TRUE allocates the table at once, while entry blocks wait for the first insertion.
  map.InitHashTable(401, TRUE);
  EXPECT_TRUE(map.HasTable());
  EXPECT_FALSE(map.HasBlocks());
  map.SetAt(5, 1);
  EXPECT_TRUE(map.HasBlocks());
  EXPECT_FALSE(map.RemoveKey(6));
  EXPECT_TRUE(map.RemoveKey(5));
  EXPECT_FALSE(map.HasTable());
  EXPECT_FALSE(map.HasBlocks());
  EXPECT_EQ(401u, map.GetHashTableSize());
  // The table is gone by now, so the removal must cope with having no buckets to search.
  EXPECT_FALSE(map.RemoveKey(5));

  map[7] = 3;
  EXPECT_TRUE(map.HasTable());
  EXPECT_EQ(1, map.GetCount());
}

TEST(MvMap, GrowsByWholeBlocksOfTheOwnersSize) {
  MapProbe<UINT, int> map(2);
  // Shifting by four gives each key its own bucket. Five entries in blocks of two need three
  // blocks.
  for (UINT i = 0; i < 5; i++) map[i << 4] = (int)i;
  EXPECT_EQ(3, map.BlockCount());
  for (UINT i = 0; i < 5; i++) {
    int nValue = -1;
    EXPECT_TRUE(map.Lookup(i << 4, nValue));
    EXPECT_EQ((int)i, nValue);
  }
  map.RemoveAll();
  EXPECT_EQ(0, map.GetCount());
  EXPECT_FALSE(map.HasBlocks());
  EXPECT_EQ(17u, map.GetHashTableSize());
}

TEST(MvMap, PreconditionsAreAssertedAndSurvived) {
  qtest::BreakCatcher breaks;
  MapProbe<UINT, int> map;
  map.SetAt(1, 1);
  map.InitHashTable(31, TRUE);
  EXPECT_EQ(1, breaks.Count());
  EXPECT_EQ(17u, map.GetHashTableSize());
  int nValue = 0;
  EXPECT_TRUE(map.Lookup(1, nValue));

  // The map has to be emptied first, or InitHashTable would break because of the entry and not
  // because of the zero size.
  map.RemoveAll();
  breaks.Reset();
  map.InitHashTable(0, TRUE);
  EXPECT_EQ(1, breaks.Count());
  EXPECT_EQ(17u, map.GetHashTableSize());
  map[2] = 2;  // a usable table, no division by zero

  breaks.Reset();
  MvPos pos = NULL;
  UINT nKey = 77;
  map.GetNextAssoc(pos, nKey, nValue);
  EXPECT_EQ(1, breaks.Count());
  // The key keeps its 77, showing that nothing is written for a null position.
  EXPECT_EQ(77u, nKey);
}
