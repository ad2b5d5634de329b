// The parts of a style: background colour, filters, text placement,
// background items and their list.
#include "QimbaAlphaFilterCtrl.h"
#include "QimbaBgColorCtrl.h"
#include "QimbaBgItem.h"
#include "QimbaBgItemCtrl.h"
#include "QimbaDrawTextCtrl.h"
#include "QimbaGenericBitmap.h"
#include "QimbaLoadKind.h"
#include "QimbaMixColorFilterCtrl.h"
#include "StyleFixture.h"

#include <functional>
#include "inner/MVGeometry.h"
#include "support/BreakCatcher.h"

using namespace styletest;

namespace {

// Tests the style parts one at a time, without a style around them, on the small skin the fixture
// writes. Results are read back through getters, the captured log and the count of cached bitmaps.
// The fixture expects empty caches after each test, so the objects local to a test must have given
// back what they loaded by the time its body ends. The last test collects the calls that count as
// programming errors.
CQimbaBgItem NamedItem(const char16_t* pName) {
  CQimbaBgItem item;
  item.SetName(pName);
  return item;
}

std::vector<std::u16string> Names(const CQimbaBgItemCtrl& items) {
  std::vector<std::u16string> names;
  for (CQimbaBgItem* p = items.GetHead(); p != nullptr; p = items.GetNext(p)) names.push_back(p->GetName());
  return names;
}

// Walks the backward links on their own, so an insertion that joined only one direction shows up
// in one of the two lists.
std::vector<std::u16string> NamesBackwards(const CQimbaBgItemCtrl& items) {
  std::vector<std::u16string> names;
  for (CQimbaBgItem* p = items.GetTail(); p != nullptr; p = items.GetPre(p)) names.push_back(p->GetName());
  return names;
}

}  // namespace

TEST_F(StyleTest, TransparentOnANewHolderGivesAColourThatIsNotTransparent) {
  CQimbaBgColorCtrl holder;
  // Even FALSE makes the holder count as having a colour, so the black read below is a real value
  // and logs nothing.
  holder.SetTransparent(FALSE);
  EXPECT_TRUE(holder.IsHasBgColor());
  EXPECT_FALSE(holder.IsTransparent());
  EXPECT_EQ(RGB(0, 0, 0), holder.GetColor());
  EXPECT_TRUE(m_log.NewMessages().empty());
}

TEST_F(StyleTest, BackgroundColourSettersAndTheirMisuseMessages) {
  CQimbaBgColorCtrl holder;
  // With no colour set, the call still returns black but logs that the answer is useless.
  EXPECT_EQ(RGB(0, 0, 0), holder.GetColor());
  EXPECT_EQ((std::vector<std::string>{"CQimbaBgColorCtrl::GetColor is useless when IsHasBgColor return FALSE"}),
            m_log.NewMessages());
  holder.SetColor(u"text");
  EXPECT_TRUE(holder.IsHasBgColor());
  // The skin has text=112233, read as red, green, blue.
  EXPECT_EQ(RGB(0x11, 0x22, 0x33), holder.GetColor());
  // Transparent keeps the colour, and asking it is logged.
  holder.SetTransparent(TRUE);
  EXPECT_EQ(RGB(0x11, 0x22, 0x33), holder.GetColor());
  EXPECT_EQ((std::vector<std::string>{"CQimbaBgColorCtrl::GetColor is useless when IsTransparent return TRUE"}),
            m_log.NewMessages());
  // Both messages in one call.
  holder.SetHasBgColor(FALSE);
  // Dropping the colour left the transparent state on, so both conditions hold at once.
  holder.GetColor();
  EXPECT_EQ((std::vector<std::string>{"CQimbaBgColorCtrl::GetColor is useless when IsHasBgColor return FALSE",
                                      "CQimbaBgColorCtrl::GetColor is useless when IsTransparent return TRUE"}),
            m_log.NewMessages());
  // A value clears the transparent state.
  holder.SetColor(RGB(4, 5, 6));
  EXPECT_TRUE(holder.IsHasBgColor());
  EXPECT_FALSE(holder.IsTransparent());
  // Taken before the next change, so it must still answer 4, 5, 6 afterwards.
  CQimbaBgColorCtrl copy(holder);
  holder.SetColor(RGB(7, 7, 7));
  EXPECT_EQ(RGB(4, 5, 6), copy.GetColor());
  EXPECT_TRUE(m_log.NewMessages().empty());
}

TEST_F(StyleTest, AlphaFilterOffKeepsTheCallersVariable) {
  CQimbaAlphaFilterCtrl filter;
  // 77 is a value the filter is never given, so finding it again proves that GetFilter wrote
  // nothing while off.
  int nOpacity = 77;
  EXPECT_FALSE(filter.GetFilter(&nOpacity));
  filter.SetFilter(FALSE, 200);
  EXPECT_FALSE(filter.GetFilter(&nOpacity));
  EXPECT_EQ(77, nOpacity);
  // Zero is a valid opacity for a filter that is on. Callers must go by the return value, not by
  // the number.
  filter.SetFilter(TRUE, 0);
  EXPECT_TRUE(filter.IsEnabled());
  EXPECT_TRUE(filter.GetFilter(&nOpacity));
  EXPECT_EQ(0, nOpacity);
  // Turned off again, then on through a copy of the off state: -1 was stored.
  filter.SetFilter(FALSE, 50);
  // The variable holds 0 from the read above and must stay 0, showing neither the 50 passed in nor
  // the stored off value.
  CQimbaAlphaFilterCtrl copy;
  copy = filter;
  EXPECT_FALSE(copy.GetFilter(&nOpacity));
  EXPECT_EQ(0, nOpacity);
}

TEST_F(StyleTest, MixColourFilterOffStoresTheOffColourAndAnIdStaysAnId) {
  CQimbaMixColorFilterCtrl filter;
  // Turning the filter off with a plain colour discards that colour, unlike an ID, which is kept
  // further down.
  filter.SetFilter(FALSE, RGB(1, 2, 3), 10);
  EXPECT_EQ(QIMBA_MIXCOLOR_OFF, filter.GetLoadColor()->GetColor());
  COLORREF cr = 5;
  int nOpacity = 6;
  EXPECT_FALSE(filter.GetFilter(&cr, &nOpacity));
  EXPECT_EQ(5u, cr);
  EXPECT_EQ(6, nOpacity);
  filter.SetFilter(TRUE, RGB(1, 2, 3), 10);
  EXPECT_TRUE(filter.GetFilter(&cr, &nOpacity));
  EXPECT_EQ(RGB(1, 2, 3), cr);
  EXPECT_EQ(10, nOpacity);
  // An ID is kept whether or not the filter is on.
  filter.SetFilterFromRes(FALSE, u"mix", 99);
  EXPECT_FALSE(filter.IsEnabled());
  EXPECT_EQ(QIMBA_LOAD_KIND_RES, filter.GetLoadColor()->GetKind());
  EXPECT_EQ(std::u16string(u"mix"), filter.GetLoadColor()->GetResID());
  // The copy resolves the ID itself: mix=0000FF in the skin gives pure blue.
  CQimbaMixColorFilterCtrl on;
  on.SetFilterFromRes(TRUE, u"mix", 99);
  CQimbaMixColorFilterCtrl copy(on);
  EXPECT_TRUE(copy.GetFilter(&cr, &nOpacity));
  EXPECT_EQ(RGB(0, 0, 0xFF), cr);
  EXPECT_EQ(99, nOpacity);
}

TEST_F(StyleTest, DrawTextPlacementCopies) {
  CQimbaDrawTextCtrl placement;
  RECT rc{1, 2, 3, 4};
  placement.SetRect(&rc);
  placement.SetFormat(0x22);
  CQimbaDrawTextCtrl copy(placement);
  CQimbaDrawTextCtrl assigned;
  assigned = placement;
  // Copy construction and assignment are held to the same checks.
  for (CQimbaDrawTextCtrl* p : {&copy, &assigned}) {
    RECT rcGot;
    p->GetRect(&rcGot);
    EXPECT_TRUE(SameRect(rc, rcGot));
    EXPECT_EQ(0x22u, p->GetFormat());
  }
}

TEST_F(StyleTest, ItemAlignmentKeepsOneFlagPerAxis) {
  // Bits 1 and 2 share one axis, 4 and 8 the other. If both bits of an axis are given, 2 wins over
  // 1 and 4 over 8, so 15 is stored as 2 + 4 = 6, while 9 = 1 + 8 stays as it is. Other bits such
  // as 0x20 are dropped.
  const struct {
    UINT nIn;
    UINT nStored;
  } cases[] = {{3, 2}, {12, 4}, {5, 5}, {0, 0}, {15, 6}, {9, 9}, {8, 8}, {0x20, 0}};
  CQimbaBgItem item;
  EXPECT_EQ(0u, item.GetAlign());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nIn);
    // Starts from a non-zero value, so that a setter which only added bits would fail: the case of
    // 0 would still read 5.
    item.SetAlign(5);
    item.SetAlign(c.nIn);
    EXPECT_EQ(c.nStored, item.GetAlign());
  }
}

TEST_F(StyleTest, NewItemAndItsCopy) {
  CQimbaBgItem item;
  RECT rc;
  // A new item's rectangles are not empty but large, the state IsRectLarge recognises, so code
  // must not test them against zero.
  item.GetSrcRect(&rc);
  EXPECT_TRUE(IsRectLarge(&rc));
  item.GetDstRect(&rc);
  EXPECT_TRUE(IsRectLarge(&rc));
  EXPECT_FALSE(item.IsZoom());
  EXPECT_EQ(0, item.GetCommonIndex());
  EXPECT_EQ(std::u16string(u""), item.GetName());
  EXPECT_EQ(nullptr, item.GetBitmap());

  RECT rcSrc{1, 1, 2, 2}, rcDst{3, 3, 4, 4};
  item.SetSrcRect(&rcSrc);
  item.SetDstRect(&rcDst);
  item.SetZoom(TRUE);
  // Negative indexes are kept as given.
  item.SetCommonIndex(-3);
  item.SetName(u"fix_1");
  item.SetAlign(10);
  CQimbaBgItem copy(item);
  CQimbaBgItem assigned;
  assigned = item;
  for (CQimbaBgItem* p : {&copy, &assigned}) {
    p->GetSrcRect(&rc);
    EXPECT_TRUE(SameRect(rcSrc, rc));
    p->GetDstRect(&rc);
    EXPECT_TRUE(SameRect(rcDst, rc));
    EXPECT_TRUE(p->IsZoom());
    EXPECT_EQ(-3, p->GetCommonIndex());
    EXPECT_EQ(std::u16string(u"fix_1"), p->GetName());
    EXPECT_EQ(10u, p->GetAlign());
  }
}

TEST_F(StyleTest, ItemBitmapByIdIsFetchedGivenBackAndFetchedAgain) {
  CQimbaBgItem item;
  // Only the ID is stored here. The bitmap enters the cache at the first GetBitmap, so the count
  // is still 0.
  item.SetBitmapFromRes(u"ok.txt");
  EXPECT_EQ(0, CachedBitmaps());
  ASSERT_NE(nullptr, item.GetBitmap());
  EXPECT_EQ(1, CachedBitmaps());
  // The copy gets the same bitmap and the count stays 1, but each item holds its own reference:
  // the first FreeBmpRes below leaves the entry and the second removes it.
  CQimbaBgItem copy(item);
  ASSERT_EQ(item.GetBitmap(), copy.GetBitmap());
  item.FreeBmpRes();
  EXPECT_EQ(1, CachedBitmaps());
  copy.FreeBmpRes();
  EXPECT_EQ(0, CachedBitmaps());
  // FreeBmpRes keeps the ID, so asking again loads the bitmap anew.
  ASSERT_NE(nullptr, item.GetBitmap());
  EXPECT_EQ(1, CachedBitmaps());
  // Assignment gives the old bitmap back first.
  item = CQimbaBgItem();
  EXPECT_EQ(0, CachedBitmaps());
  EXPECT_EQ(nullptr, item.GetBitmap());
}

TEST_F(StyleTest, ItemTakesItsOwnCopyOfALoadedApplicationBitmap) {
  CQimba565Bitmap app;
  ASSERT_TRUE(app.CreateDIB(2, 2));
  CQimbaBgItem item;
  item.SetBitmapFromRes(u"ok.txt");
  ASSERT_NE(nullptr, item.GetBitmap());
  // Replaces the ID, so the reference to the cached bitmap is given back at once.
  item.SetBitmapFromApp(&app);
  EXPECT_EQ(0, CachedBitmaps());
  ASSERT_NE(nullptr, item.GetBitmap());
  EXPECT_NE(&app, item.GetBitmap());
  // An application bitmap is duplicated for each item, whereas items that name a resource share
  // one.
  CQimbaBgItem copy(item);
  ASSERT_NE(nullptr, copy.GetBitmap());
  EXPECT_NE(item.GetBitmap(), copy.GetBitmap());
  // Never given pixels by CreateDIB. Such a bitmap, like NULL below, leaves the item with none.
  CQimba565Bitmap unloaded;
  item.SetBitmapFromApp(&unloaded);
  EXPECT_EQ(nullptr, item.GetBitmap());
  copy.SetBitmapFromApp(NULL);
  EXPECT_EQ(nullptr, copy.GetBitmap());
}

TEST_F(StyleTest, ItemListStoresCopiesInOrder) {
  CQimbaBgItemCtrl items;
  EXPECT_EQ(nullptr, items.GetHead());
  EXPECT_EQ(nullptr, items.GetTail());
  CQimbaBgItem source = NamedItem(u"b");
  // Returns the stored copy, not the source. This pointer is what the insert calls take as a
  // position.
  CQimbaBgItem* pB = items.AddTail(source);
  ASSERT_NE(nullptr, pB);
  EXPECT_NE(&source, pB);
  items.AddHead(NamedItem(u"a"));
  items.InsertAfter(pB, NamedItem(u"c"));
  items.InsertBefore(pB, NamedItem(u"ab"));
  // Without a position, InsertBefore puts the item at the head and InsertAfter at the tail. The
  // list grows from a, ab, b, c to head, a, ab, b, c, tail.
  items.InsertBefore(NULL, NamedItem(u"head"));
  items.InsertAfter(NULL, NamedItem(u"tail"));
  EXPECT_EQ((std::vector<std::u16string>{u"head", u"a", u"ab", u"b", u"c", u"tail"}), Names(items));
  EXPECT_EQ((std::vector<std::u16string>{u"tail", u"c", u"b", u"ab", u"a", u"head"}), NamesBackwards(items));
  EXPECT_EQ(6, items.GetCount());
  EXPECT_EQ(std::u16string(u"ab"), items.GetAt(2)->GetName());
  EXPECT_EQ(nullptr, items.GetAt(-1));
  EXPECT_EQ(nullptr, items.GetAt(items.GetCount()));
}

TEST_F(StyleTest, ItemByNameIsTheFirstAndCaseSensitive) {
  CQimbaBgItemCtrl items;
  // Names need not be unique; a search from the head finds this one.
  CQimbaBgItem* pFirst = items.AddTail(NamedItem(u"var"));
  items.AddTail(NamedItem(u"var"));
  items.AddTail(NamedItem(u"fix_1"));
  EXPECT_EQ(pFirst, items.GetByName(u"var"));
  EXPECT_EQ(nullptr, items.GetByName(u"VAR"));
  EXPECT_EQ(items.GetTail(), items.GetByName(u"fix_1"));
  EXPECT_EQ(nullptr, items.GetByName(u"fix_2"));
}

TEST_F(StyleTest, RemoveDeletesTheItem) {
  CQimbaBgItemCtrl items;
  CQimbaBgItem item;
  item.SetBitmapFromRes(u"ok.txt");
  // The local item never loads its bitmap, so the one cached entry belongs to the list's copy
  // alone and must vanish with it.
  CQimbaBgItem* pHead = items.AddTail(item);
  items.AddTail(NamedItem(u"mid"));
  items.AddTail(NamedItem(u"end"));
  ASSERT_NE(nullptr, pHead->GetBitmap());
  EXPECT_EQ(1, CachedBitmaps());
  // Removal deletes the item, which gives its bitmap back.
  EXPECT_TRUE(items.Remove(pHead));
  EXPECT_EQ(2, items.GetCount());
  EXPECT_EQ(0, CachedBitmaps());
  EXPECT_TRUE(items.Remove(items.GetByName(u"end")));
  EXPECT_EQ((std::vector<std::u16string>{u"mid"}), Names(items));
  items.RemoveAll();
  EXPECT_EQ(0, items.GetCount());
  CQimbaBgItem outside;
  // An item that is not in the list is refused and must not be deleted; this one lives on the
  // stack.
  EXPECT_FALSE(items.Remove(&outside));
}

TEST_F(StyleTest, ListCopiesAreDeep) {
  CQimbaBgItemCtrl items;
  items.AddTail(NamedItem(u"one"));
  items.AddTail(NamedItem(u"two"));
  CQimbaBgItemCtrl copy(items);
  CQimbaBgItemCtrl assigned;
  assigned.AddTail(NamedItem(u"old"));
  assigned = items;
  // One copy is edited and the other emptied, and the source must show neither change.
  copy.GetHead()->SetName(u"changed");
  assigned.RemoveAll();
  EXPECT_EQ((std::vector<std::u16string>{u"one", u"two"}), Names(items));
  EXPECT_EQ((std::vector<std::u16string>{u"changed", u"two"}), Names(copy));
  CQimbaBgItemCtrl& same = items;
  // A copy that cleared the list before reading it would leave 0 items here.
  items = same;
  EXPECT_EQ(2, items.GetCount());
}

TEST_F(StyleTest, PartMisuseIsAProgrammingError) {
  qtest::BreakCatcher breaks;
  CQimbaBgColorCtrl holder;
  CQimbaBgItem item;
  item.SetName(u"kept");
  CQimbaBgItemCtrl items;
  items.AddTail(item);
  CQimbaDrawTextCtrl placement;
  CQimbaAlphaFilterCtrl alpha;
  // Both filters are switched on so that GetFilter has values to write and the NULL pointer
  // matters.
  alpha.SetFilter(TRUE, 1);
  CQimbaMixColorFilterCtrl mix;
  mix.SetFilter(TRUE, 0, 1);
  // The lambdas capture by reference and work on the same objects in turn, so the checks after the
  // loop see the effect of all the misuses together.
  const std::vector<std::pair<const char*, std::function<void()>>> misuses = {
      {"BgColor SetColor(NULL)", [&] { holder.SetColor((const WCHAR*)NULL); }},
      {"BgColor SetColor(empty)", [&] { holder.SetColor(u""); }},
      {"BgColor DoCopy(self)", [&] { holder.DoCopy(holder); }},
      {"DrawText SetRect(NULL)", [&] { placement.SetRect(NULL); }},
      {"DrawText GetRect(NULL)", [&] { placement.GetRect(NULL); }},
      {"Alpha GetFilter(NULL)", [&] { alpha.GetFilter(NULL); }},
      {"Mix GetFilter(NULL, x)", [&] { int n; mix.GetFilter(NULL, &n); }},
      {"Mix SetFilterFromRes(NULL)", [&] { mix.SetFilterFromRes(TRUE, NULL, 1); }},
      {"Item SetName(NULL)", [&] { item.SetName(NULL); }},
      {"Item SetBitmapFromRes(NULL)", [&] { item.SetBitmapFromRes(NULL); }},
      {"Item SetBitmapFromRes(empty)", [&] { item.SetBitmapFromRes(u""); }},
      {"Item SetSrcRect(NULL)", [&] { item.SetSrcRect(NULL); }},
      {"Item GetDstRect(NULL)", [&] { item.GetDstRect(NULL); }},
      {"Item DoCopy(self)", [&] { item.DoCopy(item); }},
      {"List GetNext(NULL)", [&] { EXPECT_EQ(nullptr, items.GetNext(NULL)); }},
      {"List GetPre(NULL)", [&] { EXPECT_EQ(nullptr, items.GetPre(NULL)); }},
      {"List GetByName(NULL)", [&] { EXPECT_EQ(nullptr, items.GetByName(NULL)); }},
      {"List Remove(NULL)", [&] { EXPECT_FALSE(items.Remove(NULL)); }},
  };
  for (const auto& misuse : misuses) {
    SCOPED_TRACE(misuse.first);
    // Reset for each case, so that exactly one failed check per call is required, not just one
    // somewhere.
    breaks.Reset();
    misuse.second();
    EXPECT_EQ(1, breaks.Count());
  }
  // The refused colours must not have switched the colour on, and the name, list and filter keep
  // their earlier state.
  EXPECT_FALSE(holder.IsHasBgColor());
  EXPECT_EQ(std::u16string(u"kept"), item.GetName());
  EXPECT_EQ(1, items.GetCount());
  EXPECT_TRUE(mix.IsEnabled());
}
