// A stack of at most MAX_QUICK_STACK entries in an inline array: it never
// allocates, which bounds the depth of the tree walks that use it.
#pragma once

#include <windows.h>

#include "inner/MVDebug.h"

#define MAX_QUICK_STACK 64

// The pair entry of the walks that carry two pointers; each pair starts zeroed.
template <class FIRST, class SECOND>
struct CQuickPair {
  FIRST first = FIRST();
  SECOND second = SECOND();
};

template <class TYPE>
class CQuickStack {
 public:
  CQuickStack() : m_nStack(0) {}

  // FALSE, and nothing stored, when the stack is full.
  BOOL Push(const TYPE& item) {
    MV_ASSERT(m_nStack < MAX_QUICK_STACK);
    if (m_nStack >= MAX_QUICK_STACK) return FALSE;
    m_Stack[m_nStack++] = item;
    return TRUE;
  }

  // FALSE when empty; *pItem is then untouched.
  BOOL Pop(TYPE* pItem) {
    if (0 == m_nStack) return FALSE;
    *pItem = m_Stack[--m_nStack];
    return TRUE;
  }

  // Null when empty.
  TYPE* Top() {
    MV_ASSERT(!IsStackEmpty());
    if (IsStackEmpty()) return NULL;
    return &m_Stack[m_nStack - 1];
  }

  BOOL IsStackEmpty() const { return 0 == m_nStack; }
  UINT GetCount() const { return m_nStack; }

 protected:
  TYPE m_Stack[MAX_QUICK_STACK];
  UINT m_nStack;
};
