/*
 * Keeps one process-wide set of live object addresses behind a mutex and answers each question
 * about a handle from it. Registering adds an address, lookup tests membership before it reads the
 * object's kind, and closing removes the address before the object is deleted. A handle missing
 * from the set is therefore never dereferenced.
 */
#include "handles.h"

#include <mutex>
#include <unordered_set>

#include "qhost/winbase.h"
#include "qhost/winerror.h"

namespace qhost {
namespace {

struct registry {
  std::mutex mutex;
  std::unordered_set<const void*> live;
};

// Built on first use, so handles work from static initialisers too.
registry& the_registry() {
  // Never deleted, so destructors that run at exit can still close their handles.
  static registry* s_pRegistry = new registry;
  return *s_pRegistry;
}

}  // namespace

HANDLE register_object(kernel_object* pObject) {
  registry& r = the_registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.live.insert(pObject);
  return pObject;
}

kernel_object* lookup_object(HANDLE hObject, object_kind kind) {
  registry& r = the_registry();
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.live.count(hObject) != 0) {
      kernel_object* pObject = static_cast<kernel_object*>(hObject);
      if (pObject->kind() == kind) return pObject;
    }
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

bool close_object(HANDLE hObject) {
  registry& r = the_registry();
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    // The erase count picks one winner: if two threads close the same handle, only one gets 1 and
    // goes on to delete.
    if (r.live.erase(hObject) == 0) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
  }
  // Runs after the lock is released, so a destructor that closes another handle does not block on
  // this mutex.
  delete static_cast<kernel_object*>(hObject);
  return true;
}

}  // namespace qhost
