// The tests' side of the X server: finds the simulator's window, reads its
// pixels back and sends it a click or a key with the X test extension. Kept
// apart from the test sources because Xlib's macros clash with GoogleTest's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xsim {

class Client {
 public:
  explicit Client(const std::string& strDisplay);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  bool Connected() const { return m_pDisplay != nullptr; }
  // The viewable top-level window whose name starts with strTitle; 0 when none.
  unsigned long FindWindow(const std::string& strTitle);
  // The window's name, size and pixels (0x00RRGGBB, rows top-down, read with
  // XGetImage and the visual's masks); false when it cannot be read.
  bool ReadWindow(unsigned long nWindow, int& rWidth, int& rHeight, std::vector<uint32_t>& rPixels);
  std::string WindowName(unsigned long nWindow);
  // Moves the pointer to window pixel (x, y), which may be outside the window.
  bool MovePointer(unsigned long nWindow, int x, int y);
  // Presses or releases button 1 where the pointer is.
  void Button(bool bDown);
  // Moves the pointer to window pixel (x, y), presses and releases button 1.
  bool Click(unsigned long nWindow, int x, int y);
  // Gives the window the focus, presses and releases the key (a keysym name
  // such as "Return" or "F12").
  bool Key(unsigned long nWindow, const char* pKeysym);

 private:
  void* m_pDisplay = nullptr;
};

}  // namespace xsim
