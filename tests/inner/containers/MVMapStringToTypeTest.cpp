/*
 * Tests CMvMapStringToType, a hash map from strings to values, through its hash, iteration order,
 * key ownership and memory use. SetAt takes a flag that decides whether the key text is copied or
 * the caller's pointer is kept, and several tests compare pointers to tell the two apart. A
 * derived probe shows when the bucket table and the entry blocks exist: both go away with the last
 * entry, while the chosen table size stays. Bad arguments are counted by a BreakCatcher, after
 * which the map must still work.
 */
#include "inner/MVMapStringToType.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/BreakCatcher.h"

namespace {

// Reaches the map's state to see where its memory is.
template <class VALUE>
class StringMapProbe : public CMvMapStringToType<VALUE> {
 public:
  using Base = CMvMapStringToType<VALUE>;
  using Base::Base;
  bool HasTable() const { return NULL != this->m_pHashTable; }
  bool HasBlocks() const { return NULL != this->m_pBlockChain; }
  int BlockCount() const {
    int n = 0;
    for (CMvPlex* p = this->m_pBlockChain; p; p = p->pNext) n++;
    return n;
  }
  int BlockSize() const { return this->m_nBlockSize; }
};

// Widens each char to one UTF-16 unit, so it is right for ASCII text only.
std::u16string Utf16(const char* p) { return std::u16string(p, p + strlen(p)); }

// The keys in iteration order.
template <class MAP>
std::vector<std::u16string> Keys(const MAP& map) {
  std::vector<std::u16string> keys;
  MvPos pos = map.GetStartPosition();
  while (pos) {
    const WCHAR* pKey = NULL;
    int nValue = 0;
    map.GetNextAssoc(pos, pKey, nValue);
    // The text is copied into a string here, so the result does not depend on the map's keys
    // living on.
    keys.push_back(pKey);
  }
  return keys;
}

}  // namespace

TEST(MvMapStringToType, HashesTimes33WithWrapAround) {
  EXPECT_EQ(0u, CMvMapStringToType<int>::HashKey(TEXT("")));
  EXPECT_EQ(97u, CMvMapStringToType<int>::HashKey(TEXT("a")));
  // The earlier hash is multiplied before the next character is added: 97 * 33 + 98 = 3299.
  EXPECT_EQ(97u * 33 + 98, CMvMapStringToType<int>::HashKey(TEXT("ab")));
  const WCHAR* pLong = TEXT("CQimbaButtonWithAVeryLongClassName\xFFFF");
  // The 32-bit type gives the reference loop the same wrap modulo 2^32 that the map's hash must
  // show.
  uint32_t h = 0;
  for (const WCHAR* p = pLong; *p; p++) h = h * 33u + *p;
  EXPECT_EQ(h, CMvMapStringToType<int>::HashKey(pLong));
}

TEST(MvMapStringToType, IteratesInBucketOrderNewestFirstWithinABucket) {
  CMvMapStringToType<int> map;
  // With 17 buckets: "" in 0, "a" (97) in 12, "b" in 13, "c" in 14, and
  // "r" (114) shares bucket 12 with "a".
  map.SetAt(TEXT("c"), 3, TRUE);
  map.SetAt(TEXT("a"), 1, TRUE);
  map.SetAt(TEXT("b"), 2, TRUE);
  map.SetAt(TEXT("r"), 18, TRUE);
  map.SetAt(TEXT(""), 0, TRUE);
  // "r" comes before "a" because it was added later to the same bucket; otherwise the order
  // follows the bucket numbers, not the order of insertion.
  EXPECT_EQ((std::vector<std::u16string>{u"", u"r", u"a", u"b", u"c"}), Keys(map));

  int nValue = -1;
  EXPECT_TRUE(map.Lookup(TEXT("a"), nValue));
  EXPECT_EQ(1, nValue);
  EXPECT_TRUE(map.Lookup(TEXT("r"), nValue));
  EXPECT_EQ(18, nValue);
}

TEST(MvMapStringToType, ComparesKeysExactly) {
  CMvMapStringToType<int> map;
  map.SetAt(TEXT("Button"), 1, TRUE);
  int nValue = 7;
  EXPECT_FALSE(map.Lookup(TEXT("button"), nValue));
  EXPECT_FALSE(map.Lookup(TEXT("Button "), nValue));
  EXPECT_FALSE(map.Lookup(TEXT("Butto"), nValue));
  EXPECT_EQ(7, nValue);  // untouched on a miss
}

TEST(MvMapStringToType, BorrowedKeyIsTheCallersPointerAndFoundByEqualText) {
  WCHAR szKey[] = TEXT("layer");
  CMvMapStringToType<int> map;
  map.SetAt(szKey, 5, FALSE);

  // A separate buffer with the same text: the lookup can succeed only by comparing characters, not
  // pointers.
  std::u16string other = Utf16("layer");
  int nValue = 0;
  EXPECT_TRUE(map.Lookup(other.c_str(), nValue));
  EXPECT_EQ(5, nValue);

  MvPos pos = map.GetStartPosition();
  const WCHAR* pStored = NULL;
  map.GetNextAssoc(pos, pStored, nValue);
  // Equal pointers prove that no copy was made, so szKey has to outlive its entry.
  EXPECT_EQ(szKey, pStored);
  EXPECT_EQ(nullptr, pos);
}

TEST(MvMapStringToType, CopiedKeyOutlivesTheCallersText) {
  CMvMapStringToType<int> map;
  {
    std::u16string key = Utf16("style.normal");
    map.SetAt(key.c_str(), 9, TRUE);
    // Overwriting the text before it is destroyed makes a map that had kept the pointer miss the
    // lookup below.
    key.assign(u"xxxxx.xxxxxx");
  }
  int nValue = 0;
  EXPECT_TRUE(map.Lookup(TEXT("style.normal"), nValue));
  EXPECT_EQ(9, nValue);
}

TEST(MvMapStringToType, SetAtOfAPresentKeyReplacesOnlyTheValue) {
  WCHAR szFirst[] = TEXT("k");
  CMvMapStringToType<int> map;
  map.SetAt(szFirst, 1, FALSE);
  map.SetAt(TEXT("k"), 2, TRUE);  // the borrowed key and its flag stay
  EXPECT_EQ(1, map.GetCount());

  MvPos pos = map.GetStartPosition();
  const WCHAR* pStored = NULL;
  int nValue = 0;
  map.GetNextAssoc(pos, pStored, nValue);
  EXPECT_EQ(szFirst, pStored);
  EXPECT_EQ(2, nValue);
}

TEST(MvMapStringToType, EmptyAndSingleEntryIteration) {
  CMvMapStringToType<int> map;
  EXPECT_EQ(nullptr, map.GetStartPosition());
  map.SetAt(TEXT("only"), 4, TRUE);
  MvPos pos = map.GetStartPosition();
  // The start position is a marker, not an entry. GetNextAssoc turns it into the first entry,
  // returns that one and sets pos to the next, or to null at the end, which is what stops the loop
  // in Keys.
  EXPECT_EQ(MV_BEFORE_START_POSITION, pos);
  const WCHAR* pKey = NULL;
  int nValue = 0;
  map.GetNextAssoc(pos, pKey, nValue);
  EXPECT_EQ(std::u16string(u"only"), pKey);
  EXPECT_EQ(4, nValue);
  EXPECT_EQ(nullptr, pos);
}

TEST(MvMapStringToType, RemovingTheLastEntryReleasesAllMemoryAndTheMapStaysUsable) {
  StringMapProbe<int> map;
  // FALSE records the size of 47 without allocating; the table comes with the first SetAt.
  map.InitHashTable(47, FALSE);
  EXPECT_FALSE(map.RemoveKey(TEXT("a")));  // no table yet
  map.SetAt(TEXT("a"), 1, TRUE);
  map.SetAt(TEXT("b"), 2, FALSE);
  EXPECT_TRUE(map.HasTable());
  EXPECT_TRUE(map.HasBlocks());

  EXPECT_TRUE(map.RemoveKey(TEXT("a")));
  EXPECT_FALSE(map.RemoveKey(TEXT("a")));
  EXPECT_TRUE(map.HasTable());
  EXPECT_TRUE(map.RemoveKey(TEXT("b")));
  EXPECT_EQ(0, map.GetCount());
  EXPECT_FALSE(map.HasTable());
  EXPECT_FALSE(map.HasBlocks());
  // The size outlives the table, so the next insertion can build a table again without another
  // InitHashTable.
  EXPECT_EQ(47u, map.GetHashTableSize());
  EXPECT_EQ(nullptr, map.GetStartPosition());

  map.SetAt(TEXT("c"), 3, TRUE);
  EXPECT_TRUE(map.HasTable());
  int nValue = 0;
  EXPECT_TRUE(map.Lookup(TEXT("c"), nValue));
  EXPECT_EQ(3, nValue);
}

TEST(MvMapStringToType, GrowsByWholeBlocksAndRecyclesRemovedEntries) {
  // Blocks hold three entries, so seven keys need three blocks and leave two of the nine entries
  // spare.
  StringMapProbe<int> map(3);
  const char* keys[] = {"k0", "k1", "k2", "k3", "k4", "k5", "k6"};
  // The string from Utf16 dies at the end of the statement, so the key has to be copied (TRUE).
  for (int i = 0; i < 7; i++) map.SetAt(Utf16(keys[i]).c_str(), i, TRUE);
  EXPECT_EQ(7, map.GetCount());
  EXPECT_EQ(3, map.BlockCount());

  EXPECT_TRUE(map.RemoveKey(TEXT("k3")));
  map.SetAt(TEXT("k7"), 7, TRUE);
  map.SetAt(TEXT("k8"), 8, TRUE);
  map.SetAt(TEXT("k9"), 9, TRUE);
  EXPECT_EQ(3, map.BlockCount());  // the recycled entry and the two spare ones
  // Six entries remained after the removal and three were added, which fills all nine; the tenth
  // needs a fourth block.
  map.SetAt(TEXT("k10"), 10, TRUE);
  EXPECT_EQ(4, map.BlockCount());
  EXPECT_EQ(10, map.GetCount());

  map.RemoveAll();
  EXPECT_EQ(0, map.GetCount());
  EXPECT_FALSE(map.HasBlocks());
  EXPECT_FALSE(map.HasTable());
}

TEST(MvMapStringToType, ATableBeyond32BitsOfBytesMakesInsertionsFail) {
  StringMapProbe<int> map;
  // With 8-byte pointers, 0x20000000 buckets take 2^32 bytes, one more than a 32-bit byte count
  // can express, so no table is made.
  map.InitHashTable(0x20000000u, TRUE);
  EXPECT_FALSE(map.HasTable());
  EXPECT_FALSE(map.SetAt(TEXT("a"), 1, TRUE));
  EXPECT_EQ(0, map.GetCount());
  // The failed insertion must leave no entry block behind, or the map would hold memory while
  // empty.
  EXPECT_FALSE(map.HasBlocks());
  int nValue = 0;
  EXPECT_FALSE(map.Lookup(TEXT("a"), nValue));
}

TEST(MvMapStringToType, PreconditionsAreAssertedAndSurvived) {
  qtest::BreakCatcher breaks;

  StringMapProbe<int> zeroBlocks(0);
  EXPECT_EQ(1, breaks.Count());
  // A block size of 0 could never supply an entry, so it is replaced by 10 after the break.
  EXPECT_EQ(10, zeroBlocks.BlockSize());

  StringMapProbe<int> map;
  breaks.Reset();
  EXPECT_FALSE(map.SetAt(NULL, 1, TRUE));
  EXPECT_EQ(1, breaks.Count());
  EXPECT_EQ(0, map.GetCount());

  breaks.Reset();
  map.InitHashTable(0, FALSE);
  EXPECT_EQ(1, breaks.Count());
  // A table size of 0 is refused, since the bucket is found by a remainder; the default of 17
  // stays.
  EXPECT_EQ(17u, map.GetHashTableSize());

  // A filled map keeps its table and entries.
  map.SetAt(TEXT("a"), 1, TRUE);
  breaks.Reset();
  // Changing the size now would leave "a" in a bucket computed for 17, so the call breaks and does
  // nothing.
  map.InitHashTable(101, TRUE);
  EXPECT_EQ(1, breaks.Count());
  EXPECT_EQ(17u, map.GetHashTableSize());
  int nValue = 0;
  EXPECT_TRUE(map.Lookup(TEXT("a"), nValue));

  // A null key is a programming error in every operation that takes one.
  breaks.Reset();
  nValue = 7;
  EXPECT_FALSE(map.Lookup(NULL, nValue));
  EXPECT_EQ(7, nValue);
  EXPECT_FALSE(map.RemoveKey(NULL));
  EXPECT_EQ(2, breaks.Count());
  EXPECT_EQ(1, map.GetCount());

  breaks.Reset();
  // Null is the end-of-iteration value, so passing it in is an error and the output key must stay
  // as it was.
  MvPos pos = NULL;
  const WCHAR* pKey = TEXT("untouched");
  map.GetNextAssoc(pos, pKey, nValue);
  EXPECT_EQ(1, breaks.Count());
  EXPECT_EQ(std::u16string(u"untouched"), pKey);
}
