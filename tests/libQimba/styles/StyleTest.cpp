// Style objects: the values of a new style, deep copies with their marks,
// forwarding to an owner layer, and the merge of a common and a loaded style.
#include "OwnerRecorder.h"
#include "QimbaAlphaFilterCtrl.h"
#include "QimbaBgColorCtrl.h"
#include "QimbaBgItemCtrl.h"
#include "QimbaDrawTextCtrl.h"
#include "QimbaFontCtrl.h"
#include "QimbaLoadKind.h"
#include "QimbaMixColorFilterCtrl.h"
#include "QimbaStyle.h"
#include "StyleFixture.h"
#include "inner/MVGeometry.h"
#include "support/BreakCatcher.h"

using namespace styletest;

namespace {

// The fourteen marks, in the order of the data block.
struct Mark {
  const char* pName;
  // Pointers to the setter and getter let the tests loop over the marks with (style.*pfnSet)(TRUE)
  // instead of repeating each check.
  void (CQimbaStyle::*pfnSet)(BOOL);
  BOOL (CQimbaStyle::*pfnIs)() const;
};
// The position in this table is the index in the vector Marks() returns. The tests write its
// length as 14, so a new mark needs both changed.
const Mark kMarks[] = {
    {"position", &CQimbaStyle::SetPositionSpecified, &CQimbaStyle::IsPositionSpecified},
    {"visible", &CQimbaStyle::SetVisibleSpecified, &CQimbaStyle::IsVisibleSpecified},
    {"enabled", &CQimbaStyle::SetEnabledSpecified, &CQimbaStyle::IsEnabledSpecified},
    {"container", &CQimbaStyle::SetContainerSpecified, &CQimbaStyle::IsContainerSpecified},
    {"text colour", &CQimbaStyle::SetTextColorSpecified, &CQimbaStyle::IsTextColorSpecified},
    {"text ID", &CQimbaStyle::SetTextIDSpecified, &CQimbaStyle::IsTextIDSpecified},
    {"no-draw", &CQimbaStyle::SetNoDrawSpecified, &CQimbaStyle::IsNoDrawSpecified},
    {"no-input", &CQimbaStyle::SetNoInputSpecified, &CQimbaStyle::IsNoInputSpecified},
    {"font", &CQimbaStyle::SetFontSpecified, &CQimbaStyle::IsFontSpecified},
    {"drawtext", &CQimbaStyle::SetDrawTextSpecified, &CQimbaStyle::IsDrawTextSpecified},
    {"bg colour", &CQimbaStyle::SetBgColorSpecified, &CQimbaStyle::IsBgColorSpecified},
    {"bg items", &CQimbaStyle::SetBgItemsSpecified, &CQimbaStyle::IsBgItemsSpecified},
    {"alpha", &CQimbaStyle::SetAlphaFilterSpecified, &CQimbaStyle::IsAlphaFilterSpecified},
    {"mixcolor", &CQimbaStyle::SetMixColorFilterSpecified, &CQimbaStyle::IsMixColorFilterSpecified},
};

// A snapshot of the marks for whole-vector comparison. The test against FALSE turns any non-zero
// BOOL into true, so equal marks compare equal.
std::vector<bool> Marks(const CQimbaStyle& style) {
  std::vector<bool> marks;
  for (const Mark& mark : kMarks) marks.push_back((style.*mark.pfnIs)() != FALSE);
  return marks;
}

CQimbaBgItem NamedItem(const char16_t* pName) {
  CQimbaBgItem item;
  item.SetName(pName);
  return item;
}

RECT Rect(LONG l, LONG t, LONG r, LONG b) { return RECT{l, t, r, b}; }

}  // namespace

TEST_F(StyleTest, NewStyleHasTheDocumentedValuesAndNoMarks) {
  CQimbaStyle style;
  // Filled with nines so that the zeros expected below must have been written by GetPosition.
  RECT rc = Rect(9, 9, 9, 9);
  EXPECT_EQ(LAYER_POS_WINDOW, style.GetPosition(&rc));
  EXPECT_TRUE(SameRect(Rect(0, 0, 0, 0), rc));
  EXPECT_TRUE(style.IsVisible());
  EXPECT_TRUE(style.IsEnabled());
  EXPECT_FALSE(style.IsContainer());
  EXPECT_FALSE(style.IsNoDraw());
  EXPECT_FALSE(style.IsNoInput());
  EXPECT_EQ(RGB(0, 0, 0), style.GetTextColor());
  EXPECT_EQ(std::u16string(u""), style.GetTextID());
  // The merge test relies on this default: a font of the resource kind can then only have come
  // from the common style.
  EXPECT_EQ(QIMBA_LOAD_KIND_OWN, style.GetFontCtrl()->GetKind());
  style.GetDrawTextCtrl()->GetRect(&rc);
  EXPECT_TRUE(IsRectLarge(&rc));
  EXPECT_EQ(0x25u, style.GetDrawTextCtrl()->GetFormat());
  // No colour and not transparent is a state of its own, distinct from a holder on which
  // SetTransparent(FALSE) was called.
  EXPECT_FALSE(style.GetBgColorCtrl()->IsHasBgColor());
  EXPECT_FALSE(style.GetBgColorCtrl()->IsTransparent());
  EXPECT_EQ(0, style.GetBgItemCtrl()->GetCount());
  EXPECT_FALSE(style.GetAlphaFilterCtrl()->IsEnabled());
  EXPECT_FALSE(style.GetMixColorFilterCtrl()->IsEnabled());
  EXPECT_EQ(nullptr, style.GetOwnerLayer());
  EXPECT_EQ(std::vector<bool>(14, false), Marks(style));
}

TEST_F(StyleTest, EachMarkIsItsOwn) {
  for (size_t i = 0; i < std::size(kMarks); i++) {
    SCOPED_TRACE(kMarks[i].pName);
    // A fresh style per mark, so that an effect left by an earlier mark cannot hide a setter that
    // touches its neighbour.
    CQimbaStyle style;
    (style.*kMarks[i].pfnSet)(TRUE);
    std::vector<bool> expected(14, false);
    expected[i] = true;
    EXPECT_EQ(expected, Marks(style));
    (style.*kMarks[i].pfnSet)(FALSE);
    EXPECT_EQ(std::vector<bool>(14, false), Marks(style));
  }
}

TEST_F(StyleTest, CopyIsDeepAndCarriesEveryValueAndMark) {
  CQimbaStyle source;
  // The values here differ from those of a new style, for instance hidden instead of visible, so a
  // field the copy forgot would show its default and fail.
  RECT rcPos = Rect(1, 2, 30, 40);
  source.SetPosition(&rcPos, LAYER_POS_PARENT);
  source.SetVisible(FALSE);
  source.SetEnabled(FALSE);
  source.SetContainer(TRUE);
  source.SetNoDraw(TRUE);
  source.SetNoInput(TRUE);
  source.SetTextColor(u"text");
  // At 29 characters, this would expose a copy that cuts the text at a short fixed length.
  source.SetTextID(u"a-text-id-longer-than-sixteen");
  source.GetFontCtrl()->SetFontFromRes(u"title.font");
  RECT rcText = Rect(2, 2, 8, 8);
  source.GetDrawTextCtrl()->SetRect(&rcText);
  source.GetDrawTextCtrl()->SetFormat(0x22);
  source.GetBgColorCtrl()->SetColor(RGB(1, 2, 3));
  source.GetBgItemCtrl()->AddTail(NamedItem(u"one"));
  source.GetBgItemCtrl()->AddTail(NamedItem(u"two"));
  source.GetAlphaFilterCtrl()->SetFilter(TRUE, 128);
  source.GetMixColorFilterCtrl()->SetFilterFromRes(TRUE, u"mix", 64);
  // Marks 0, 2, 4 and so on up to 12 are set. The alternation catches a copy that sets all, sets
  // none or shifts them by one.
  for (size_t i = 0; i < std::size(kMarks); i += 2) (source.*kMarks[i].pfnSet)(TRUE);

  // Both ways of copying are checked alike. The assigned style already exists, so its own values
  // have to be replaced.
  CQimbaStyle copy(source);
  CQimbaStyle assigned;
  assigned = source;
  for (CQimbaStyle* pStyle : {&copy, &assigned}) {
    RECT rc;
    EXPECT_EQ(LAYER_POS_PARENT, pStyle->GetPosition(&rc));
    EXPECT_TRUE(SameRect(rcPos, rc));
    EXPECT_FALSE(pStyle->IsVisible());
    EXPECT_FALSE(pStyle->IsEnabled());
    EXPECT_TRUE(pStyle->IsContainer());
    EXPECT_TRUE(pStyle->IsNoDraw());
    EXPECT_TRUE(pStyle->IsNoInput());
    EXPECT_EQ(RGB(0x11, 0x22, 0x33), pStyle->GetTextColor());
    EXPECT_EQ(std::u16string(u"a-text-id-longer-than-sixteen"), pStyle->GetTextID());
    EXPECT_EQ(std::u16string(u"title.font"), pStyle->GetFontCtrl()->GetResID());
    pStyle->GetDrawTextCtrl()->GetRect(&rc);
    EXPECT_TRUE(SameRect(rcText, rc));
    EXPECT_EQ(0x22u, pStyle->GetDrawTextCtrl()->GetFormat());
    EXPECT_EQ(RGB(1, 2, 3), pStyle->GetBgColorCtrl()->GetColor());
    // Fatal on purpose: the lines below dereference the head and the tail.
    ASSERT_EQ(2, pStyle->GetBgItemCtrl()->GetCount());
    // Different addresses show that the items were duplicated and not shared with the source.
    EXPECT_NE(source.GetBgItemCtrl()->GetHead(), pStyle->GetBgItemCtrl()->GetHead());
    EXPECT_EQ(std::u16string(u"two"), pStyle->GetBgItemCtrl()->GetTail()->GetName());
    int nOpacity = 0;
    EXPECT_TRUE(pStyle->GetAlphaFilterCtrl()->GetFilter(&nOpacity));
    EXPECT_EQ(128, nOpacity);
    COLORREF crMix = 0;
    EXPECT_TRUE(pStyle->GetMixColorFilterCtrl()->GetFilter(&crMix, &nOpacity));
    EXPECT_EQ(RGB(0, 0, 0xFF), crMix);
    EXPECT_EQ(64, nOpacity);
    EXPECT_EQ(Marks(source), Marks(*pStyle));
  }
  // Copies hold references of their own: the source's going gives back nothing
  // the copies still use.
  EXPECT_TRUE(m_log.NewMessages().empty());
}

TEST_F(StyleTest, AssigningTwoItemsOntoFiveLeavesTwoIndependentItems) {
  CQimbaStyle two, five;
  two.GetBgItemCtrl()->AddTail(NamedItem(u"a"));
  two.GetBgItemCtrl()->AddTail(NamedItem(u"b"));
  for (int i = 0; i < 5; i++) five.GetBgItemCtrl()->AddTail(NamedItem(u"old"));
  // The old list is replaced, not appended to or overwritten in part: 5 items become 2, not 7 or
  // 5.
  five = two;
  ASSERT_EQ(2, five.GetBgItemCtrl()->GetCount());
  five.GetBgItemCtrl()->GetHead()->SetName(u"changed");
  RECT rc = Rect(1, 1, 2, 2);
  // Changes a second field through the copy; the source's head must keep the large rectangle of a
  // new item.
  five.GetBgItemCtrl()->GetHead()->SetDstRect(&rc);
  EXPECT_EQ(std::u16string(u"a"), two.GetBgItemCtrl()->GetHead()->GetName());
  two.GetBgItemCtrl()->GetHead()->GetDstRect(&rc);
  EXPECT_TRUE(IsRectLarge(&rc));
}

TEST_F(StyleTest, SelfAssignmentChangesNothingAndForwardsNothing) {
  CQimbaStyle style;
  OwnerRecorder owner(&style);
  style.GetBgItemCtrl()->AddTail(NamedItem(u"kept"));
  style.SetTextColor(u"text");
  style.SetVisibleSpecified(TRUE);
  // Attached after the values are set, so that what the recorder sees can only come from the
  // assignment.
  style.SetOwnerLayer(owner.Layer());
  CQimbaStyle& same = style;
  // Assigning another style forwards six calls to the owner, so an empty record shows that
  // self-assignment never gets that far.
  style = same;
  EXPECT_TRUE(owner.m_calls.empty());
  EXPECT_EQ(1, style.GetBgItemCtrl()->GetCount());
  EXPECT_TRUE(style.IsVisibleSpecified());
  EXPECT_EQ(RGB(0x11, 0x22, 0x33), style.GetTextColor());
  // The recorder was declared after the style and is destroyed before it, so the style must let go
  // of it here.
  style.SetOwnerLayer(NULL);
}

TEST_F(StyleTest, StyleWithAnOwnerForwardsPositionAndFlagsToTheLayer) {
  CQimbaStyle style;
  OwnerRecorder owner(&style);
  style.SetOwnerLayer(owner.Layer());
  EXPECT_EQ(owner.Layer(), style.GetOwnerLayer());
  RECT rc = Rect(5, 6, 7, 8);
  style.SetPosition(&rc, LAYER_POS_PARENT);
  style.SetVisible(FALSE);
  style.SetEnabled(FALSE);
  style.SetContainer(TRUE);
  style.SetNoDraw(TRUE);
  style.SetNoInput(TRUE);
  // The recorder has just stored TRUE for container, no-draw and no-input. Answering FALSE proves
  // that the getters ask the layer and not the style's fields.
  owner.m_bAnswer = FALSE;
  EXPECT_FALSE(style.IsVisible());
  EXPECT_FALSE(style.IsEnabled());
  EXPECT_FALSE(style.IsContainer());
  EXPECT_FALSE(style.IsNoDraw());
  EXPECT_FALSE(style.IsNoInput());
  // LAYER_POS_PARENT appears as 1, and redraw is asked for. The second argument of ShowLayer and
  // EnableLayer is 0: the style passes on its own flag only, not the common one.
  EXPECT_EQ((std::vector<std::string>{"SetLayerPosition(5,6,7,8,1,1)", "ShowLayer(0,0)", "EnableLayer(0,0)",
                                      "SetLayerContainer(1)", "SetLayerNoDraw(1)", "SetLayerNoInput(1)",
                                      "IsLayerVisible", "IsLayerEnabled", "IsLayerContainer", "IsLayerNoDraw",
                                      "IsLayerNoInput"}),
            owner.m_calls);
  // GetPosition reads the style's own fields, which the layer stored.
  owner.m_calls.clear();
  RECT rcGot;
  EXPECT_EQ(LAYER_POS_PARENT, style.GetPosition(&rcGot));
  EXPECT_TRUE(SameRect(rc, rcGot));
  EXPECT_TRUE(owner.m_calls.empty());

  // Without the owner the style answers from its own fields again.
  style.SetOwnerLayer(NULL);
  // TRUE although the recorder still answers FALSE: this is the value the recorder wrote into the
  // data block when the call was forwarded.
  EXPECT_TRUE(style.IsContainer());
  EXPECT_FALSE(style.IsVisible());
  EXPECT_TRUE(owner.m_calls.empty());
}

TEST_F(StyleTest, AssigningOntoAnOwnedStyleMovesAndReflagsTheLayer) {
  CQimbaStyle source;
  RECT rc = Rect(10, 20, 30, 40);
  // Only the position and no-input are set; the other flags keep the values of a new style.
  source.SetPosition(&rc, LAYER_POS_WINDOW);
  source.SetNoInput(TRUE);
  CQimbaStyle owned;
  OwnerRecorder owner(&owned);
  owned.SetOwnerLayer(owner.Layer());
  // Six calls go out, also for flags that do not change, such as ShowLayer(1,0). An owner must
  // accept being told what it already has.
  owned = source;
  EXPECT_EQ((std::vector<std::string>{"SetLayerPosition(10,20,30,40,0,1)", "ShowLayer(1,0)", "EnableLayer(1,0)",
                                      "SetLayerContainer(0)", "SetLayerNoDraw(0)", "SetLayerNoInput(1)"}),
            owner.m_calls);
  // The owner itself is never copied.
  EXPECT_EQ(owner.Layer(), owned.GetOwnerLayer());
  // A copy of an owned style starts without an owner, so it answers from its own fields and cannot
  // move the layer.
  CQimbaStyle copy(owned);
  EXPECT_EQ(nullptr, copy.GetOwnerLayer());
  owned.SetOwnerLayer(NULL);
}

TEST_F(StyleTest, MergeTakesHiddenFromTheCommonStyleAndTheRestWithItsMarksFromTheLoaded) {
  CQimbaStyle common;
  common.SetVisible(FALSE);
  common.SetVisibleSpecified(TRUE);
  CQimbaStyle loaded;
  RECT rc = Rect(3, 4, 50, 60);
  loaded.SetPosition(&rc, LAYER_POS_PARENT);
  loaded.SetPositionSpecified(TRUE);
  loaded.SetVisible(TRUE);
  loaded.SetVisibleSpecified(TRUE);
  CQimbaStyle merged;
  // Both styles mark visible. The common style's mark decides, so FALSE wins over the loaded TRUE,
  // while the position, unmarked in the common style, comes from the loaded one.
  merged.MergeStyle(&common, &loaded);
  EXPECT_FALSE(merged.IsVisible());
  RECT rcGot;
  EXPECT_EQ(LAYER_POS_PARENT, merged.GetPosition(&rcGot));
  EXPECT_TRUE(SameRect(rc, rcGot));
  EXPECT_TRUE(merged.IsVisibleSpecified());
  EXPECT_TRUE(merged.IsPositionSpecified());
  // Marks are taken from the loaded style as a whole, not joined with those of the common style.
  EXPECT_EQ(Marks(loaded), Marks(merged));
}

TEST_F(StyleTest, MergedItemsAreAlwaysTheLoadedStyles) {
  CQimbaStyle common;
  for (int i = 0; i < 3; i++) common.GetBgItemCtrl()->AddTail(NamedItem(u"common"));
  // Marked on purpose: for background items the common style's mark does not count.
  common.SetBgItemsSpecified(TRUE);
  CQimbaStyle loaded;
  CQimbaStyle merged;
  merged.GetBgItemCtrl()->AddTail(NamedItem(u"before"));
  // The loaded style has no items, so the result has none either. Neither the three common items
  // nor the earlier one in the target survive.
  merged.MergeStyle(&common, &loaded);
  EXPECT_EQ(0, merged.GetBgItemCtrl()->GetCount());
  EXPECT_FALSE(merged.IsBgItemsSpecified());
  EXPECT_EQ(3, common.GetBgItemCtrl()->GetCount());
}

// Each group comes from the common style exactly when the common style marks it.
TEST_F(StyleTest, MergeTakesEachGroupByItsOwnMark) {
  // pfnSetCommon gives the common style a value that a new style does not have, and pfnFromCommon
  // recognises that value in the result. The predicate must be false for a new style, or the
  // unmarked round would fail.
  struct Group {
    const char* pName;
    void (CQimbaStyle::*pfnMark)(BOOL);
    void (*pfnSetCommon)(CQimbaStyle&);
    bool (*pfnFromCommon)(CQimbaStyle&);
  };
  // Thirteen groups for fourteen marks: background items are left out because they do not follow
  // this rule.
  const Group groups[] = {
      {"position", &CQimbaStyle::SetPositionSpecified,
       [](CQimbaStyle& s) { RECT rc = {1, 1, 9, 9}; s.SetPosition(&rc, LAYER_POS_PARENT); },
       [](CQimbaStyle& s) { RECT rc; return s.GetPosition(&rc) == LAYER_POS_PARENT && rc.right == 9; }},
      {"visible", &CQimbaStyle::SetVisibleSpecified, [](CQimbaStyle& s) { s.SetVisible(FALSE); },
       [](CQimbaStyle& s) { return !s.IsVisible(); }},
      {"enabled", &CQimbaStyle::SetEnabledSpecified, [](CQimbaStyle& s) { s.SetEnabled(FALSE); },
       [](CQimbaStyle& s) { return !s.IsEnabled(); }},
      {"container", &CQimbaStyle::SetContainerSpecified, [](CQimbaStyle& s) { s.SetContainer(TRUE); },
       [](CQimbaStyle& s) { return s.IsContainer() != FALSE; }},
      {"text colour", &CQimbaStyle::SetTextColorSpecified, [](CQimbaStyle& s) { s.SetTextColor(RGB(9, 9, 9)); },
       [](CQimbaStyle& s) { return s.GetTextColor() == RGB(9, 9, 9); }},
      {"text ID", &CQimbaStyle::SetTextIDSpecified, [](CQimbaStyle& s) { s.SetTextID(u"common"); },
       [](CQimbaStyle& s) { return std::u16string(s.GetTextID()) == u"common"; }},
      {"no-draw", &CQimbaStyle::SetNoDrawSpecified, [](CQimbaStyle& s) { s.SetNoDraw(TRUE); },
       [](CQimbaStyle& s) { return s.IsNoDraw() != FALSE; }},
      {"no-input", &CQimbaStyle::SetNoInputSpecified, [](CQimbaStyle& s) { s.SetNoInput(TRUE); },
       [](CQimbaStyle& s) { return s.IsNoInput() != FALSE; }},
      {"font", &CQimbaStyle::SetFontSpecified, [](CQimbaStyle& s) { s.GetFontCtrl()->SetFontFromRes(u"title.font"); },
       [](CQimbaStyle& s) { return s.GetFontCtrl()->GetKind() == QIMBA_LOAD_KIND_RES; }},
      {"drawtext", &CQimbaStyle::SetDrawTextSpecified, [](CQimbaStyle& s) { s.GetDrawTextCtrl()->SetFormat(0x28); },
       [](CQimbaStyle& s) { return s.GetDrawTextCtrl()->GetFormat() == 0x28u; }},
      {"bg colour", &CQimbaStyle::SetBgColorSpecified, [](CQimbaStyle& s) { s.GetBgColorCtrl()->SetTransparent(TRUE); },
       [](CQimbaStyle& s) { return s.GetBgColorCtrl()->IsTransparent() != FALSE; }},
      {"alpha", &CQimbaStyle::SetAlphaFilterSpecified,
       [](CQimbaStyle& s) { s.GetAlphaFilterCtrl()->SetFilter(TRUE, 7); },
       [](CQimbaStyle& s) { return s.GetAlphaFilterCtrl()->IsEnabled() != FALSE; }},
      {"mixcolor", &CQimbaStyle::SetMixColorFilterSpecified,
       [](CQimbaStyle& s) { s.GetMixColorFilterCtrl()->SetFilter(TRUE, RGB(1, 1, 1), 7); },
       [](CQimbaStyle& s) { return s.GetMixColorFilterCtrl()->IsEnabled() != FALSE; }},
  };
  for (const Group& group : groups) {
    // The unmarked round matters as much as the other: a value set in the common style without its
    // mark must be ignored.
    for (bool bMarked : {false, true}) {
      SCOPED_TRACE(std::string(group.pName) + (bMarked ? " marked" : " unmarked"));
      // New styles each round, so nothing merged earlier can be taken for a result.
      CQimbaStyle common, loaded, merged;
      group.pfnSetCommon(common);
      if (bMarked) (common.*group.pfnMark)(TRUE);
      merged.MergeStyle(&common, &loaded);
      EXPECT_EQ(bMarked, group.pfnFromCommon(merged));
      // The loaded style has no marks, so the merged one has none, even in the round where the
      // common style's mark chose the value.
      EXPECT_EQ(std::vector<bool>(14, false), Marks(merged));
    }
  }
}

TEST_F(StyleTest, MergeIntoAnOwnedStyleForwardsToTheLayer) {
  CQimbaStyle common, loaded, owned;
  common.SetNoDraw(TRUE);
  common.SetNoDrawSpecified(TRUE);
  OwnerRecorder owner(&owned);
  owned.SetOwnerLayer(owner.Layer());
  owned.MergeStyle(&common, &loaded);
  // Only no-draw comes from the common style, hence SetLayerNoDraw(1). The other five calls carry
  // the loaded style's default values.
  EXPECT_EQ((std::vector<std::string>{"SetLayerPosition(0,0,0,0,0,1)", "ShowLayer(1,0)", "EnableLayer(1,0)",
                                      "SetLayerContainer(0)", "SetLayerNoDraw(1)", "SetLayerNoInput(0)"}),
            owner.m_calls);
  owned.SetOwnerLayer(NULL);
  // Read without an owner, so this is the field the recorder stored during the merge.
  EXPECT_TRUE(owned.IsNoDraw());
}

TEST_F(StyleTest, MergeMayNameTheStyleItself) {
  qtest::BreakCatcher breaks;
  CQimbaStyle common, style;
  style.SetTextColor(u"text");
  style.GetBgItemCtrl()->AddTail(NamedItem(u"own"));
  style.SetFontSpecified(TRUE);
  common.SetVisible(FALSE);
  common.SetVisibleSpecified(TRUE);
  // The target is also the loaded style. A merge that cleared the target before reading would lose
  // the text colour, the item and the font mark checked below.
  style.MergeStyle(&common, &style);
  EXPECT_EQ(0, breaks.Count());
  EXPECT_FALSE(style.IsVisible());
  EXPECT_EQ(RGB(0x11, 0x22, 0x33), style.GetTextColor());
  EXPECT_EQ(1, style.GetBgItemCtrl()->GetCount());
  EXPECT_TRUE(style.IsFontSpecified());
}

TEST_F(StyleTest, TextIdAndColour) {
  CQimbaStyle style;
  style.SetTextID(u"hello");
  EXPECT_EQ(std::u16string(u"hello"), style.GetTextID());
  // NULL is allowed here and clears the ID, whereas SetTextColor takes NULL as a programming
  // error.
  style.SetTextID(NULL);
  EXPECT_EQ(std::u16string(u""), style.GetTextID());
  // An ID the skin does not define is no programming error: the colour falls back to black and one
  // message is logged.
  style.SetTextColor(u"nothere");
  EXPECT_EQ(RGB(0, 0, 0), style.GetTextColor());
  EXPECT_EQ((std::vector<std::string>{"load color id nothere failed, use black"}), m_log.NewMessages());
  style.SetTextColor(RGB(4, 5, 6));
  EXPECT_EQ(RGB(4, 5, 6), style.GetTextColor());
}

TEST_F(StyleTest, MisuseIsAProgrammingErrorThatChangesNothing) {
  qtest::BreakCatcher breaks;
  CQimbaStyle style;
  RECT rc = Rect(1, 2, 3, 4);
  // Set to values other than the defaults, so the checks after the loop can tell "unchanged" from
  // "reset".
  style.SetPosition(&rc, LAYER_POS_PARENT);
  style.SetTextColor(RGB(7, 7, 7));
  // The merge cases pass the style itself as the other argument, which leaves NULL as the one
  // thing wrong with the call.
  const std::vector<std::pair<const char*, void (*)(CQimbaStyle&)>> misuses = {
      {"SetPosition(NULL)", [](CQimbaStyle& s) { s.SetPosition(NULL, 0); }},
      {"GetPosition(NULL)", [](CQimbaStyle& s) { EXPECT_EQ(LAYER_POS_PARENT, s.GetPosition(NULL)); }},
      {"SetTextColor(NULL)", [](CQimbaStyle& s) { s.SetTextColor((const WCHAR*)NULL); }},
      {"SetTextColor(empty)", [](CQimbaStyle& s) { s.SetTextColor(u""); }},
      {"MergeStyle(NULL, x)", [](CQimbaStyle& s) { s.MergeStyle(NULL, &s); }},
      {"MergeStyle(x, NULL)", [](CQimbaStyle& s) { s.MergeStyle(&s, NULL); }},
  };
  for (const auto& misuse : misuses) {
    SCOPED_TRACE(misuse.first);
    breaks.Reset();
    misuse.second(style);
    EXPECT_EQ(1, breaks.Count());
  }
  RECT rcGot;
  EXPECT_EQ(LAYER_POS_PARENT, style.GetPosition(&rcGot));
  EXPECT_TRUE(SameRect(rc, rcGot));
  EXPECT_EQ(RGB(7, 7, 7), style.GetTextColor());
  // One log message for each of the six misuses, counted together because the log is not read
  // inside the loop.
  EXPECT_EQ(6u, m_log.NewMessages().size());
}

TEST_F(StyleTest, AnOwnerNeedsTheLayerOperations) {
  // The table is shared by the whole process, so it is saved here and put back at the end. The
  // checks between are EXPECTs, which do not return early and skip the restoring.
  const MvStyleOwnerOps* pSaved = MvGetStyleOwnerOps();
  MvSetStyleOwnerOps(NULL);
  qtest::BreakCatcher breaks;
  CQimbaStyle style;
  // The address of an int serves as a layer that must never be used: SetOwnerLayer has to refuse
  // it without looking behind the pointer.
  int nStandIn = 0;
  style.SetOwnerLayer(reinterpret_cast<CQimbaLayer*>(&nStandIn));
  EXPECT_EQ(1, breaks.Count());
  EXPECT_EQ(nullptr, style.GetOwnerLayer());
  // With the owner refused, the style works on its own fields and does not call through the empty
  // table.
  style.SetVisible(FALSE);
  EXPECT_FALSE(style.IsVisible());
  MvSetStyleOwnerOps(pSaved);
}
