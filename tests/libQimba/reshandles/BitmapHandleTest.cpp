// Bitmap handles: by ID through the cache, own copies of application bitmaps,
// unloading, and copies of both kinds.
#include "HandleFixture.h"
#include "QimbaLoadBitmap.h"
#include "QimbaLoadKind.h"
#include "support/BreakCatcher.h"

using namespace handletest;

namespace {
// Reads the first pixel as a 5-6-5 word: pure red is 0xF800, green 0x07E0 and blue 0x001F. The
// bitmap must be loaded, as nothing is checked here.
WORD First565(CQimbaGenericBitmap* pBitmap) { return *(const WORD*)pBitmap->GetData()->pBmpBits; }
}  // namespace

TEST_F(HandleTest, BitmapByIdIsLoadedOnFirstUseAndKeptForTheSameIdInAnyCase) {
  CQimbaLoadBitmap handle(u"ok.txt");
  // Building the handle only stores the ID; the first GetBitmap loads the bitmap.
  EXPECT_EQ(0, CachedBitmaps());
  CQimbaGenericBitmap* pBitmap = handle.GetBitmap();
  ASSERT_NE(nullptr, pBitmap);
  EXPECT_EQ(0xF800, First565(pBitmap));
  handle.SetBitmapFromRes(u"OK.TXT");
  // The ID differs only in case, so the same cached object comes back and the cache still holds
  // one entry.
  EXPECT_EQ(pBitmap, handle.GetBitmap());
  EXPECT_EQ(1, CachedBitmaps());
  // The shared object follows a skin change.
  ASSERT_TRUE(QimbaChangeResDir(m_skinB.Win().c_str()));
  EXPECT_EQ(0x07E0, First565(handle.GetBitmap()));
}

TEST_F(HandleTest, UnloadGivesTheBitmapBackAndKeepsTheId) {
  CQimbaLoadBitmap handle(u"ok.txt");
  ASSERT_NE(nullptr, handle.GetBitmap());
  handle.UnloadBitmap();
  // This handle had the only reference, so the cache entry goes with it.
  EXPECT_EQ(0, CachedBitmaps());
  EXPECT_EQ(std::u16string(u"ok.txt"), handle.GetResID());
  ASSERT_NE(nullptr, handle.GetBitmap());
  EXPECT_EQ(1, CachedBitmaps());
  // Clean drops the ID as well, so unlike after UnloadBitmap the next GetBitmap has nothing to
  // load.
  handle.Clean();
  EXPECT_EQ(0, CachedBitmaps());
  EXPECT_EQ(nullptr, handle.GetBitmap());
}

TEST_F(HandleTest, MissingBitmapIsNullAndLoggedAtEveryUse) {
  CQimbaLoadBitmap handle(u"none.txt");
  EXPECT_EQ(nullptr, handle.GetBitmap());
  EXPECT_EQ(nullptr, handle.GetBitmap());
  std::vector<std::string> messages = m_log.NewMessages();
  // Two uses, two messages: a failed load is not remembered but tried again.
  EXPECT_EQ(2, std::count(messages.begin(), messages.end(),
                          "In CQimbaLoadBitmap::GetBitmap, load bitmap id none.txt failed"));
}

TEST_F(HandleTest, AssignedOwnCopyIsASecondIndependentCopy) {
  CQimba565Bitmap app;
  ASSERT_TRUE(app.CreateDIB(2, 2));
  ASSERT_TRUE(app.FillColor(RGB(255, 0, 0), NULL));
  CQimbaLoadBitmap first(&app);
  EXPECT_EQ(QIMBA_LOAD_KIND_OWN, first.GetKind());
  ASSERT_NE(nullptr, first.GetBitmap());
  EXPECT_NE(&app, first.GetBitmap());
  CQimbaLoadBitmap second;
  second = first;
  ASSERT_NE(nullptr, second.GetBitmap());
  EXPECT_NE(first.GetBitmap(), second.GetBitmap());
  // Painting the second copy blue must leave the first copy and the application's bitmap red.
  ASSERT_TRUE(second.GetBitmap()->FillColor(RGB(0, 0, 255), NULL));
  EXPECT_EQ(0xF800, First565(first.GetBitmap()));
  EXPECT_EQ(0xF800, First565(&app));
  EXPECT_EQ(0x001F, First565(second.GetBitmap()));
  // A handle given its own bitmap keeps it.
  CQimbaGenericBitmap* pOwn = second.GetBitmap();
  // The argument is the bitmap the handle already owns. Freeing the old one before taking the new
  // one would leave a dangling pointer.
  second.SetBitmapFromApp(pOwn);
  ASSERT_EQ(pOwn, second.GetBitmap());
  EXPECT_EQ(0x001F, First565(second.GetBitmap()));
}

TEST_F(HandleTest, CopyOfABitmapByIdFetchesItsOwnReference) {
  CQimbaLoadBitmap source(u"ok.txt");
  CQimbaLoadBitmap copy(source);
  EXPECT_EQ(QIMBA_LOAD_KIND_RES, copy.GetKind());
  // Copying took over the ID without loading anything.
  EXPECT_EQ(0, CachedBitmaps());
  EXPECT_EQ(source.GetBitmap(), copy.GetBitmap());
  source.Clean();
  // The copy still holds its own reference, so the entry stays until that handle is emptied too.
  EXPECT_EQ(1, CachedBitmaps());
  copy.SetBitmapFromApp(NULL);
  EXPECT_EQ(0, CachedBitmaps());
  EXPECT_EQ(nullptr, copy.GetBitmap());
}

TEST_F(HandleTest, UnloadedApplicationBitmapGivesNoBitmap) {
  // Has no pixels yet. The handle ends up without a bitmap, and this is not logged as an error.
  CQimba32Bitmap empty;
  CQimbaLoadBitmap handle(&empty);
  EXPECT_EQ(nullptr, handle.GetBitmap());
  EXPECT_TRUE(m_log.NewMessages().empty());
}

TEST_F(HandleTest, BitmapHandleMisuseIsAProgrammingError) {
  qtest::BreakCatcher breaks;
  CQimbaLoadBitmap handle;
  handle.SetBitmapFromRes(NULL);
  handle.SetBitmapFromRes(u"");
  CQimbaLoadBitmap& same = handle;
  handle = same;
  // One break each for the two refused IDs and the self-assignment.
  EXPECT_EQ(3, breaks.Count());
  EXPECT_EQ(nullptr, handle.GetBitmap());
}
