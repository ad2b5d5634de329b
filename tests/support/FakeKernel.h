// A scripted kernel for device tests: evdev nodes with recorded event
// streams, framebuffer devices and a DRM card with connectors, answering the
// calls of qhost::kernel_io as the real kernel does (EAGAIN, ENODEV, EINVAL,
// ENOENT included). It is installed for the life of the object and keeps a
// list of the calls that change what a panel shows.
#pragma once

#include <drm.h>
#include <drm_mode.h>
#include <linux/fb.h>
#include <linux/input.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qhost/kernel_io.h"

namespace qtest {

// An absolute axis from nMin to nMax, as EVIOCGABS reports it.
inline input_absinfo AbsAxis(int nMin, int nMax) {
  input_absinfo a = {};
  a.minimum = nMin;
  a.maximum = nMax;
  return a;
}

// A device's capabilities, as EVIOCGBIT and friends report them.
struct EvdevCaps {
  std::string strName;
  std::vector<unsigned> keys;
  std::vector<unsigned> rels;
  std::vector<std::pair<unsigned, input_absinfo>> abs;
  std::vector<unsigned> props;
};

// What the framebuffer driver reports; smem_len bytes of memory are made.
struct FbdevPanel {
  fb_var_screeninfo var = {};
  fb_fix_screeninfo fix = {};
  bool bVsync = true;  // FBIO_WAITFORVSYNC answered, else ENOTTY
  bool bPan = true;    // FBIOPAN_DISPLAY answered, else EINVAL
};

struct DrmConnector {
  bool bConnected = true;
  std::vector<drm_mode_modeinfo> modes;
};

struct DrmCard {
  std::vector<DrmConnector> connectors;
  bool bDumb = true;        // DRM_CAP_DUMB_BUFFER
  bool bFlips = true;       // page flips answered, else EINVAL
  bool bHoldFlips = false;  // flips complete only at CompleteFlips
  uint32_t nPitchAlign = 64;
  drm_mode_modeinfo previous = {};  // the mode shown before, on framebuffer 7
};

// A DRM mode of nWidth x nHeight; bPreferred sets DRM_MODE_TYPE_PREFERRED.
drm_mode_modeinfo DrmMode(int nWidth, int nHeight, bool bPreferred);

class FakeKernel : public qhost::kernel_io {
 public:
  FakeKernel();
  ~FakeKernel() override;
  FakeKernel(const FakeKernel&) = delete;
  FakeKernel& operator=(const FakeKernel&) = delete;

  void AddEvdev(const std::string& strPath, const EvdevCaps& caps);
  // Queues event records for the reads of the device.
  void Feed(const std::string& strPath, const std::vector<input_event>& events);
  void FeedBytes(const std::string& strPath, const std::string& strBytes);
  // Reads return at most this many bytes (0: whole events, as the kernel does).
  void SetReadChunk(const std::string& strPath, size_t nBytes);
  // A client buffer of nEvents: when more are waiting, the kernel drops them
  // all and queues SYN_DROPPED. The device's state (EVIOCGKEY, EVIOCGABS,
  // EVIOCGMTSLOTS) always follows every event fed.
  void SetBufferLimit(const std::string& strPath, size_t nEvents);
  // Gone: opens fail with ENOENT, reads of open descriptors with ENODEV.
  void Unplug(const std::string& strPath);
  // Back, as a new device node; descriptors from before stay dead.
  void Plug(const std::string& strPath);
  size_t Pending(const std::string& strPath) const;
  int Opens(const std::string& strPath) const;

  void AddFbdev(const std::string& strPath, const FbdevPanel& rPanel);
  // The memory of the device, and the frame the panel shows (at yoffset).
  const std::vector<uint8_t>& FbMemory(const std::string& strPath) const;
  const uint8_t* FbShown(const std::string& strPath) const;

  void AddDrm(const std::string& strPath, const DrmCard& rCard);
  // The pixels of the framebuffer the CRTC shows, its pitch and mode.
  const uint8_t* DrmShown(const std::string& strPath, uint32_t& rPitch) const;
  drm_mode_modeinfo DrmMode(const std::string& strPath) const;
  uint32_t DrmShownFb(const std::string& strPath) const;
  // With bHoldFlips: the vertical blank comes, the pending flip completes.
  void CompleteFlips(const std::string& strPath);

  // Calls that change what is shown, e.g. "SETCRTC fb=50 800x480",
  // "PAGE_FLIP fb=51", "PAN 0,272", "VSYNC", "RMFB 50".
  const std::vector<std::string>& Calls() const { return m_calls; }
  void ClearCalls() { m_calls.clear(); }
  // Also writes each call as a line to fd (for tests whose process dies).
  void TraceTo(int fd) { m_nTraceFd = fd; }
  // Descriptors still open.
  size_t OpenDescriptors() const { return m_fds.size(); }

  int open(const char* pPath, int nFlags) override;
  int close(int fd) override;
  int ioctl(int fd, unsigned long nRequest, void* pArg) override;
  void* mmap(size_t nLength, int nProt, int nFlags, int fd, off_t nOffset) override;
  int munmap(void* pAddr, size_t nLength) override;
  ssize_t read(int fd, void* pBuffer, size_t nCount) override;
  int poll(pollfd* pFds, nfds_t nFds, int nTimeoutMs) override;
  bool list_dir(const char* pPath, std::vector<std::string>& rNames) override;

  struct Node;
  struct Open {
    Node* pNode;
    int nGeneration;
  };

 private:
  Node* find(const std::string& strPath) const;
  Node& add(const std::string& strPath, int nKind);
  int evdev_ioctl(Node& n, unsigned long nRequest, void* pArg);
  int fbdev_ioctl(Node& n, unsigned long nRequest, void* pArg);
  int drm_ioctl(Node& n, unsigned long nRequest, void* pArg);
  void note(const std::string& strCall);

  std::map<std::string, std::unique_ptr<Node>> m_nodes;
  std::map<int, Open> m_fds;
  int m_nNextFd = 1000;
  std::vector<std::string> m_calls;
  int m_nTraceFd = -1;
  qhost::kernel_io* m_pPrevious;
};

// input_event records, written as tables in tests.
struct Ev {
  unsigned short type;
  unsigned short code;
  int value;
};
std::vector<input_event> Events(const std::vector<Ev>& list);

}  // namespace qtest
