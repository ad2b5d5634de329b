// The bitmap objects as the capture tool and applications use them: only the
// public header, first.
#include "QimbaGenericBitmap.h"

#include <gtest/gtest.h>

namespace {

// One bit depth with the class expected for it.
struct DepthCase {
  int nBitsPixel;
  const char16_t* pClassName;  // null: no object
};

class PublicBitmapApi : public testing::TestWithParam<DepthCase> {};

TEST_P(PublicBitmapApi, ObjectOfTheDepth) {
  CQimbaGenericBitmap* pBitmap = QimbaCreateBitmapObject(GetParam().nBitsPixel);
  // Only 16 and 32 have a bitmap class; 24 and 0 must give null, and there is then nothing to
  // inspect or delete.
  if (nullptr == GetParam().pClassName) {
    EXPECT_EQ(nullptr, pBitmap);
    return;
  }
  ASSERT_NE(nullptr, pBitmap);
  EXPECT_EQ(std::u16string(GetParam().pClassName), std::u16string(pBitmap->GetClassName()));
  EXPECT_TRUE(pBitmap->IsKindOf(TEXT("CQimbaGenericBitmap")));
  // The object starts without a size of its own choosing: CreateDIB(4, 3) supplies the width and
  // height read back below.
  EXPECT_TRUE(pBitmap->CreateDIB(4, 3));
  EXPECT_EQ(4, pBitmap->GetWidth());
  EXPECT_EQ(3, pBitmap->GetHeight());
  delete pBitmap;
}

INSTANTIATE_TEST_SUITE_P(Depths, PublicBitmapApi,
                         testing::Values(DepthCase{16, u"CQimba565Bitmap"}, DepthCase{32, u"CQimba32Bitmap"},
                                         DepthCase{24, nullptr}, DepthCase{0, nullptr}));

}  // namespace
