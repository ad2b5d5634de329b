// Interlocked counters: sequentially consistent atomic operations on 32 bits.
#include "qhost/winbase.h"

LONG InterlockedIncrement(LONG volatile* lpAddend) { return __atomic_add_fetch(lpAddend, 1, __ATOMIC_SEQ_CST); }

LONG InterlockedDecrement(LONG volatile* lpAddend) { return __atomic_sub_fetch(lpAddend, 1, __ATOMIC_SEQ_CST); }

LONG InterlockedExchange(LONG volatile* lpTarget, LONG lValue) {
  return __atomic_exchange_n(lpTarget, lValue, __ATOMIC_SEQ_CST);
}

// Returns the value before the addition, unlike the increment above: 5 plus 3 stores 8 and returns
// 5.
LONG InterlockedExchangeAdd(LONG volatile* lpAddend, LONG lValue) {
  return __atomic_fetch_add(lpAddend, lValue, __ATOMIC_SEQ_CST);
}

LONG InterlockedCompareExchange(LONG volatile* lpDestination, LONG lExchange, LONG lComparand) {
  // On a mismatch the builtin writes the value it found into lComparand; on a match lComparand
  // already equals it. Either way the old value is returned: with 5 stored and a comparand of 3, 5
  // stays and 5 comes back.
  __atomic_compare_exchange_n(lpDestination, &lComparand, lExchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return lComparand;
}
