// A chain of raw memory blocks, each holding a fixed number of equal-sized
// elements right behind the block's next pointer. Blocks are only released all
// together, which lets the containers recycle elements through free lists.
#pragma once

#include <windows.h>

struct CMvPlex {
  CMvPlex* pNext;  // the chain runs from the newest block to the oldest

  // The first element, directly behind the next pointer.
  void* data() { return this + 1; }

  // Allocates a block of nMax elements of cbElement bytes (not zeroed) and makes
  // it the new head of *ppHead. Null when the arguments are not positive, when
  // the byte count does not fit in 32 bits, or when memory runs out.
  static CMvPlex* AllocBlock(CMvPlex** ppHead, UINT nMax, UINT cbElement);

  // Frees every block of the chain, newest first.
  static void FreeChain(CMvPlex* pHead);
};
