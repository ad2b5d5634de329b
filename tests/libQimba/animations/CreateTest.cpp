// Animations made from their element of a style file: the class named by
// "type" is created by name, tested for kind and initialised from the element.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "QimbaBarnAni.h"
#include "QimbaBlendAni.h"
#include "QimbaComeAni.h"
#include "QimbaGoAni.h"
#include "QimbaSliderAni.h"
#include "QimbaXml.h"
#include "qhost/hostctl.h"
#include "support/BreakCatcher.h"
#include "support/LogCapture.h"

namespace {

// The steps a style file takes for one animation element.
std::unique_ptr<CQimbaWndAnimate> CreateFromElem(CQimbaXmlElem* pElem) {
  const WCHAR* pType = pElem->GetAttr(TEXT("type"));
  // A missing and an empty type are treated alike, and the null test must come first because the
  // second reads the string.
  if (NULL == pType || 0 == pType[0]) return nullptr;
  CQimbaObject* pObject = QimbaCreateObject(pType);
  if (NULL == pObject) return nullptr;
  // The kind must be tested before the cast below, since the registry can create any registered
  // class, bitmaps included. No smart pointer owns the object yet, so this path deletes it by
  // hand.
  if (!pObject->IsKindOf(TEXT("CQimbaWndAnimate"))) {
    delete pObject;
    return nullptr;
  }
  std::unique_ptr<CQimbaWndAnimate> pAnimate(static_cast<CQimbaWndAnimate*>(pObject));
  // When Init fails, the half-initialised animation is destroyed by pAnimate on return, so callers
  // get either a fully set up animation or null.
  if (!pAnimate->Init(pElem)) return nullptr;
  return pAnimate;
}

// The one animation element of "<animate>" + element + "</animate>".
struct ElemDoc {
  // The extra root makes the tested element a first child. Callers must check bLoaded before
  // calling Elem(), which goes through the root without a null test.
  explicit ElemDoc(const std::string& strElem) {
    const std::u16string text = qhost::utf8_to_utf16(("<animate>" + strElem + "</animate>").c_str());
    bLoaded = doc.LoadXmlStr(text.c_str()) != FALSE;
  }
  CQimbaXmlElem* Elem() const { return doc.GetRootElem()->GetFirstChild(); }
  CQimbaXmlDoc doc;
  bool bLoaded = false;
};

// The direction is read through the concrete class, so the kind is tested before each cast. The
// blend effect matches none of them and yields 0, the value its rows in the table expect.
int DirectionOf(CQimbaWndAnimate* p) {
  if (p->IsKindOf(TEXT("CQimbaBarnAni"))) return static_cast<CQimbaBarnAni*>(p)->GetDirection();
  if (p->IsKindOf(TEXT("CQimbaSliderAni"))) return static_cast<CQimbaSliderAni*>(p)->GetDirection();
  if (p->IsKindOf(TEXT("CQimbaComeAni"))) return static_cast<CQimbaComeAni*>(p)->GetDirection();
  if (p->IsKindOf(TEXT("CQimbaGoAni"))) return static_cast<CQimbaGoAni*>(p)->GetDirection();
  return 0;
}

// A result of 0 means the class is not known here, as it cannot be a real length: both the setters
// and Init refuse lengths below 1.
int FrameLengthOf(CQimbaWndAnimate* p) {
  if (p->IsKindOf(TEXT("CQimbaBarnAni"))) return static_cast<CQimbaBarnAni*>(p)->GetFrameLength();
  if (p->IsKindOf(TEXT("CQimbaSliderAni"))) return static_cast<CQimbaSliderAni*>(p)->GetFrameLength();
  if (p->IsKindOf(TEXT("CQimbaComeAni"))) return static_cast<CQimbaComeAni*>(p)->GetFrameLength();
  if (p->IsKindOf(TEXT("CQimbaGoAni"))) return static_cast<CQimbaGoAni*>(p)->GetFrameLength();
  if (p->IsKindOf(TEXT("CQimbaBlendAni"))) return static_cast<CQimbaBlendAni*>(p)->GetFrameLength();
  return 0;
}

// One element and what must be read from it. Attributes left out of pElem are expected at their
// defaults, and rc holds edges, not a width and height.
struct GoodCase {
  const char* pElem;
  const char* pClass;
  int nDirection;  // 0: the effect has none
  int nFrameLength;
  int nFrameCount;
  RECT rc;  // all zero: the unbounded rectangle
};

// The rect attribute is left, top, width and height, so "1,2,30,40" becomes right 1 + 30 = 31 and
// bottom 2 + 40 = 42; commas and spaces both separate. Direction values and attribute names ignore
// case. The numbers belong to each effect: "up" is 1 for the slider but 3 for come, and "left" is
// 3 for the slider but 1 for barn.
TEST(AnimateFromXml, ReadsEveryAttribute) {
  const GoodCase cases[] = {
      {"<in type=\"CQimbaBarnAni\"/>", "CQimbaBarnAni", 2, 33, 12, {}},
      {"<in type=\"CQimbaBarnAni\" direction=\"LEFT\" frame-length=\"20\" frame-count=\"6\" rect=\"1,2,30,40\"/>",
       "CQimbaBarnAni", 1, 20, 6, {1, 2, 31, 42}},
      {"<in type=\"CQimbaBarnAni\" direction=\"mid-ud\"/>", "CQimbaBarnAni", 8, 33, 12, {}},
      {"<in type=\"CQimbaBarnAni\" direction=\"Lr-Mid\"/>", "CQimbaBarnAni", 5, 33, 12, {}},
      {"<in type=\"CQimbaSliderAni\"/>", "CQimbaSliderAni", 4, 33, 12, {}},
      {"<in type=\"CQimbaSliderAni\" direction=\"up\"/>", "CQimbaSliderAni", 1, 33, 12, {}},
      {"<in type=\"CQimbaSliderAni\" direction=\"left\" frame-count=\"1\"/>", "CQimbaSliderAni", 3, 33, 1, {}},
      {"<in type=\"CQimbaComeAni\"/>", "CQimbaComeAni", 2, 33, 12, {}},
      {"<in type=\"CQimbaComeAni\" direction=\"up\"/>", "CQimbaComeAni", 3, 33, 12, {}},
      {"<in type=\"CQimbaComeAni\" direction=\"ud-mid\" frame-length=\"7\"/>", "CQimbaComeAni", 7, 7, 12, {}},
      {"<in type=\"CQimbaGoAni\" direction=\"MID-LR\"/>", "CQimbaGoAni", 6, 33, 12, {}},
      {"<in type=\"CQimbaGoAni\" direction=\"down\"/>", "CQimbaGoAni", 4, 33, 12, {}},
      {"<in type=\"CQimbaBlendAni\"/>", "CQimbaBlendAni", 0, 33, 12, {}},
      {"<in type=\"CQimbaBlendAni\" frame-length=\"50\" FRAME-COUNT=\"20\" rect=\"0 0 8 4\"/>", "CQimbaBlendAni", 0,
       50, 20, {0, 0, 8, 4}},
  };
  qtest::BreakCatcher breaks;
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.pElem);
    ElemDoc doc(c.pElem);
    ASSERT_TRUE(doc.bLoaded);
    std::unique_ptr<CQimbaWndAnimate> pAnimate = CreateFromElem(doc.Elem());
    ASSERT_NE(nullptr, pAnimate);
    // Both sides are made into strings because comparing the raw pointers would compare addresses,
    // not text.
    EXPECT_EQ(qhost::utf8_to_utf16(c.pClass), std::u16string(pAnimate->GetClassName()));
    // No row sets a name, so the animation takes that of its tag, "in".
    EXPECT_EQ(u"in", std::u16string(pAnimate->GetName()));
    EXPECT_EQ(c.nDirection, DirectionOf(pAnimate.get()));
    EXPECT_EQ(c.nFrameLength, FrameLengthOf(pAnimate.get()));
    EXPECT_EQ(c.nFrameCount, pAnimate->GetFrameCount());
    EXPECT_TRUE(pAnimate->IsEnable());
    RECT rc;
    pAnimate->GetRect(&rc);
    // Only the right edge is tested, so a row with a real rectangle must not have its right edge
    // at 0. Without a rect attribute the bounds are wide enough to take in a window of ordinary
    // size.
    const RECT rcExpected = (0 == c.rc.right) ? RECT{-65535, -65535, 65535, 65535} : c.rc;
    EXPECT_TRUE(EqualRect(&rcExpected, &rc)) << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
  }
  EXPECT_EQ(0, breaks.Count());
}

struct BadCase {
  const char* pElem;
  const char* pMessage;
};

// A failure in the base Init is logged twice, first with the reason and then by the derived class,
// which is why one slider element appears in two rows. An attribute that is present but empty is
// an error, unlike one left out, which gives the default.
TEST(AnimateFromXml, BadAttributesFailInitWithAMessage) {
  const BadCase cases[] = {
      {"<in type=\"CQimbaBarnAni\" frame-count=\"0\"/>", "CQimbaWndAnimate::Init, the frame-count 0 is not valid"},
      {"<in type=\"CQimbaBarnAni\" frame-count=\"abc\"/>", "CQimbaWndAnimate::Init, the frame-count abc is not valid"},
      {"<in type=\"CQimbaBlendAni\" frame-count=\"-3\"/>", "In CQimbaBlendAni::Init, CQimbaWndAnimate::Init return FALSE"},
      {"<in type=\"CQimbaSliderAni\" rect=\"10,20,100\"/>", "CQimbaWndAnimate::Init, Convert 10,20,100 to RECT failed"},
      {"<in type=\"CQimbaSliderAni\" rect=\"10,20,100\"/>", "In CQimbaSliderAni::Init, CQimbaWndAnimate::Init return FALSE"},
      {"<in type=\"CQimbaComeAni\" rect=\"x\"/>", "In CQimbaComeAni::Init, CQimbaWndAnimate::Init return FALSE"},
      {"<in type=\"CQimbaGoAni\" rect=\"\"/>", "In CQimbaGoAni::Init, CQimbaWndAnimate::Init return FALSE"},
      {"<in type=\"CQimbaBarnAni\" direction=\"sideways\"/>", "CQimbaBarnAni::Init, the direction sideways is not valid"},
      {"<in type=\"CQimbaSliderAni\" direction=\"lr-mid\"/>", "CQimbaSliderAni::Init, the direction lr-mid is not valid"},
      {"<in type=\"CQimbaComeAni\" direction=\"mid-lr\"/>", "CQimbaComeAni::Init, the direction mid-lr is not valid"},
      {"<in type=\"CQimbaGoAni\" direction=\"lr-mid\"/>", "CQimbaGoAni::Init, the direction lr-mid is not valid"},
      {"<in type=\"CQimbaGoAni\" direction=\"\"/>", "CQimbaGoAni::Init, the direction  is not valid"},
      {"<in type=\"CQimbaBlendAni\" frame-length=\"0\"/>", "CQimbaBlendAni::Init, the frame-length 0 is not valid"},
      {"<in type=\"CQimbaBarnAni\" frame-length=\"abc\"/>", "CQimbaBarnAni::Init, the frame-length abc is not valid"},
      {"<in type=\"CQimbaSliderAni\" frame-length=\"-1\"/>", "CQimbaSliderAni::Init, the frame-length -1 is not valid"},
      {"<in type=\"CQimbaComeAni\" frame-length=\"0\"/>", "CQimbaComeAni::Init, the frame-length 0 is not valid"},
      {"<in type=\"CQimbaGoAni\" frame-length=\"0\"/>", "CQimbaGoAni::Init, the frame-length 0 is not valid"},
  };
  qtest::BreakCatcher breaks;
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.pElem);
    qtest::LogCapture log;
    // Tested first, so that a log that could not be opened is reported as such and not as a
    // missing message.
    ASSERT_TRUE(log.IsOpen());
    ElemDoc doc(c.pElem);
    ASSERT_TRUE(doc.bLoaded);
    EXPECT_EQ(nullptr, CreateFromElem(doc.Elem()));
    EXPECT_TRUE(log.Contains(c.pMessage));
  }
  // Bad files are errors of the file, never failed checks of the program.
  EXPECT_EQ(0, breaks.Count());
}

// The rows stop at different points: an unknown name, a base class that cannot be created by name,
// a name in the wrong case, and a bitmap that is created but then fails the kind test and is
// deleted. Type names are matched exactly, although direction values are not.
TEST(AnimateFromXml, TypesThatAreNoAnimationGiveNothing) {
  struct TypeCase {
    const char* pElem;
    const char* pMessage;  // null: no message of the registry
  };
  const TypeCase cases[] = {
      {"<in type=\"CQimbaNoSuchAni\"/>", "can not create class:CQimbaNoSuchAni"},
      {"<in type=\"CQimbaWndAnimate\"/>", "you must use QIMBA_DYNCREATE_BEGIN/QIMBA_DYNCREATE_END"},
      {"<in type=\"cqimbabarnani\"/>", "can not create class:cqimbabarnani"},  // class names are exact
      {"<in type=\"CQimba32Bitmap\"/>", nullptr},                              // created, but not an animation
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.pElem);
    qtest::LogCapture log;
    ElemDoc doc(c.pElem);
    ASSERT_TRUE(doc.bLoaded);
    EXPECT_EQ(nullptr, CreateFromElem(doc.Elem()));
    // The bitmap row has no message to look for, so only the null result is checked.
    if (c.pMessage) {
      EXPECT_TRUE(log.Contains(c.pMessage));
    }
  }
}

// Each effect must answer to its own name and to both of its bases, as CreateFromElem and the
// helpers above choose their casts by these answers.
TEST(AnimateKinds, EveryEffectIsAWindowAnimation) {
  for (const char16_t* pName : {u"CQimbaBarnAni", u"CQimbaSliderAni", u"CQimbaComeAni", u"CQimbaGoAni",
                                u"CQimbaBlendAni"}) {
    SCOPED_TRACE(qhost::utf16_to_utf8(pName));
    std::unique_ptr<CQimbaObject> pObject(QimbaCreateObject(pName));
    ASSERT_NE(nullptr, pObject);
    EXPECT_EQ(std::u16string(pName), std::u16string(pObject->GetClassName()));
    EXPECT_TRUE(pObject->IsKindOf(pName));
    EXPECT_TRUE(pObject->IsKindOf(TEXT("CQimbaWndAnimate")));
    EXPECT_TRUE(pObject->IsKindOf(TEXT("CQimbaObject")));
    EXPECT_FALSE(pObject->IsKindOf(TEXT("CQimbaGenericBitmap")));
  }
  // Sibling effects must not answer to each other's names, or DirectionOf and FrameLengthOf could
  // cast to the wrong class.
  CQimbaBarnAni barn;
  EXPECT_FALSE(barn.IsKindOf(TEXT("CQimbaBlendAni")));
  CQimbaGoAni go;
  EXPECT_FALSE(go.IsKindOf(TEXT("CQimbaComeAni")));
}

TEST(AnimateName, IsCutToSixtyThreeCharacters) {
  CQimbaBlendAni blend;
  EXPECT_EQ(u"", std::u16string(blend.GetName()));
  const std::u16string strLong(70, u'n');
  blend.SetName(strLong.c_str());
  EXPECT_EQ(strLong.substr(0, 63), std::u16string(blend.GetName()));
  // A short name after a long one must replace it whole, with nothing left over from the 63
  // characters before.
  blend.SetName(u"out");
  EXPECT_EQ(u"out", std::u16string(blend.GetName()));

  // The tag names the animation until the style file names it again.
  ElemDoc doc("<" + std::string(80, 't') + " type=\"CQimbaBlendAni\"/>");
  ASSERT_TRUE(doc.bLoaded);
  std::unique_ptr<CQimbaWndAnimate> pAnimate = CreateFromElem(doc.Elem());
  ASSERT_NE(nullptr, pAnimate);
  // The name taken from the tag is cut by the same limit as SetName: 80 characters go in and 63
  // are kept, and the long tag does not make Init fail.
  EXPECT_EQ(std::u16string(63, u't'), std::u16string(pAnimate->GetName()));
}

}  // namespace
