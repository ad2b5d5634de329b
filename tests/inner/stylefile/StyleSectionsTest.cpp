// What each section of a style element sets, and the marks it leaves.
#include "QimbaAlphaFilterCtrl.h"
#include "QimbaBgColorCtrl.h"
#include "QimbaBgItemCtrl.h"
#include "QimbaDrawTextCtrl.h"
#include "QimbaFontCtrl.h"
#include "QimbaLoadKind.h"
#include "QimbaMixColorFilterCtrl.h"
#include "QimbaStyleData.h"
#include "StyleFileFixture.h"
#include "inner/MVGeometry.h"

using namespace stylefiletest;

namespace {
// Feeds one style element at a time through LoadOne, which names it s, and GetStyleData, then
// checks the values and marks each section leaves in the CQimbaStyle. Bad input falls into groups:
// an unknown align or valign word is logged and skipped, while an unreadable rect or an opacity
// outside 0 to 255 fails the whole style. Resource names such as text, mix and ok.txt are found in
// the skin that SetUp writes.
const char16_t* kName = u"s";
}  // namespace

TEST_F(StyleFileTest, EverySectionIsReadWithItsMark) {
  // Section names and words such as Relative and TRUE are accepted in any case.
  ASSERT_TRUE(LoadOne(
      u"<POSITION way='Relative' rect='10,20,100,50'/>"
      u"<layout visibility='TRUE' disability='true' container='false'/>"
      u"<text res-id='hello' color='text'><font id='title.font'/>"
      u"<drawtext rect='1 2 30 40' multiline='true' valign='center' align='right'/></text>"
      u"<background color='0x0000FF'><img name='bg' id='ok.txt' common-index='-2' src-rect='0,0,3,3'"
      u" dst-rect='5,5,3,3' align='left' valign='bottom' zoom='true'/></background>"
      u"<filters><alpha enabled='true' opacity='128'/><mixcolor enabled='true' opacity='64' color='mix'/></filters>"
      u"<adv-properties no-draw='true' no-input='false'/>"));
  CQimbaStyle style;
  ASSERT_TRUE(m_file.GetStyleData(kName, &style));
  EXPECT_TRUE(m_log.NewMessages().empty());

  RECT rc;
  EXPECT_EQ(LAYER_POS_PARENT, style.GetPosition(&rc));
  // A rect gives left, top, width and height: 10 + 100 is right 110, and 20 + 50 is bottom 70.
  EXPECT_TRUE(SameRect(RECT{10, 20, 110, 70}, rc));
  EXPECT_TRUE(style.IsVisible());
  // The attribute says disabled and the style stores enabled, so true becomes FALSE.
  EXPECT_FALSE(style.IsEnabled());
  EXPECT_FALSE(style.IsContainer());
  EXPECT_EQ(std::u16string(u"hello"), style.GetTextID());
  EXPECT_EQ(RGB(0x11, 0x22, 0x33), style.GetTextColor());
  EXPECT_EQ(std::u16string(u"title.font"), style.GetFontCtrl()->GetResID());
  style.GetDrawTextCtrl()->GetRect(&rc);
  // Spaces separate the four numbers as well as commas do.
  EXPECT_TRUE(SameRect(RECT{1, 2, 31, 42}, rc));
  // 0x26 is DT_SINGLELINE 0x20, DT_VCENTER 0x04 and DT_RIGHT 0x02. DrawText centres vertically
  // only on a single line, so valign='center' brings 0x20 in spite of multiline='true'.
  EXPECT_EQ(0x26u, style.GetDrawTextCtrl()->GetFormat());
  EXPECT_TRUE(style.GetBgColorCtrl()->IsHasBgColor());
  EXPECT_FALSE(style.GetBgColorCtrl()->IsTransparent());
  EXPECT_EQ(RGB(0, 0, 0xFF), style.GetBgColorCtrl()->GetColor());
  ASSERT_EQ(1, style.GetBgItemCtrl()->GetCount());
  CQimbaBgItem* pItem = style.GetBgItemCtrl()->GetHead();
  EXPECT_EQ(std::u16string(u"bg"), pItem->GetName());
  EXPECT_NE(nullptr, pItem->GetBitmap());
  EXPECT_EQ(-2, pItem->GetCommonIndex());
  pItem->GetSrcRect(&rc);
  EXPECT_TRUE(SameRect(RECT{0, 0, 3, 3}, rc));
  pItem->GetDstRect(&rc);
  EXPECT_TRUE(SameRect(RECT{5, 5, 8, 8}, rc));
  // Bottom is 8 and left is 0. The single-line flag is not added here, as it is for text.
  EXPECT_EQ(8u, pItem->GetAlign());
  EXPECT_TRUE(pItem->IsZoom());
  int nOpacity = 0;
  EXPECT_TRUE(style.GetAlphaFilterCtrl()->GetFilter(&nOpacity));
  EXPECT_EQ(128, nOpacity);
  COLORREF cr = 0;
  EXPECT_TRUE(style.GetMixColorFilterCtrl()->GetFilter(&cr, &nOpacity));
  EXPECT_EQ(RGB(0, 0, 0xFF), cr);
  EXPECT_EQ(64, nOpacity);
  EXPECT_TRUE(style.IsNoDraw());
  EXPECT_FALSE(style.IsNoInput());

  // Even visibility='TRUE', which repeats the default, is marked, so a mark tells a written value
  // from an untouched one.
  EXPECT_TRUE(style.IsPositionSpecified() && style.IsVisibleSpecified() && style.IsEnabledSpecified() &&
              style.IsContainerSpecified() && style.IsTextColorSpecified() && style.IsTextIDSpecified() &&
              style.IsNoDrawSpecified() && style.IsNoInputSpecified() && style.IsFontSpecified() &&
              style.IsDrawTextSpecified() && style.IsBgColorSpecified() && style.IsBgItemsSpecified() &&
              style.IsAlphaFilterSpecified() && style.IsMixColorFilterSpecified());
}

TEST_F(StyleFileTest, EmptyElementsAndAttributesKeepTheDefaults) {
  // The unknown element other is passed over without a log line.
  ASSERT_TRUE(LoadOne(u"<position/><layout/><text/><background/><filters/><adv-properties/><other a='1'/>"));
  CQimbaStyle style;
  ASSERT_TRUE(m_file.GetStyleData(kName, &style));
  RECT rc;
  EXPECT_EQ(LAYER_POS_WINDOW, style.GetPosition(&rc));
  EXPECT_TRUE(SameRect(RECT{0, 0, 0, 0}, rc));
  // Only the position element marks its group by being there.
  EXPECT_TRUE(style.IsPositionSpecified());
  EXPECT_FALSE(style.IsVisibleSpecified() || style.IsEnabledSpecified() || style.IsContainerSpecified() ||
               style.IsTextColorSpecified() || style.IsTextIDSpecified() || style.IsFontSpecified() ||
               style.IsDrawTextSpecified() || style.IsBgColorSpecified() || style.IsBgItemsSpecified() ||
               style.IsAlphaFilterSpecified() || style.IsMixColorFilterSpecified() ||
               style.IsNoDrawSpecified() || style.IsNoInputSpecified());
  EXPECT_TRUE(style.IsVisible());
  // The default is centred both ways on a single line: 0x20, 0x04 and 0x01.
  EXPECT_EQ(0x25u, style.GetDrawTextCtrl()->GetFormat());
  EXPECT_TRUE(m_log.NewMessages().empty());
}

TEST_F(StyleFileTest, FlagsTakeTrueInAnyCaseAndAnythingElseAsFalse) {
  // Only the word true counts as true. Since disability is turned round, its empty value leaves
  // the style enabled, while an empty visibility hides it.
  const struct {
    const char16_t* pLayout;
    BOOL bVisible, bEnabled, bContainer;
  } cases[] = {
      {u"visibility='true' disability='false' container='True'", TRUE, TRUE, TRUE},
      {u"visibility='yes' disability='TRUE' container='1'", FALSE, FALSE, FALSE},
      {u"visibility='' disability='' container=''", FALSE, TRUE, FALSE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(qtest::U8(c.pLayout));
    ASSERT_TRUE(LoadOne(std::u16string(u"<layout ") + c.pLayout + u"/>"));
    CQimbaStyle style;
    ASSERT_TRUE(m_file.GetStyleData(kName, &style));
    EXPECT_EQ(c.bVisible, style.IsVisible());
    EXPECT_EQ(c.bEnabled, style.IsEnabled());
    EXPECT_EQ(c.bContainer, style.IsContainer());
    // An empty flag still counts as written, unlike an empty colour.
    EXPECT_TRUE(style.IsVisibleSpecified() && style.IsEnabledSpecified() && style.IsContainerSpecified());
  }
}

TEST_F(StyleFileTest, DrawTextFormatIsBuiltFromItsAttributes) {
  // Without a drawtext element the default 0x25 stays, but an empty one clears it to 0x00 and the
  // flags build up from there. valign='bottom' gives DT_BOTTOM 0x08 with 0x20, and
  // multiline='false' adds 0x20 to DT_RIGHT for 0x22.
  const struct {
    const char16_t* pContent;
    UINT nFormat;
    const char* pMessage;
  } cases[] = {
      {u"<text><drawtext valign='bottom'/></text>", 0x28, nullptr},
      {u"<text><drawtext multiline='false' align='right'/></text>", 0x22, nullptr},
      {u"<text/>", 0x25, nullptr},
      {u"<text><drawtext/></text>", 0x00, nullptr},
      {u"<text><drawtext multiline='TRUE' valign='CENTER' align='Center'/></text>", 0x25, nullptr},
      {u"<text><drawtext valign='top' align='left'/></text>", 0x00, nullptr},
      {u"<text><drawtext valign='middle' align='center'/></text>", 0x01,
       "can not load style s, middle is not valid for valign"},
      {u"<text><drawtext align='centre'/></text>", 0x00, "can not load style s, centre is not valid for align"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(qtest::U8(c.pContent));
    ASSERT_TRUE(LoadOne(c.pContent));
    CQimbaStyle style;
    // A bad word does not fail the style: it sets no flag and the other attributes still count, so
    // valign='middle' with align='center' gives 0x01.
    ASSERT_TRUE(m_file.GetStyleData(kName, &style));
    EXPECT_EQ(c.nFormat, style.GetDrawTextCtrl()->GetFormat());
    RECT rc;
    style.GetDrawTextCtrl()->GetRect(&rc);
    // No case names a rect, so the rectangle stays at its large default.
    EXPECT_TRUE(IsRectLarge(&rc));
    std::vector<std::string> expected;
    if (c.pMessage != nullptr) expected.push_back(c.pMessage);
    EXPECT_EQ(expected, m_log.NewMessages());
  }
}

TEST_F(StyleFileTest, ColourValuesAreLiteralOnlyAfterALowerCase0x) {
  // A literal is read in the order red, green, blue, while a COLORREF has red in its lowest byte.
  // 0x00FF00 is 65280 both ways, since green sits in the middle, but 0xFF0000 becomes RGB(0xFF, 0,
  // 0). The other texts, even 0x alone, are kept as colour names, and their crLiteral is not used.
  const struct {
    const char16_t* pColor;
    int nKind;
    COLORREF crLiteral;
  } cases[] = {
      {u"0x00FF00", QIMBA_LOAD_KIND_OWN, 65280},
      {u"0xFF0000", QIMBA_LOAD_KIND_OWN, RGB(0xFF, 0, 0)},
      {u"0X00FF00", QIMBA_LOAD_KIND_RES, 0},
      {u"FF0000", QIMBA_LOAD_KIND_RES, 0},
      {u"0x", QIMBA_LOAD_KIND_RES, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(qtest::U8(c.pColor));
    // The same text goes to three places that take a colour, so they must follow one rule.
    ASSERT_TRUE(LoadOne(std::u16string(u"<text color='") + c.pColor + u"'/><background color='" + c.pColor +
                        u"'/><filters><mixcolor enabled='true' color='" + c.pColor + u"'/></filters>"));
    CQimbaStyle style;
    // The skin's table has none of these names, and the style loads all the same.
    ASSERT_TRUE(m_file.GetStyleData(kName, &style));
    CQimbaLoadColor* pColors[] = {&style.GetData()->m_TextColor, style.GetBgColorCtrl()->GetLoadColor(),
                                  style.GetMixColorFilterCtrl()->GetLoadColor()};
    for (CQimbaLoadColor* pColor : pColors) {
      EXPECT_EQ(c.nKind, pColor->GetKind());
      if (c.nKind == QIMBA_LOAD_KIND_OWN)
        EXPECT_EQ(c.crLiteral, pColor->GetColor());
      else
        EXPECT_EQ(std::u16string(c.pColor), pColor->GetResID());
    }
  }
}

TEST_F(StyleFileTest, TransparentBackgroundAndMixColourWithoutColour) {
  ASSERT_TRUE(LoadOne(u"<background color='Transparent'/><filters><mixcolor opacity='9'/></filters>"));
  CQimbaStyle style;
  ASSERT_TRUE(m_file.GetStyleData(kName, &style));
  EXPECT_TRUE(style.GetBgColorCtrl()->IsHasBgColor());
  EXPECT_TRUE(style.GetBgColorCtrl()->IsTransparent());
  // Off: the colour handle keeps the off colour.
  EXPECT_TRUE(style.IsMixColorFilterSpecified());
  // Without enabled the filter is off, though an opacity is given and the group is marked.
  EXPECT_FALSE(style.GetMixColorFilterCtrl()->IsEnabled());
  EXPECT_EQ(0xFFFFFFFFu, style.GetMixColorFilterCtrl()->GetLoadColor()->GetColor());

  ASSERT_TRUE(LoadOne(u"<filters><mixcolor enabled='true'/></filters>"));
  ASSERT_TRUE(m_file.GetStyleData(kName, &style));
  COLORREF cr = 7;
  int nOpacity = 7;
  EXPECT_TRUE(style.GetMixColorFilterCtrl()->GetFilter(&cr, &nOpacity));
  EXPECT_EQ(0u, cr);
  EXPECT_EQ(0, nOpacity);
}

TEST_F(StyleFileTest, AlphaOpacityMustLieIn0To255) {
  // Text that is no number counts as 0, which is in range. 4294967296 is 2 to the power of 32 and
  // would become 0 if cut to 32 bits, so a range check made after such a cut would let it pass.
  const struct {
    const char16_t* pFilter;
    bool bLoads;
    int nOpacity;
    const char* pMessage;
  } cases[] = {
      {u"<alpha enabled='true' opacity='255'/>", true, 255, nullptr},
      {u"<alpha enabled='true' opacity='abc'/>", true, 0, nullptr},
      {u"<alpha enabled='true'/>", true, 0, nullptr},
      {u"<alpha enabled='true' opacity='256'/>", false, 0, "can not load style s, 256 is not valid alpha value"},
      {u"<alpha enabled='true' opacity='-1'/>", false, 0, "can not load style s, -1 is not valid alpha value"},
      {u"<alpha enabled='true' opacity='4294967296'/>", false, 0,
       "can not load style s, 4294967296 is not valid alpha value"},
      {u"<mixcolor enabled='true' opacity='300'/>", false, 0, "can not load style s, 300 is not valid alpha value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(qtest::U8(c.pFilter));
    ASSERT_TRUE(LoadOne(std::u16string(u"<filters>") + c.pFilter + u"</filters>"));
    CQimbaStyle style;
    EXPECT_EQ(c.bLoads, m_file.GetStyleData(kName, &style) != FALSE);
    std::vector<std::string> expected;
    if (c.pMessage != nullptr) {
      expected = {c.pMessage, "can not load style s"};
      // The caller's style stays as it was.
      EXPECT_FALSE(style.IsAlphaFilterSpecified() || style.IsMixColorFilterSpecified());
    } else {
      // -5 is no valid opacity, so a 0 found below was written by GetFilter.
      int nOpacity = -5;
      EXPECT_TRUE(style.GetAlphaFilterCtrl()->GetFilter(&nOpacity));
      EXPECT_EQ(c.nOpacity, nOpacity);
    }
    EXPECT_EQ(expected, m_log.NewMessages());
  }
}

TEST_F(StyleFileTest, BackgroundItemsAreCentredUnlessTold) {
  ASSERT_TRUE(LoadOne(
      u"<background><a/><b align='middle'/><c align='right' valign='top'/><d valign='low'/>"
      u"<e common-index='x' name=''/></background>"));
  CQimbaStyle style;
  ASSERT_TRUE(m_file.GetStyleData(kName, &style));
  CQimbaBgItemCtrl* pItems = style.GetBgItemCtrl();
  ASSERT_EQ(5, pItems->GetCount());
  // 5 is centre both ways, 0x01 and 0x04. Items b and d use words that are not valid for their
  // attribute and keep that default, while c gets right 2 and top 0.
  const UINT aligns[] = {5, 5, 2, 5, 5};
  for (int i = 0; i < 5; i++) EXPECT_EQ(aligns[i], pItems->GetAt(i)->GetAlign()) << i;
  CQimbaBgItem* pFirst = pItems->GetHead();
  RECT rc;
  pFirst->GetSrcRect(&rc);
  EXPECT_TRUE(IsRectLarge(&rc));
  pFirst->GetDstRect(&rc);
  EXPECT_TRUE(IsRectLarge(&rc));
  EXPECT_FALSE(pFirst->IsZoom());
  EXPECT_EQ(nullptr, pFirst->GetBitmap());
  // The common-index 'x' is not a number and reads as 0, without a message.
  EXPECT_EQ(0, pItems->GetTail()->GetCommonIndex());
  EXPECT_EQ((std::vector<std::string>{"can not load style s, middle is not valid for align",
                                      "can not load style s, low is not valid for valign"}),
            m_log.NewMessages());
}

TEST_F(StyleFileTest, UnreadableRectanglesFailTheStyle) {
  // Too few numbers, letters and an empty text fail alike. An empty rect is not taken as absent,
  // as an empty ID is, and it leaves two spaces in its message.
  const struct {
    const char16_t* pContent;
    const char* pMessage;
  } cases[] = {
      {u"<position rect='1,2,3'/>", "can not load style s, 1,2,3 is not a valid rect"},
      {u"<position rect=''/>", "can not load style s,  is not a valid rect"},
      {u"<text><drawtext rect='a,b,c,d' valign='bottom'/></text>", "can not load style s, a,b,c,d is not a valid rect"},
      {u"<background><i src-rect='1,1,1,1' dst-rect='9'/></background>", "can not load style s, 9 is not a valid rect"},
      {u"<background><i src-rect='x'/></background>", "can not load style s, x is not a valid rect"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(qtest::U8(c.pContent));
    // A later section would log if it were read.
    ASSERT_TRUE(LoadOne(std::u16string(c.pContent) + u"<filters><alpha opacity='999'/></filters>"));
    CQimbaStyle style;
    EXPECT_FALSE(m_file.GetStyleData(kName, &style));
    // Just the cause and the closing line: reading stops at the first bad rect, before the
    // filters.
    EXPECT_EQ((std::vector<std::string>{c.pMessage, "can not load style s"}), m_log.NewMessages());
    EXPECT_EQ(0, m_file.GetCachedStyleCount());
  }
}

TEST_F(StyleFileTest, EmptyIdsCountAsAbsent) {
  ASSERT_TRUE(LoadOne(u"<text color=''><font id=''/></text><background color=''><i id=''/></background>"
                      u"<filters><mixcolor enabled='true' color=''/></filters>"));
  CQimbaStyle style;
  ASSERT_TRUE(m_file.GetStyleData(kName, &style));
  EXPECT_FALSE(style.IsTextColorSpecified());
  // The font element is marked by being there, even with an empty ID, while the colour attributes
  // are marked only when they hold something.
  EXPECT_TRUE(style.IsFontSpecified());
  EXPECT_EQ(QIMBA_LOAD_KIND_OWN, style.GetFontCtrl()->GetKind());
  EXPECT_FALSE(style.IsBgColorSpecified());
  EXPECT_FALSE(style.GetBgColorCtrl()->IsHasBgColor());
  EXPECT_EQ(nullptr, style.GetBgItemCtrl()->GetHead()->GetBitmap());
  COLORREF cr = 7;
  int nOpacity;
  EXPECT_TRUE(style.GetMixColorFilterCtrl()->GetFilter(&cr, &nOpacity));
  // An enabled filter with an empty colour gives 0, black, just as one without the attribute does.
  EXPECT_EQ(0u, cr);
  EXPECT_TRUE(m_log.NewMessages().empty());
}
