#include "Simulator.h"

#include <cstdio>

#include "KeyNames.h"
#include "Overlay.h"
#include "Screenshot.h"

namespace {

constexpr uint32_t kWaitingColour = 0x00303030;
// The window's size before there is a display: the host's default geometry.
constexpr int kWaitingWidth = 480;
constexpr int kWaitingHeight = 272;
constexpr DWORD kFileCheckMilliseconds = 250;
constexpr DWORD kRateMilliseconds = 1000;

// The virtual key of an SDL key, 0 for keys the display does not get.
UINT virtual_key_of(SDL_Keycode nKey) {
  if (nKey == SDLK_KP_ENTER) nKey = SDLK_RETURN;
  UINT nVirtualKey = 0;
  return VirtualKeyFromName(SDL_GetKeyName(nKey), nVirtualKey) ? nVirtualKey : 0;
}

}  // namespace

Simulator::Simulator(const SimOptions& rOptions)
    : m_options(rOptions), m_link(rOptions.strDisplay, rOptions.strPath) {}

Simulator::~Simulator() {
  if (m_pWindow != nullptr) SDL_DestroyWindow(m_pWindow);
  SDL_Quit();
}

DWORD Simulator::EventTime(Uint32 nSdlTime) const {
  return nSdlTime + m_dwSdlToTicks;
}

int Simulator::NextWait() const {
  if (!m_link.Display()) return 100;
  if (m_bOverlay) return 16;
  return GetTickCount() - m_dwLastChange < 1000 ? 16 : 50;
}

bool Simulator::FitWindow() {
  const auto& pDisplay = m_link.Display();
  const int cx = (pDisplay ? pDisplay->width() : kWaitingWidth) * m_options.nScale;
  const int cy = (pDisplay ? pDisplay->height() : kWaitingHeight) * m_options.nScale;
  const std::string strTitle = pDisplay ? m_options.strTitle : m_options.strTitle + " (waiting for the display)";
  m_bPresentDue = true;
  if (m_pWindow == nullptr) {
    m_pWindow = SDL_CreateWindow(strTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, cx, cy, 0);
    if (m_pWindow == nullptr) {
      std::fprintf(stderr, "QimbaSim: cannot open a window: %s\n", SDL_GetError());
      return false;
    }
    return true;
  }
  SDL_SetWindowTitle(m_pWindow, strTitle.c_str());
  int w = 0, h = 0;
  SDL_GetWindowSize(m_pWindow, &w, &h);
  if (w == cx && h == cy) return true;
  SDL_SetWindowSize(m_pWindow, cx, cy);
  // Centred again, so that a window made larger stays on the screen.
  SDL_SetWindowPosition(m_pWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  return true;
}

void Simulator::Follow() {
  const DWORD dwNow = GetTickCount();
  if (m_link.Display() && dwNow - m_dwLastFileCheck < kFileCheckMilliseconds) return;
  m_dwLastFileCheck = dwNow;
  if (m_link.Update()) {
    m_input.Reset();
    m_bCopyDue = true;
    m_strLastError.clear();
    const auto& pDisplay = m_link.Display();
    std::printf("QimbaSim: showing %s %dx%dx%d\n", pDisplay->name().c_str(), pDisplay->width(),
                pDisplay->height(), pDisplay->bits_per_pixel());
    std::fflush(stdout);
    if (!FitWindow()) m_bQuit = true;
  } else if (!m_link.Error().empty() && m_link.Error() != m_strLastError) {
    m_strLastError = m_link.Error();
    std::fprintf(stderr, "QimbaSim: %s; waiting for a good display file\n", m_strLastError.c_str());
  }
}

void Simulator::CopyIfChanged() {
  const auto& pDisplay = m_link.Display();
  if (!pDisplay) return;
  // Read before copying, so that a frame drawn during the copy is copied again.
  const uint32_t nCounter = pDisplay->frame_counter();
  if (nCounter == m_nFrameCounter && !m_bCopyDue) return;
  if (nCounter != m_nFrameCounter) {
    ++m_nRateFrames;
    m_dwLastChange = GetTickCount();
  }
  m_nFrameCounter = nCounter;
  m_bCopyDue = false;
  std::string strError;
  // A frame that could not be had whole is copied at the next change.
  if (!CopyDisplayFrame(*pDisplay, m_frame, strError)) return;
  m_bPresentDue = true;
}

void Simulator::UpdateRate() {
  const DWORD dwNow = GetTickCount();
  if (dwNow - m_dwRateStart < kRateMilliseconds) return;
  m_strRate = "FPS " + std::to_string(m_nRateFrames * 1000 / (int)(dwNow - m_dwRateStart));
  m_dwRateStart = dwNow;
  m_nRateFrames = 0;
  if (m_bOverlay) m_bPresentDue = true;
}

void Simulator::Present() {
  m_bPresentDue = false;
  const int s = m_options.nScale;
  int w, h;
  if (m_link.Display() && m_frame.nWidth > 0) {
    ScaleFrame(m_frame, s, m_picture);
    w = m_frame.nWidth * s;
    h = m_frame.nHeight * s;
  } else {
    w = kWaitingWidth * s;
    h = kWaitingHeight * s;
    m_picture.assign((size_t)w * h, kWaitingColour);
  }
  if (m_bOverlay) {
    const int nSize = s + 1;
    DrawOverlayText(m_picture, w, h, 2 * nSize, 2 * nSize, nSize, m_strRate);
    if (!m_input.LastInput().empty())
      DrawOverlayText(m_picture, w, h, 2 * nSize, 10 * nSize, nSize, m_input.LastInput());
    if (m_input.HasTouched())
      DrawOverlayCross(m_picture, w, h, (int)m_input.LastTouch().x * s + s / 2,
                       (int)m_input.LastTouch().y * s + s / 2, 4 * s);
  }
  SDL_Surface* pSurface = SDL_GetWindowSurface(m_pWindow);
  if (pSurface == nullptr) return;
  // The surface follows a new window size; until it does, draw what fits.
  const int cx = pSurface->w < w ? pSurface->w : w;
  const int cy = pSurface->h < h ? pSurface->h : h;
  if (SDL_MUSTLOCK(pSurface)) SDL_LockSurface(pSurface);
  SDL_ConvertPixels(cx, cy, SDL_PIXELFORMAT_RGB888, m_picture.data(), w * 4, pSurface->format->format,
                    pSurface->pixels, pSurface->pitch);
  if (SDL_MUSTLOCK(pSurface)) SDL_UnlockSurface(pSurface);
  SDL_UpdateWindowSurface(m_pWindow);
}

void Simulator::Report(BOOL bAccepted) {
  if (bAccepted) {
    m_bQueueFull = false;
  } else if (!m_bQueueFull) {
    m_bQueueFull = true;
    std::fprintf(stderr, "QimbaSim: the input queue of %s is full (is an application reading it?); input is dropped\n",
                 m_link.Display()->name().c_str());
  }
  if (m_bOverlay) m_bPresentDue = true;
}

void Simulator::HandleKey(const SDL_KeyboardEvent& ev) {
  const SDL_Keycode nKey = ev.keysym.sym;
  const bool bDown = ev.type == SDL_KEYDOWN;
  if (nKey == SDLK_F10 || nKey == SDLK_F11 || nKey == SDLK_F12) {
    if (!bDown || ev.repeat) return;
    if (nKey == SDLK_F10) {
      m_bOverlay = !m_bOverlay;
      m_bPresentDue = true;
    } else if (nKey == SDLK_F11) {
      m_options.nScale = m_options.nScale % kMaxSimScale + 1;
      if (m_link.Display()) Report(m_input.EndTouch(*m_link.Display(), EventTime(ev.timestamp)));
      if (!FitWindow()) m_bQuit = true;
    } else if (m_frame.nWidth > 0) {
      std::string strPath, strError;
      if (SaveScreenshot(m_frame, ".", strPath, strError)) std::printf("QimbaSim: saved %s\n", strPath.c_str());
      else std::fprintf(stderr, "QimbaSim: cannot save a screenshot: %s\n", strError.c_str());
      std::fflush(stdout);
    }
    return;
  }
  const UINT nVirtualKey = virtual_key_of(nKey);
  if (nVirtualKey == 0 || !m_link.Display()) return;
  // A held key repeats as further key-down events, as on the device.
  Report(m_input.OnKey(*m_link.Display(), bDown, nVirtualKey, EventTime(ev.timestamp)));
}

void Simulator::HandleEvent(const SDL_Event& ev) {
  const auto& pDisplay = m_link.Display();
  switch (ev.type) {
    case SDL_QUIT:
      m_bQuit = true;
      break;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        m_bPresentDue = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (pDisplay && ev.button.button == SDL_BUTTON_LEFT)
        Report(m_input.OnButton(*pDisplay, ev.type == SDL_MOUSEBUTTONDOWN, ev.button.x, ev.button.y,
                                m_options.nScale, EventTime(ev.button.timestamp)));
      break;
    case SDL_MOUSEMOTION:
      if (pDisplay)
        Report(m_input.OnMotion(*pDisplay, ev.motion.x, ev.motion.y, m_options.nScale,
                                EventTime(ev.motion.timestamp)));
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(ev.key);
      break;
    default:
      break;
  }
}

int Simulator::Run() {
  // The window's pixels are written as they are (X11 images), never through
  // an OpenGL texture, which would start a renderer and may change colours.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The click that gives the window the focus is a touch too.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "QimbaSim: cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  // SDL stamps events with milliseconds since it started, the display's queue
  // wants the tick count; both count the monotonic clock, so one offset turns
  // one into the other and keeps the order of events.
  m_dwSdlToTicks = GetTickCount() - SDL_GetTicks();
  m_dwRateStart = GetTickCount();
  // Attached at once when the display is there, so that the first window has its size.
  Follow();
  if (m_pWindow == nullptr && !FitWindow()) return 1;
  while (!m_bQuit) {
    SDL_Event ev;
    if (SDL_WaitEventTimeout(&ev, NextWait())) {
      HandleEvent(ev);
      while (!m_bQuit && SDL_PollEvent(&ev)) HandleEvent(ev);
    }
    Follow();
    CopyIfChanged();
    UpdateRate();
    if (m_bPresentDue) Present();
  }
  return 0;
}
