// A framebuffer inside the process, for tests.
#include <vector>

#include "devices.h"

namespace qhost {
namespace {

// Keeps a zeroed pixel buffer in a vector it owns and points m_pPixels at it. Drawing lands there
// directly, with no copy or device step, and the shared pointer from the factory keeps the pixels
// alive.
class memory_display : public display {
 public:
  memory_display(int nWidth, int nHeight, int nBitsPixel) {
    m_eDevice = display_device::memory;
    m_strName = "memory";
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nBitsPixel = nBitsPixel;
    m_nStride = display_stride(nWidth, nBitsPixel);
    m_buffer.assign((size_t)m_nStride * nHeight, 0);
    m_pPixels = m_buffer.data();
  }

 private:
  std::vector<uint8_t> m_buffer;
};

}  // namespace

std::shared_ptr<display> open_memory_display(int nWidth, int nHeight, int nBitsPixel) {
  return std::make_shared<memory_display>(nWidth, nHeight, nBitsPixel);
}

}  // namespace qhost
