// The fake kernel's devices. Each answers the ioctls device code makes, with
// the kernel's two-call protocol for DRM lists and its errors for the rest.
#include "support/FakeKernel.h"

#include <dirent.h>
#include <time.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>

#include <gtest/gtest.h>

namespace qtest {

enum Kind { kEvdev, kFbdev, kDrm };

struct DumbBuffer {
  uint32_t nWidth, nHeight, nBpp, nPitch;
  std::vector<uint8_t> bytes;
};

// State of one device path. All three kinds share the struct, and nKind tells which group of
// fields is in use.
struct FakeKernel::Node {
  int nKind;
  bool bPresent = true;
  // Raised by Plug. A descriptor keeps the value from its open, and once the two differ its calls
  // fail with ENODEV.
  int nGeneration = 0;
  int nOpens = 0;
  // evdev
  EvdevCaps caps;
  std::deque<uint8_t> queue;
  // Zero makes read return whole events. Any other value caps a read at that many bytes, which may
  // split an event.
  size_t nChunk = 0;
  // Queue capacity in events, not bytes; zero means no limit.
  size_t nLimit = 0;
  std::map<unsigned, bool> keyState;
  std::map<unsigned, int> absValue;
  std::map<unsigned, std::map<int, int>> slotValue;  // MT code to slot to value
  // fbdev
  FbdevPanel fb;
  std::vector<uint8_t> memory;
  // drm
  DrmCard drm;
  std::map<uint32_t, DumbBuffer> dumbs;      // by handle
  std::map<uint32_t, uint32_t> fbs;          // framebuffer id to handle
  uint32_t nNextHandle = 1;
  uint32_t nNextFb = 50;
  // Framebuffer shown before the program sets one. It isn't in fbs, so DrmShown returns null for
  // it, yet SETCRTC accepts it so that the earlier picture can be restored.
  uint32_t nCrtcFb = 7;
  drm_mode_modeinfo crtcMode = {};
  bool bCrtcValid = true;
  std::deque<uint8_t> events;
  // Flip completions kept from the reader until CompleteFlips moves them to events.
  std::deque<uint8_t> heldEvents;
};

namespace {

constexpr uint32_t kCrtc = 31;
// Connector i has id 60 + i and encoder 40 + i, so the second connector is 61 with encoder 41. All
// of them share the one CRTC.
constexpr uint32_t kEncoderBase = 40;
constexpr uint32_t kConnectorBase = 60;
// MAP_DUMB returns handle * kMapBase as the offset and mmap divides it back: handle 3 maps at
// 0x300000. Handles start at 1, so offset 0 never names a buffer.
constexpr uint64_t kMapBase = 0x100000;

template <class T>
T* ptr(uint64_t n) {
  return reinterpret_cast<T*>((uintptr_t)n);
}

// Sets bit n in the layout evdev uses, growing the array as needed: n = 30 is bit 6 of byte 3.
void set_bit(std::vector<uint8_t>& bits, unsigned n) {
  if (n / 8 >= bits.size()) bits.resize(n / 8 + 1, 0);
  bits[n / 8] |= (uint8_t)(1u << (n % 8));
}

int copy_bits(const std::vector<uint8_t>& bits, void* pArg, size_t nSize) {
  // Clearing first leaves zeros past the end of a short bit array, so the caller sees no stale
  // bits. The return value is the full requested size.
  std::memset(pArg, 0, nSize);
  const size_t n = std::min(nSize, bits.size());
  if (n != 0) std::memcpy(pArg, bits.data(), n);
  return (int)nSize;
}

int fail(int nError) {
  errno = nError;
  return -1;
}

std::string size_of(const drm_mode_modeinfo& m) {
  return std::to_string(m.hdisplay) + "x" + std::to_string(m.vdisplay);
}

}  // namespace

drm_mode_modeinfo DrmMode(int nWidth, int nHeight, bool bPreferred) {
  drm_mode_modeinfo m = {};
  m.hdisplay = (uint16_t)nWidth;
  m.vdisplay = (uint16_t)nHeight;
  m.vrefresh = 60;
  m.type = DRM_MODE_TYPE_DRIVER | (bPreferred ? DRM_MODE_TYPE_PREFERRED : 0);
  std::snprintf(m.name, sizeof m.name, "%dx%d", nWidth, nHeight);
  return m;
}

// Timestamps stay zero, so tests of event times have to fill them in themselves.
std::vector<input_event> Events(const std::vector<Ev>& list) {
  std::vector<input_event> out;
  for (const Ev& e : list) {
    input_event r = {};
    r.type = e.type;
    r.code = e.code;
    r.value = e.value;
    out.push_back(r);
  }
  return out;
}

// Installing the fake keeps the previous kernel, which the destructor puts back. Fakes that nest
// must therefore end in reverse order.
FakeKernel::FakeKernel() : m_pPrevious(qhost::set_kernel(this)) {}

FakeKernel::~FakeKernel() {
  qhost::set_kernel(m_pPrevious);
  // What is still open would be closed later on the real kernel.
  EXPECT_EQ(0u, m_fds.size()) << "descriptors of the fake kernel left open";
}

// Returns null for a path that was never added. The test-side setters use the result unchecked, so
// add the device before calling them.
FakeKernel::Node* FakeKernel::find(const std::string& strPath) const {
  auto it = m_nodes.find(strPath);
  return it == m_nodes.end() ? nullptr : it->second.get();
}

// Adding a path again destroys the old Node. Descriptors point straight at their Node, so close
// them all before replacing a device.
FakeKernel::Node& FakeKernel::add(const std::string& strPath, int nKind) {
  std::unique_ptr<Node>& p = m_nodes[strPath];
  p.reset(new Node);
  p->nKind = nKind;
  return *p;
}

void FakeKernel::note(const std::string& strCall) {
  m_calls.push_back(strCall);
  if (m_nTraceFd >= 0) {
    const std::string strLine = "fake kernel: " + strCall + "\n";
    // A failed trace write is ignored, since m_calls already holds the record.
    if (::write(m_nTraceFd, strLine.data(), strLine.size()) < 0) {
    }
  }
}

void FakeKernel::AddEvdev(const std::string& strPath, const EvdevCaps& caps) {
  add(strPath, kEvdev).caps = caps;
}

// Queues events for read and also updates the state that the EVIOCG ioctls report. That state
// stays correct even when the queue overflows, so a reader can resynchronise from it.
void FakeKernel::Feed(const std::string& strPath, const std::vector<input_event>& events) {
  Node* n = find(strPath);
  for (const input_event& e : events) {
    if (e.type == EV_KEY) n->keyState[e.code] = e.value != 0;
    if (e.type == EV_ABS) {
      n->absValue[e.code] = e.value;
      // Codes above ABS_MT_SLOT belong to the slot selected last, or slot 0 before any selection.
      // After ABS_MT_SLOT 1, a tracking id of 5 is stored for slot 1.
      if (e.code > ABS_MT_SLOT) n->slotValue[e.code][n->absValue[ABS_MT_SLOT]] = e.value;
    }
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&e);
    n->queue.insert(n->queue.end(), p, p + sizeof e);
    // Overflow throws away the whole queue, the newest event included, and leaves a single
    // SYN_DROPPED. With a limit of 4, the fifth unread event triggers this; later events of the
    // same call queue up behind the marker.
    if (n->nLimit != 0 && n->queue.size() > n->nLimit * sizeof(input_event)) {
      n->queue.clear();
      input_event d = {};
      d.type = EV_SYN;
      d.code = SYN_DROPPED;
      const uint8_t* pd = reinterpret_cast<const uint8_t*>(&d);
      n->queue.insert(n->queue.end(), pd, pd + sizeof d);
    }
  }
}

void FakeKernel::SetBufferLimit(const std::string& strPath, size_t nEvents) {
  find(strPath)->nLimit = nEvents;
}

// Puts raw bytes in the queue, for example part of an event. Key and axis state and the buffer
// limit are not involved.
void FakeKernel::FeedBytes(const std::string& strPath, const std::string& strBytes) {
  Node* n = find(strPath);
  n->queue.insert(n->queue.end(), strBytes.begin(), strBytes.end());
}

void FakeKernel::SetReadChunk(const std::string& strPath, size_t nBytes) {
  find(strPath)->nChunk = nBytes;
}

void FakeKernel::Unplug(const std::string& strPath) {
  Node* n = find(strPath);
  n->bPresent = false;
  // Unread input goes with the device. Descriptors stay in the table and must still be closed,
  // though their ioctls and reads now fail with ENODEV.
  n->queue.clear();
}

void FakeKernel::Plug(const std::string& strPath) {
  Node* n = find(strPath);
  n->bPresent = true;
  // The new generation keeps descriptors from before the unplug dead; only a fresh open reaches
  // the device again.
  ++n->nGeneration;
}

// The result is in bytes, so divide by sizeof(input_event) to get events.
size_t FakeKernel::Pending(const std::string& strPath) const {
  return find(strPath)->queue.size();
}

int FakeKernel::Opens(const std::string& strPath) const {
  const Node* n = find(strPath);
  return n == nullptr ? 0 : n->nOpens;
}

void FakeKernel::AddFbdev(const std::string& strPath, const FbdevPanel& rPanel) {
  Node& n = add(strPath, kFbdev);
  n.fb = rPanel;
  // Sized once here and not resized afterwards, so pointers handed out by mmap stay valid as long
  // as the Node does.
  n.memory.assign(rPanel.fix.smem_len, 0);
}

const std::vector<uint8_t>& FakeKernel::FbMemory(const std::string& strPath) const {
  return find(strPath)->memory;
}

const uint8_t* FakeKernel::FbShown(const std::string& strPath) const {
  const Node* n = find(strPath);
  // First visible byte after panning. With yoffset 480, xoffset 0 and a line_length of 1600 it
  // lies 768000 bytes into the memory.
  return n->memory.data() + (size_t)n->fb.var.yoffset * n->fb.fix.line_length +
         (size_t)n->fb.var.xoffset * (n->fb.var.bits_per_pixel / 8);
}

void FakeKernel::AddDrm(const std::string& strPath, const DrmCard& rCard) {
  Node& n = add(strPath, kDrm);
  n.drm = rCard;
  n.crtcMode = rCard.previous;
}

const uint8_t* FakeKernel::DrmShown(const std::string& strPath, uint32_t& rPitch) const {
  const Node* n = find(strPath);
  auto it = n->fbs.find(n->nCrtcFb);
  // Null means the CRTC shows no framebuffer made with ADDFB: it is switched off, still on the
  // initial one, or its framebuffer was removed.
  if (it == n->fbs.end()) return nullptr;
  const DumbBuffer& b = n->dumbs.at(it->second);
  rPitch = b.nPitch;
  return b.bytes.data();
}

drm_mode_modeinfo FakeKernel::DrmMode(const std::string& strPath) const {
  return find(strPath)->crtcMode;
}

uint32_t FakeKernel::DrmShownFb(const std::string& strPath) const {
  return find(strPath)->nCrtcFb;
}

// Makes held completions readable. Until they are also read, the next PAGE_FLIP fails with EBUSY.
void FakeKernel::CompleteFlips(const std::string& strPath) {
  Node* n = find(strPath);
  n->events.insert(n->events.end(), n->heldEvents.begin(), n->heldEvents.end());
  n->heldEvents.clear();
}

int FakeKernel::open(const char* pPath, int) {
  Node* n = find(pPath);
  if (n == nullptr || !n->bPresent) return fail(ENOENT);
  // Only successful opens count, so Opens can show how often a program really reopened a device.
  ++n->nOpens;
  const int fd = m_nNextFd++;
  m_fds[fd] = {n, n->nGeneration};
  return fd;
}

int FakeKernel::close(int fd) {
  return m_fds.erase(fd) == 1 ? 0 : fail(EBADF);
}

int FakeKernel::ioctl(int fd, unsigned long nRequest, void* pArg) {
  auto it = m_fds.find(fd);
  if (it == m_fds.end()) return fail(EBADF);
  Node& n = *it->second.pNode;
  // Tested after EBADF, so a closed descriptor and a vanished device give different errors.
  if (!n.bPresent || it->second.nGeneration != n.nGeneration) return fail(ENODEV);
  switch (n.nKind) {
    case kEvdev:
      return evdev_ioctl(n, nRequest, pArg);
    case kFbdev:
      return fbdev_ioctl(n, nRequest, pArg);
    default:
      return drm_ioctl(n, nRequest, pArg);
  }
}

int FakeKernel::evdev_ioctl(Node& n, unsigned long nRequest, void* pArg) {
  // Handled ahead of the general check because this request writes to the kernel, and the check
  // below lets only read requests through.
  if (nRequest == EVIOCSCLOCKID) {
    const int nClock = *static_cast<const int*>(pArg);
    return nClock == CLOCK_MONOTONIC || nClock == CLOCK_REALTIME || nClock == CLOCK_BOOTTIME
               ? 0
               : fail(EINVAL);
  }
  if (_IOC_TYPE(nRequest) != 'E' || _IOC_DIR(nRequest) != _IOC_READ) return fail(EINVAL);
  const unsigned nNr = _IOC_NR(nRequest);
  const size_t nSize = _IOC_SIZE(nRequest);
  const EvdevCaps& c = n.caps;
  // The request number is compared without its size, since callers encode their own buffer length
  // in the request.
  if (nNr == _IOC_NR(EVIOCGNAME(0))) {
    std::memset(pArg, 0, nSize);
    // Counts the terminating null when it fits. A 5-letter name gives 6 in a large buffer, but 4
    // bytes and no terminator in a 4-byte one.
    const size_t nLen = std::min(nSize, c.strName.size() + 1);
    std::memcpy(pArg, c.strName.c_str(), nLen);
    return (int)nLen;
  }
  if (nNr == _IOC_NR(EVIOCGPROP(0))) {
    std::vector<uint8_t> bits;
    for (unsigned p : c.props) set_bit(bits, p);
    return copy_bits(bits, pArg, nSize);
  }
  if (nNr == _IOC_NR(EVIOCGKEY(0))) {
    std::vector<uint8_t> bits;
    // Reports keys that are down now, as left by Feed, not the keys the device supports.
    for (const auto& k : n.keyState)
      if (k.second) set_bit(bits, k.first);
    return copy_bits(bits, pArg, nSize);
  }
  if (nNr == _IOC_NR(EVIOCGMTSLOTS(0)) && nSize >= 4) {
    uint32_t nCode;
    std::memcpy(&nCode, pArg, 4);
    int nSlots = 0;
    // Slot numbers start at 0, so a maximum of 9 means 10 slots. Without an ABS_MT_SLOT axis the
    // count stays 0 and the request is refused.
    for (const auto& a : c.abs)
      if (a.first == ABS_MT_SLOT) nSlots = a.second.maximum + 1;
    if (nCode <= ABS_MT_SLOT || nCode > ABS_MAX || nSlots == 0) return fail(EINVAL);
    int32_t* pValues = reinterpret_cast<int32_t*>(static_cast<uint8_t*>(pArg) + 4);
    const std::map<int, int>& values = n.slotValue[nCode];
    // The code takes the first 4 bytes and value i ends at byte (i + 2) * 4. A 44-byte buffer thus
    // holds 10 slots, and a shorter one gets only the values that fit.
    for (int i = 0; i < nSlots && (size_t)(i + 2) * 4 <= nSize; ++i) {
      auto it = values.find(i);
      // A slot that was never fed has tracking id -1, meaning no contact; its other values read as
      // 0.
      pValues[i] = it != values.end() ? it->second : (nCode == ABS_MT_TRACKING_ID ? -1 : 0);
    }
    return 0;
  }
  if (nNr >= 0x20 && nNr < 0x20 + EV_CNT) {
    std::vector<uint8_t> bits;
    // The event type is encoded as an offset from 0x20. Type 0 asks which event types exist, and
    // other types ask for the codes within that type.
    const unsigned nType = nNr - 0x20;
    if (nType == 0) {
      set_bit(bits, EV_SYN);
      if (!c.keys.empty()) set_bit(bits, EV_KEY);
      if (!c.rels.empty()) set_bit(bits, EV_REL);
      if (!c.abs.empty()) set_bit(bits, EV_ABS);
    } else if (nType == EV_KEY) {
      for (unsigned k : c.keys) set_bit(bits, k);
    } else if (nType == EV_REL) {
      for (unsigned r : c.rels) set_bit(bits, r);
    } else if (nType == EV_ABS) {
      for (const auto& a : c.abs) set_bit(bits, a.first);
    }
    return copy_bits(bits, pArg, nSize);
  }
  if (nNr >= 0x40 && nNr < 0x40 + ABS_CNT && nSize == sizeof(input_absinfo)) {
    input_absinfo info = {};
    for (const auto& a : c.abs)
      if (a.first == nNr - 0x40) info = a.second;
    // The last fed value replaces the one in the caps, while range and resolution stay as
    // configured. An axis missing from the caps starts out as all zeros.
    auto it = n.absValue.find(nNr - 0x40);
    if (it != n.absValue.end()) info.value = it->second;
    std::memcpy(pArg, &info, sizeof info);
    return 0;
  }
  return fail(EINVAL);
}

int FakeKernel::fbdev_ioctl(Node& n, unsigned long nRequest, void* pArg) {
  switch (nRequest) {
    case FBIOGET_VSCREENINFO:
      std::memcpy(pArg, &n.fb.var, sizeof n.fb.var);
      return 0;
    case FBIOGET_FSCREENINFO:
      std::memcpy(pArg, &n.fb.fix, sizeof n.fb.fix);
      return 0;
    case FBIOPAN_DISPLAY: {
      // Only the offsets are taken from the caller. With yres 480 and yres_virtual 960, yoffset
      // 480 is the last one accepted, provided it is a multiple of ypanstep.
      const fb_var_screeninfo* v = static_cast<const fb_var_screeninfo*>(pArg);
      if (!n.fb.bPan || n.fb.fix.ypanstep == 0 ||
          v->yoffset + n.fb.var.yres > n.fb.var.yres_virtual ||
          v->yoffset % n.fb.fix.ypanstep != 0)
        return fail(EINVAL);
      n.fb.var.xoffset = v->xoffset;
      n.fb.var.yoffset = v->yoffset;
      note("PAN " + std::to_string(v->xoffset) + "," + std::to_string(v->yoffset));
      return 0;
    }
    case FBIO_WAITFORVSYNC:
      if (!n.fb.bVsync) return fail(ENOTTY);
      note("VSYNC");
      return 0;
    default:
      return fail(EINVAL);
  }
}

int FakeKernel::drm_ioctl(Node& n, unsigned long nRequest, void* pArg) {
  DrmCard& d = n.drm;
  switch (nRequest) {
    case DRM_IOCTL_GET_CAP: {
      drm_get_cap* c = static_cast<drm_get_cap*>(pArg);
      if (c->capability != DRM_CAP_DUMB_BUFFER) return fail(EINVAL);
      c->value = d.bDumb ? 1 : 0;
      return 0;
    }
    case DRM_IOCTL_MODE_GETRESOURCES: {
      // The counts are input first, giving the room in the caller's arrays, and output afterwards.
      // The arrays must be filled before the counts are overwritten; an array that is too small is
      // left untouched.
      drm_mode_card_res* r = static_cast<drm_mode_card_res*>(pArg);
      if (r->count_crtcs >= 1 && r->crtc_id_ptr != 0) ptr<uint32_t>(r->crtc_id_ptr)[0] = kCrtc;
      if (r->count_encoders >= d.connectors.size() && r->encoder_id_ptr != 0)
        for (size_t i = 0; i < d.connectors.size(); ++i)
          ptr<uint32_t>(r->encoder_id_ptr)[i] = kEncoderBase + (uint32_t)i;
      if (r->count_connectors >= d.connectors.size() && r->connector_id_ptr != 0)
        for (size_t i = 0; i < d.connectors.size(); ++i)
          ptr<uint32_t>(r->connector_id_ptr)[i] = kConnectorBase + (uint32_t)i;
      r->count_crtcs = 1;
      r->count_encoders = r->count_connectors = (uint32_t)d.connectors.size();
      r->count_fbs = 0;
      r->max_width = r->max_height = 8192;
      return 0;
    }
    case DRM_IOCTL_MODE_GETCONNECTOR: {
      drm_mode_get_connector* c = static_cast<drm_mode_get_connector*>(pArg);
      // An id below the base wraps to a huge index, so the next line checks the id itself as well.
      const size_t i = c->connector_id - kConnectorBase;
      if (c->connector_id < kConnectorBase || i >= d.connectors.size()) return fail(ENOENT);
      const DrmConnector& k = d.connectors[i];
      if (c->count_modes >= k.modes.size() && c->modes_ptr != 0 && !k.modes.empty())
        std::memcpy(ptr<void>(c->modes_ptr), k.modes.data(),
                    k.modes.size() * sizeof(drm_mode_modeinfo));
      if (c->count_encoders >= 1 && c->encoders_ptr != 0)
        ptr<uint32_t>(c->encoders_ptr)[0] = kEncoderBase + (uint32_t)i;
      c->count_modes = (uint32_t)k.modes.size();
      c->count_encoders = 1;
      c->count_props = 0;
      // 1 is connected and 2 disconnected. A disconnected connector also reports encoder 0, so a
      // program has to look for a usable encoder itself.
      c->connection = k.bConnected ? 1 : 2;
      c->encoder_id = k.bConnected ? kEncoderBase + (uint32_t)i : 0;
      c->connector_type = DRM_MODE_CONNECTOR_DPI;
      return 0;
    }
    case DRM_IOCTL_MODE_GETENCODER: {
      drm_mode_get_encoder* e = static_cast<drm_mode_get_encoder*>(pArg);
      const size_t i = e->encoder_id - kEncoderBase;
      if (e->encoder_id < kEncoderBase || i >= d.connectors.size()) return fail(ENOENT);
      e->crtc_id = d.connectors[i].bConnected ? kCrtc : 0;
      e->possible_crtcs = 1;
      return 0;
    }
    case DRM_IOCTL_MODE_GETCRTC: {
      drm_mode_crtc* c = static_cast<drm_mode_crtc*>(pArg);
      if (c->crtc_id != kCrtc) return fail(ENOENT);
      c->fb_id = n.nCrtcFb;
      c->mode = n.crtcMode;
      c->mode_valid = n.bCrtcValid ? 1 : 0;
      c->x = c->y = 0;
      return 0;
    }
    case DRM_IOCTL_MODE_SETCRTC: {
      const drm_mode_crtc* c = static_cast<const drm_mode_crtc*>(pArg);
      if (c->crtc_id != kCrtc) return fail(ENOENT);
      // Framebuffer 0 switches the CRTC off and needs no mode or connector. Any other id must be
      // the initial one or come from ADDFB.
      if (c->fb_id != 0 && c->fb_id != 7 && n.fbs.count(c->fb_id) == 0) return fail(ENOENT);
      if (c->fb_id != 0 && (!c->mode_valid || c->count_connectors != 1)) return fail(EINVAL);
      n.nCrtcFb = c->fb_id;
      n.crtcMode = c->mode;
      n.bCrtcValid = c->mode_valid != 0;
      note("SETCRTC fb=" + std::to_string(c->fb_id) + " " + size_of(c->mode));
      return 0;
    }
    case DRM_IOCTL_MODE_CREATE_DUMB: {
      drm_mode_create_dumb* c = static_cast<drm_mode_create_dumb*>(pArg);
      if ((c->bpp != 16 && c->bpp != 32) || c->width == 0 || c->height == 0) return fail(EINVAL);
      DumbBuffer b;
      b.nWidth = c->width;
      b.nHeight = c->height;
      b.nBpp = c->bpp;
      // Rounds the row up to the card's alignment: 100 pixels at 16 bits are 200 bytes, which
      // become 256 with an alignment of 64. Code that assumes width times pixel size then draws
      // skewed rows.
      b.nPitch = (c->width * c->bpp / 8 + d.nPitchAlign - 1) / d.nPitchAlign * d.nPitchAlign;
      // A new buffer holds 0xAA rather than zeros, so pixels a program forgot to paint don't pass
      // for black.
      b.bytes.assign((size_t)b.nPitch * c->height, 0xAA);
      c->handle = n.nNextHandle++;
      c->pitch = b.nPitch;
      // Read the size before the move below empties b.
      c->size = b.bytes.size();
      n.dumbs[c->handle] = std::move(b);
      return 0;
    }
    case DRM_IOCTL_MODE_ADDFB: {
      drm_mode_fb_cmd* f = static_cast<drm_mode_fb_cmd*>(pArg);
      auto it = n.dumbs.find(f->handle);
      if (it == n.dumbs.end()) return fail(ENOENT);
      // Colour depth and storage size are separate: 32-bit pixels must be declared with depth 24,
      // and 16-bit ones with depth 16.
      const bool bFormat = (f->bpp == 32 && f->depth == 24) || (f->bpp == 16 && f->depth == 16);
      // The pitch must cover a full row, so 320 pixels at 16 bits need at least 640 bytes.
      if (!bFormat || f->pitch < f->width * f->bpp / 8 || f->height > it->second.nHeight)
        return fail(EINVAL);
      f->fb_id = n.nNextFb++;
      n.fbs[f->fb_id] = f->handle;
      note("ADDFB fb=" + std::to_string(f->fb_id) + " " + std::to_string(f->bpp) + "/" +
           std::to_string(f->depth));
      return 0;
    }
    case DRM_IOCTL_MODE_MAP_DUMB: {
      drm_mode_map_dumb* m = static_cast<drm_mode_map_dumb*>(pArg);
      if (n.dumbs.count(m->handle) == 0) return fail(ENOENT);
      m->offset = kMapBase * m->handle;
      return 0;
    }
    case DRM_IOCTL_MODE_RMFB: {
      const uint32_t nFb = *static_cast<const unsigned*>(pArg);
      // Removing the framebuffer on display leaves its id in nCrtcFb, after which DrmShown returns
      // null.
      if (n.fbs.erase(nFb) == 0) return fail(ENOENT);
      note("RMFB " + std::to_string(nFb));
      return 0;
    }
    case DRM_IOCTL_MODE_DESTROY_DUMB: {
      const drm_mode_destroy_dumb* p = static_cast<const drm_mode_destroy_dumb*>(pArg);
      // This frees the pixels themselves, so pointers from mmap or DrmShown into this buffer are
      // dead afterwards.
      if (n.dumbs.erase(p->handle) == 0) return fail(ENOENT);
      return 0;
    }
    case DRM_IOCTL_MODE_PAGE_FLIP: {
      const drm_mode_crtc_page_flip* f = static_cast<const drm_mode_crtc_page_flip*>(pArg);
      if (!d.bFlips) return fail(EINVAL);
      if (f->crtc_id != kCrtc || n.fbs.count(f->fb_id) == 0) return fail(ENOENT);
      // One flip at a time: a completion that is held or not yet read blocks the next flip.
      if (!n.events.empty() || !n.heldEvents.empty()) return fail(EBUSY);
      // The new framebuffer counts as shown at once, even when the completion event is held back.
      n.nCrtcFb = f->fb_id;
      note("PAGE_FLIP fb=" + std::to_string(f->fb_id));
      if (f->flags & DRM_MODE_PAGE_FLIP_EVENT) {
        drm_event_vblank v = {};
        v.base.type = DRM_EVENT_FLIP_COMPLETE;
        v.base.length = sizeof v;
        // Returned unchanged, which lets the reader match the completion to its request.
        v.user_data = f->user_data;
        v.crtc_id = kCrtc;
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&v);
        std::deque<uint8_t>& q = d.bHoldFlips ? n.heldEvents : n.events;
        q.insert(q.end(), p, p + sizeof v);
      }
      return 0;
    }
    default:
      return fail(EINVAL);
  }
}

// Returns the device's own storage rather than a copy, so whatever the program draws is visible at
// once through FbMemory, FbShown or DrmShown. Protection, flags and address hints play no part.
void* FakeKernel::mmap(size_t nLength, int, int, int fd, off_t nOffset) {
  auto it = m_fds.find(fd);
  if (it == m_fds.end()) {
    errno = EBADF;
    return MAP_FAILED;
  }
  Node& n = *it->second.pNode;
  if (n.nKind == kFbdev && nOffset == 0 && nLength <= n.memory.size()) return n.memory.data();
  if (n.nKind == kDrm && nOffset > 0 && (uint64_t)nOffset % kMapBase == 0) {
    // Offset 0x200000 gives handle 2. A length beyond the buffer fails with EINVAL, as does an
    // unknown handle.
    auto b = n.dumbs.find((uint32_t)((uint64_t)nOffset / kMapBase));
    if (b != n.dumbs.end() && nLength <= b->second.bytes.size()) return b->second.bytes.data();
  }
  errno = EINVAL;
  return MAP_FAILED;
}

// Nothing to release: the memory belongs to the Node or its dumb buffer.
int FakeKernel::munmap(void*, size_t) {
  return 0;
}

ssize_t FakeKernel::read(int fd, void* pBuffer, size_t nCount) {
  auto it = m_fds.find(fd);
  if (it == m_fds.end()) return fail(EBADF);
  Node& n = *it->second.pNode;
  if (!n.bPresent || it->second.nGeneration != n.nGeneration) return fail(ENODEV);
  std::deque<uint8_t>& q = n.nKind == kDrm ? n.events : n.queue;
  size_t nTake = std::min(nCount, q.size());
  if (n.nKind == kEvdev) {
    // The kernel hands out whole events only, and EINVAL for a smaller buffer.
    if (nCount < sizeof(input_event)) return fail(EINVAL);
    // Without a chunk size the count is rounded down to whole events: with 24-byte events, a
    // 100-byte buffer takes at most 96 bytes.
    nTake = n.nChunk != 0 ? std::min(nTake, n.nChunk)
                          : nTake / sizeof(input_event) * sizeof(input_event);
  }
  // An empty queue acts like a non-blocking descriptor: read returns at once with EAGAIN and never
  // waits.
  if (nTake == 0) return fail(EAGAIN);
  std::copy(q.begin(), q.begin() + (long)nTake, static_cast<uint8_t*>(pBuffer));
  q.erase(q.begin(), q.begin() + (long)nTake);
  return (ssize_t)nTake;
}

// Never sleeps, whatever the timeout. With nothing ready it returns 0 at once, which the caller
// sees as an expired timeout.
int FakeKernel::poll(pollfd* pFds, nfds_t nFds, int) {
  int nReady = 0;
  for (nfds_t i = 0; i < nFds; ++i) {
    pFds[i].revents = 0;
    auto it = m_fds.find(pFds[i].fd);
    if (it == m_fds.end()) {
      pFds[i].revents = POLLNVAL;
    } else {
      // A lost device reports POLLERR and POLLHUP even if the caller didn't ask for them; POLLIN
      // appears only when requested.
      Node& n = *it->second.pNode;
      if (!n.bPresent || it->second.nGeneration != n.nGeneration)
        pFds[i].revents = POLLERR | POLLHUP;
      else if (!(n.nKind == kDrm ? n.events : n.queue).empty())
        pFds[i].revents = (short)(pFds[i].events & POLLIN);
    }
    if (pFds[i].revents != 0) ++nReady;
  }
  return nReady;
}

// Derives the directory from the device paths that start with it, and appends to rNames without
// clearing it.
bool FakeKernel::list_dir(const char* pPath, std::vector<std::string>& rNames) {
  const std::string strDir = std::string(pPath) + "/";
  bool bFound = false;
  for (const auto& it : m_nodes) {
    if (it.first.compare(0, strDir.size(), strDir) != 0) continue;
    bFound = true;
    // An unplugged device is left out of the names but still proves that the directory exists, so
    // the call succeeds with an empty list.
    if (it.second->bPresent) rNames.push_back(it.first.substr(strDir.size()));
  }
  if (!bFound) errno = ENOENT;
  return bFound;
}

}  // namespace qtest
