// The simulator's window and loop: shows the display whenever its frame
// counter moves, sends the window's input into its queue, and sleeps in
// between (it looks at the counter every 16 ms while frames come, every
// 50 ms once they have stopped for a second).
#pragma once

#include <SDL.h>
#include <windows.h>

#include <string>
#include <vector>

#include "DisplayLink.h"
#include "FrameCopy.h"
#include "SimInput.h"
#include "SimOptions.h"

class Simulator {
 public:
  explicit Simulator(const SimOptions& rOptions);
  ~Simulator();
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  // Opens the window and runs until it is closed (or the process is asked to
  // end); the exit code.
  int Run();

 private:
  void HandleEvent(const SDL_Event& ev);
  void HandleKey(const SDL_KeyboardEvent& ev);
  void Follow();
  void CopyIfChanged();
  void Present();
  bool FitWindow();
  void Report(BOOL bAccepted);
  void UpdateRate();
  DWORD EventTime(Uint32 nSdlTime) const;
  int NextWait() const;

  SimOptions m_options;
  DisplayLink m_link;
  SimInput m_input;
  SDL_Window* m_pWindow = nullptr;
  SimFrame m_frame;
  std::vector<uint32_t> m_picture;
  bool m_bQuit = false;
  bool m_bOverlay = false;
  bool m_bCopyDue = true;
  bool m_bPresentDue = true;
  bool m_bQueueFull = false;
  uint32_t m_nFrameCounter = 0;
  DWORD m_dwSdlToTicks = 0;
  DWORD m_dwLastFileCheck = 0;
  DWORD m_dwLastChange = 0;
  DWORD m_dwRateStart = 0;
  int m_nRateFrames = 0;
  std::string m_strRate = "FPS 0";
  std::string m_strLastError;
};
