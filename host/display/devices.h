// The display devices, each opened from its QIMBA_DISPLAY argument. On
// failure each returns null and puts the reason into rError.
#pragma once

#include <memory>
#include <string>

#include "../gdi/dib_stride.h"
#include "qhost/display.h"

namespace qhost {

std::shared_ptr<display> open_memory_display(int nWidth, int nHeight, int nBitsPixel);
// bDefaultPath: the per-user default file, which must belong to this user.
std::shared_ptr<display> open_virtual_display(const std::string& strPath, bool bDefaultPath,
                                              int nWidth, int nHeight, int nBitsPixel,
                                              std::string& rError);
// nRotation: 0, 90, 180 or 270 (checked by the caller).
std::shared_ptr<display> open_fbdev_display(const std::string& strPath, int nRotation,
                                            std::string& rError);
// nWidth 0: the connector's preferred mode. nBitsPixel 16 or 32.
std::shared_ptr<display> open_drm_display(const std::string& strPath, int nWidth, int nHeight,
                                          int nBitsPixel, int nRotation, std::string& rError);
std::shared_ptr<display> open_x11_display(const std::string& strName, std::string& rError);

// Stride of a framebuffer row: a DIB row, width times bytes per pixel rounded
// up to 4.
inline ptrdiff_t display_stride(int nWidth, int nBitsPixel) { return (ptrdiff_t)dib_row_bytes(nWidth, nBitsPixel); }

}  // namespace qhost
