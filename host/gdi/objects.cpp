/*
 * Maps handles to heap objects through one mutex-guarded slot table. Adding an object takes
 * ownership and packs its slot and the slot's generation into the handle; finding compares the
 * generations; removing advances the slot's, so the old handle stops matching, and then frees the
 * object. The lock covers only the table, so a caller must keep an object from being removed while
 * using the pointer it found.
 */
#include "objects.h"

#include <cstdlib>
#include <mutex>
#include <vector>

namespace qhost {
namespace {

// handle = generation << 32 | slot << 4 | tag
constexpr uintptr_t kTag = 0xA;
constexpr uint32_t kMaxSlots = 1u << 24;

struct slot {
  uint32_t generation = 1;
  gdi_object* object = nullptr;
};

struct table {
  std::mutex lock;
  std::vector<slot> slots;
  std::vector<uint32_t> free_slots;
};

table& objects() {
  static table* s_pTable = new table;  // lives until exit, past static destructors
  return *s_pTable;
}

bool decode(HGDIOBJ h, uint32_t& rSlot, uint32_t& rGeneration) {
  const uint64_t v = (uint64_t)(uintptr_t)h;
  if ((v & 0xF) != kTag) return false;
  rSlot = (uint32_t)((v >> 4) & (kMaxSlots - 1));
  rGeneration = (uint32_t)(v >> 32);
  return rGeneration != 0;
}

}  // namespace

bitmap_object::~bitmap_object() {
  std::free(allocation);
}

HGDIOBJ gdi_add(gdi_object* pObject) {
  table& t = objects();
  std::lock_guard<std::mutex> guard(t.lock);
  uint32_t nSlot;
  if (!t.free_slots.empty()) {
    nSlot = t.free_slots.back();
    t.free_slots.pop_back();
  } else {
    if (t.slots.size() >= kMaxSlots) {
      // Ownership has passed even on failure, so the caller must not free the object after NULL.
      delete pObject;
      return NULL;
    }
    nSlot = (uint32_t)t.slots.size();
    t.slots.emplace_back();
  }
  slot& s = t.slots[nSlot];
  s.object = pObject;
  // Slot 3 in generation 1 becomes 0x10000003A.
  return (HGDIOBJ)(uintptr_t)(((uint64_t)s.generation << 32) | ((uint64_t)nSlot << 4) | kTag);
}

gdi_object* gdi_find(HGDIOBJ hObject) {
  uint32_t nSlot, nGeneration;
  if (!decode(hObject, nSlot, nGeneration)) return nullptr;
  table& t = objects();
  std::lock_guard<std::mutex> guard(t.lock);
  if (nSlot >= t.slots.size()) return nullptr;
  const slot& s = t.slots[nSlot];
  // A free slot holds null, so even a matching generation finds nothing there.
  return s.generation == nGeneration ? s.object : nullptr;
}

bool gdi_remove(HGDIOBJ hObject) {
  uint32_t nSlot, nGeneration;
  if (!decode(hObject, nSlot, nGeneration)) return false;
  gdi_object* pObject;
  {
    table& t = objects();
    std::lock_guard<std::mutex> guard(t.lock);
    if (nSlot >= t.slots.size()) return false;
    slot& s = t.slots[nSlot];
    if (s.generation != nGeneration || s.object == nullptr) return false;
    pObject = s.object;
    s.object = nullptr;
    // A generation of 0 is never handed out, so skip it when wrapping.
    if (++s.generation == 0) s.generation = 1;
    t.free_slots.push_back(nSlot);
  }
  // Runs after the lock is released, so a destructor that calls back into the table cannot
  // deadlock.
  delete pObject;
  return true;
}

}  // namespace qhost
