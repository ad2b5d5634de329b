// A stand-in owner layer for a style: it records every layer operation the
// style calls and, as a layer does, stores the value in the style's data block.
// It is installed as the style owner operations for the life of the object.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "QimbaStyle.h"
#include "QimbaStyleData.h"
#include "inner/MVStyleOwner.h"

namespace styletest {

// Puts a table of recording functions into the shared owner-operations slot and restores the
// previous table when destroyed, so recorders must end in reverse order of creation. A style given
// Layer() as its owner calls these functions with that pointer, which Self turns back into the
// recorder. Setters append a line to m_calls and write to the style's data block; queries append
// their name and return m_bAnswer. Detach the style before the recorder goes, or it keeps a
// dangling owner.
class OwnerRecorder {
 public:
  explicit OwnerRecorder(CQimbaStyle* pStyle) : m_pStyle(pStyle), m_pPrevOps(MvGetStyleOwnerOps()) {
    MvSetStyleOwnerOps(&s_ops);
  }
  ~OwnerRecorder() { MvSetStyleOwnerOps(m_pPrevOps); }
  OwnerRecorder(const OwnerRecorder&) = delete;
  OwnerRecorder& operator=(const OwnerRecorder&) = delete;

  // The result is only a handle: no CQimbaLayer is behind it, so nothing may call a layer member
  // through it.
  CQimbaLayer* Layer() { return reinterpret_cast<CQimbaLayer*>(this); }
  std::vector<std::string> m_calls;
  // What the layer answers to the flag queries (its ancestors included).
  BOOL m_bAnswer = TRUE;

 private:
  static OwnerRecorder* Self(const CQimbaLayer* p) {
    return reinterpret_cast<OwnerRecorder*>(const_cast<CQimbaLayer*>(p));
  }
  static CQimbaStyleData* Data(const CQimbaLayer* p) { return Self(p)->m_pStyle->GetData(); }
  static void Record(const CQimbaLayer* p, const std::string& strCall) { Self(p)->m_calls.push_back(strCall); }
  static std::string B(BOOL b) { return b ? "1" : "0"; }

  static void SetLayerPosition(CQimbaLayer* p, const RECT* lpRect, int posWay, BOOL bRedraw) {
    Record(p, "SetLayerPosition(" + std::to_string(lpRect->left) + "," + std::to_string(lpRect->top) + "," +
                  std::to_string(lpRect->right) + "," + std::to_string(lpRect->bottom) + "," +
                  std::to_string(posWay) + "," + B(bRedraw) + ")");
    // Written straight into the data block, since the style's own setter would forward to this
    // function again.
    Data(p)->m_rcPosition = *lpRect;
    Data(p)->m_posWay = posWay;
  }
  // bAlsoCommon is recorded but has no effect on what is stored.
  static void ShowLayer(CQimbaLayer* p, BOOL b, BOOL bAlsoCommon) {
    Record(p, "ShowLayer(" + B(b) + "," + B(bAlsoCommon) + ")");
    Data(p)->m_bVisible = b;
  }
  static void EnableLayer(CQimbaLayer* p, BOOL b, BOOL bAlsoCommon) {
    Record(p, "EnableLayer(" + B(b) + "," + B(bAlsoCommon) + ")");
    Data(p)->m_bEnabled = b;
  }
  static void SetLayerContainer(CQimbaLayer* p, BOOL b) {
    Record(p, "SetLayerContainer(" + B(b) + ")");
    Data(p)->m_bContainer = b;
  }
  static void SetLayerNoDraw(CQimbaLayer* p, BOOL b) {
    Record(p, "SetLayerNoDraw(" + B(b) + ")");
    Data(p)->m_bNoDraw = b;
  }
  static void SetLayerNoInput(CQimbaLayer* p, BOOL b) {
    Record(p, "SetLayerNoInput(" + B(b) + ")");
    Data(p)->m_bNoInput = b;
  }
  // Answers without looking at the stored data, so a test can tell a forwarded query from a read
  // of the style's own field.
  static BOOL Query(const CQimbaLayer* p, const char* pName) {
    Record(p, pName);
    return Self(p)->m_bAnswer;
  }
  static BOOL IsLayerVisible(const CQimbaLayer* p) { return Query(p, "IsLayerVisible"); }
  static BOOL IsLayerEnabled(const CQimbaLayer* p) { return Query(p, "IsLayerEnabled"); }
  static BOOL IsLayerContainer(const CQimbaLayer* p) { return Query(p, "IsLayerContainer"); }
  static BOOL IsLayerNoDraw(const CQimbaLayer* p) { return Query(p, "IsLayerNoDraw"); }
  static BOOL IsLayerNoInput(const CQimbaLayer* p) { return Query(p, "IsLayerNoInput"); }

  // Filled by position. Several entries share a signature, so two swapped ones would still compile
  // and record the wrong name.
  static constexpr MvStyleOwnerOps s_ops = {
      &SetLayerPosition, &ShowLayer,      &EnableLayer,      &SetLayerContainer,
      &SetLayerNoDraw,   &SetLayerNoInput, &IsLayerVisible,  &IsLayerEnabled,
      &IsLayerContainer, &IsLayerNoDraw,  &IsLayerNoInput};

  CQimbaStyle* m_pStyle;
  const MvStyleOwnerOps* m_pPrevOps;
};

}  // namespace styletest
