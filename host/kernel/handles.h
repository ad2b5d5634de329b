// Kernel objects behind HANDLE values. A handle is the object's address, but it
// is only ever used after the registry has confirmed that it names a live
// object of the expected kind, so a stale or made-up handle fails cleanly.
#pragma once

#include "qhost/wintypes.h"

namespace qhost {

enum class object_kind { file };

class kernel_object {
 public:
  explicit kernel_object(object_kind kind) : m_kind(kind) {}
  virtual ~kernel_object() = default;
  kernel_object(const kernel_object&) = delete;
  kernel_object& operator=(const kernel_object&) = delete;

  object_kind kind() const { return m_kind; }

 private:
  object_kind m_kind;
};

// Takes ownership of the object and returns its handle.
HANDLE register_object(kernel_object* pObject);

// The live object of that kind, or null with ERROR_INVALID_HANDLE.
kernel_object* lookup_object(HANDLE hObject, object_kind kind);

// Unregisters and deletes the object; false with ERROR_INVALID_HANDLE when the
// handle names no live object.
bool close_object(HANDLE hObject);

}  // namespace qhost
