// The SIGBUS handler of guarded mappings. It only reads the slot table and
// maps anonymous memory, and hands every other SIGBUS to the disposition it
// found when it was installed.
#include "mapping_guard.h"

#include <signal.h>
#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace qhost {
namespace {

// Keeps a fixed table of address ranges that a signal handler can search without a lock.
// guard_mapping publishes a range and unguard_mapping withdraws it, both under one mutex, while
// on_sigbus reads the table through atomics alone. When a fault falls in a range, the handler sets
// that slot's lost flag, which the owner polls through mapping_lost.
constexpr int kSlots = 32;

struct guarded {
  // Zero marks a free slot.
  std::atomic<uintptr_t> base{0};
  std::atomic<size_t> size{0};
  std::atomic<bool> lost{false};
};

guarded g_slots[kSlots];
struct sigaction g_previous;

void pass_on(int nSignal, siginfo_t* pInfo, void* pContext) {
  if (g_previous.sa_flags & SA_SIGINFO) {
    if (g_previous.sa_sigaction != nullptr) g_previous.sa_sigaction(nSignal, pInfo, pContext);
    return;
  }
  // Neither special value is a function that can be called.
  if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
    g_previous.sa_handler(nSignal);
    return;
  }
  // The default ends the process: with it back in place, the access faults again.
  signal(nSignal, SIG_DFL);
}

void on_sigbus(int nSignal, siginfo_t* pInfo, void* pContext) {
  const uintptr_t nAddress = reinterpret_cast<uintptr_t>(pInfo->si_addr);
  for (guarded& s : g_slots) {
    const uintptr_t nBase = s.base.load(std::memory_order_acquire);
    const size_t nSize = s.size.load(std::memory_order_acquire);
    // Subtracting first avoids overflow in base + size. For base 0x1000 and size 0x2000, 0x2FFF
    // matches and 0x3000 does not.
    if (nBase == 0 || nAddress < nBase || nAddress - nBase >= nSize) continue;
    if (mmap(reinterpret_cast<void*>(nBase), nSize, PROT_READ | PROT_WRITE,
             MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED)
      break;
    s.lost.store(true, std::memory_order_release);
    return;
  }
  pass_on(nSignal, pInfo, pContext);
}

void install_handler() {
  struct sigaction action = {};
  action.sa_sigaction = on_sigbus;
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  sigaction(SIGBUS, &action, &g_previous);
}

std::mutex& slots_lock() {
  // Never deleted, so calls made during static destruction still find a live mutex.
  static std::mutex* s_pLock = new std::mutex;
  return *s_pLock;
}

}  // namespace

int guard_mapping(void* pBase, size_t nSize) {
  static std::once_flag s_installed;
  std::call_once(s_installed, install_handler);
  std::lock_guard<std::mutex> guard(slots_lock());
  for (int i = 0; i < kSlots; ++i) {
    guarded& s = g_slots[i];
    if (s.base.load(std::memory_order_relaxed) != 0) continue;
    s.lost.store(false, std::memory_order_relaxed);
    s.size.store(nSize, std::memory_order_release);
    // Stored last: a handler that sees the new base also sees its size.
    s.base.store(reinterpret_cast<uintptr_t>(pBase), std::memory_order_release);
    return i;
  }
  return -1;
}

void unguard_mapping(int nSlot) {
  if (nSlot < 0 || nSlot >= kSlots) return;
  std::lock_guard<std::mutex> guard(slots_lock());
  // Only the base is cleared, so mapping_lost keeps its answer until the slot is reused.
  g_slots[nSlot].base.store(0, std::memory_order_release);
}

bool mapping_lost(int nSlot) {
  return nSlot >= 0 && nSlot < kSlots && g_slots[nSlot].lost.load(std::memory_order_acquire);
}

}  // namespace qhost
