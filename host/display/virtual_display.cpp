// The virtual display: a file in shared memory that any number of processes
// map. Layout: a header page, the pixel rows, the input queue (see
// qhost/display.h).
#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "devices.h"
#include "mapping_guard.h"

namespace qhost {
namespace {

constexpr uint32_t kMaxSide = 16384;
// The largest DIB section the GDI makes; a display holds no more pixels.
constexpr uint64_t kMaxPixelBytes = 256u * 1024 * 1024;
// A reader copies until it gets a frame no writer touched: at full speed
// first, then yielding to the writers, for this many tries and at least a
// second (no single drawing call takes that long).
constexpr int kFrameTries = 20000;
constexpr int kFrameSpins = 16;
constexpr int64_t kFrameWaitNanoseconds = 1000000000;
// A reader that keeps missing asks for a turn; writers then wait for it,
// but never longer than this many yields (the reader may have ended).
constexpr int kReaderTurnTries = 64;
constexpr int kWriterWaits = 20000;

int64_t monotonic_nanoseconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

// Never below 0: a count may have been reset under its holders.
void decrement_to_zero(uint32_t* pCount) {
  uint32_t n = __atomic_load_n(pCount, __ATOMIC_RELAXED);
  while (n != 0 && !__atomic_compare_exchange_n(pCount, &n, n - 1, true, __ATOMIC_RELEASE,
                                                __ATOMIC_RELAXED)) {
  }
}

bool geometry_fits(uint64_t nWidth, uint64_t nHeight, uint32_t nBitsPixel) {
  return nWidth >= 1 && nWidth <= kMaxSide && nHeight >= 1 && nHeight <= kMaxSide &&
         (nBitsPixel == 16 || nBitsPixel == 32) &&
         (uint64_t)display_stride((int)nWidth, (int)nBitsPixel) * nHeight <= kMaxPixelBytes;
}

uint32_t round_to_page(uint64_t n) {
  return (uint32_t)((n + kVirtualDisplayPage - 1) / kVirtualDisplayPage * kVirtualDisplayPage);
}

// The header a display of this geometry has.
virtual_display_header header_for(uint32_t nWidth, uint32_t nHeight, uint32_t nBitsPixel) {
  virtual_display_header h = {};
  std::memcpy(h.magic, kVirtualDisplayMagic, sizeof(h.magic));
  h.version = kVirtualDisplayVersion;
  h.header_size = sizeof(virtual_display_header);
  h.width = nWidth;
  h.height = nHeight;
  h.bits_per_pixel = nBitsPixel;
  h.stride = (uint32_t)display_stride((int)nWidth, (int)nBitsPixel);
  h.pixel_offset = kVirtualDisplayPage;
  h.pixel_size = h.stride * nHeight;
  h.input_offset = h.pixel_offset + round_to_page(h.pixel_size);
  h.input_size = sizeof(virtual_display_input_queue);
  return h;
}

uint64_t file_size_for(const virtual_display_header& h) {
  return (uint64_t)h.input_offset + h.input_size;
}

std::string errno_text() {
  return std::strerror(errno);
}

// Writes a complete display file under a temporary name beside strPath and
// puts it in place: replacing what is there (bReplace), or only if nothing is
// (then rExisted tells that another process was first).
bool make_file(const std::string& strPath, int nWidth, int nHeight, int nBitsPixel, bool bReplace,
               bool& rExisted, std::string& rError) {
  rExisted = false;
  static std::atomic<unsigned> s_nCounter{0};
  const std::string strTemp = strPath + ".tmp." + std::to_string((unsigned)getpid()) + "." +
                              std::to_string(s_nCounter++);
  const int fd = open(strTemp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    rError = strPath + ": cannot create the virtual display file: " + errno_text();
    return false;
  }
  const virtual_display_header h = header_for(nWidth, nHeight, nBitsPixel);
  virtual_display_input_queue queue = {};
  queue.capacity = kVirtualDisplayQueueCapacity;
  queue.event_size = sizeof(display_input_event);
  // Every block is reserved now: a sparse file on a full filesystem would end
  // the processes mapping it at their first touch of a missing page.
  const int nReserve = posix_fallocate(fd, 0, (off_t)file_size_for(h));
  bool bOk = nReserve == 0;
  if (!bOk) {
    rError = strPath + ": cannot reserve the " + std::to_string(file_size_for(h)) +
             " bytes of the virtual display file: " + std::strerror(nReserve);
  } else {
    bOk = pwrite(fd, &h, sizeof(h), 0) == (ssize_t)sizeof(h) &&
          pwrite(fd, &queue, sizeof(queue), h.input_offset) == (ssize_t)sizeof(queue);
    if (!bOk) rError = strPath + ": cannot write the virtual display file: " + errno_text();
  }
  close(fd);
  if (bOk) {
    if (bReplace) {
      bOk = rename(strTemp.c_str(), strPath.c_str()) == 0;
    } else {
      bOk = link(strTemp.c_str(), strPath.c_str()) == 0;
      if (!bOk && errno == EEXIST) rExisted = true;
    }
    if (!bOk && !rExisted)
      rError = strPath + ": cannot put the virtual display file in place: " + errno_text();
  }
  unlink(strTemp.c_str());
  return bOk;
}

class virtual_display : public display {
 public:
  // The geometry comes from the checked copy h of the header, never again
  // from the shared page, which other processes can write.
  virtual_display(const std::string& strPath, const struct stat& st,
                  const virtual_display_header& h, uint8_t* pMap, size_t nMapSize)
      : m_pMap(pMap), m_nMapSize(nMapSize), m_strPath(strPath), m_nFileDevice(st.st_dev),
        m_nFileInode(st.st_ino), m_nGuard(guard_mapping(pMap, nMapSize)) {
    m_pHeader = reinterpret_cast<virtual_display_header*>(pMap);
    m_pQueue = reinterpret_cast<virtual_display_input_queue*>(pMap + h.input_offset);
    m_eDevice = display_device::virtual_file;
    m_strName = "virtual:" + strPath;
    m_nWidth = (int)h.width;
    m_nHeight = (int)h.height;
    m_nBitsPixel = (int)h.bits_per_pixel;
    m_nStride = h.stride;
    m_pPixels = pMap + h.pixel_offset;
  }
  ~virtual_display() override {
    unguard_mapping(m_nGuard);
    munmap(m_pMap, m_nMapSize);
  }

  // The frame protocol: writers in progress are counted in the header, and
  // each write bumps the frame counter before its writer leaves.
  void begin_write() override {
    if (__atomic_load_n(readers_waiting(), __ATOMIC_RELAXED) != 0) wait_for_readers();
    __atomic_add_fetch(writers(), 1u, __ATOMIC_SEQ_CST);
  }
  // A reader may have forgotten this writer meanwhile (see copy_rows).
  void end_write() override { decrement_to_zero(writers()); }
  void mark_written() override {
    __atomic_add_fetch(&m_pHeader->frame_counter, 1u, __ATOMIC_RELEASE);
  }
  uint32_t frame_counter() const override {
    return __atomic_load_n(&m_pHeader->frame_counter, __ATOMIC_ACQUIRE);
  }

  bool copy_rows(int nTop, int nRows, uint8_t* pOut, std::string& rError) override {
    const uint8_t* pFrom = m_pPixels + (ptrdiff_t)nTop * m_nStride;
    const size_t nBytes = (size_t)nRows * (size_t)m_nStride;
    const uint32_t nFirst = frame_counter();
    if (copy_whole(pFrom, nBytes, pOut)) return true;
    // A writer still counted while no frame ended all that time ended while
    // drawing (its process was killed): it is forgotten, and the copy tried
    // once more.
    uint32_t nStuck = __atomic_load_n(writers(), __ATOMIC_ACQUIRE);
    if (!lost() && nStuck != 0 && frame_counter() == nFirst &&
        __atomic_compare_exchange_n(writers(), &nStuck, 0u, false, __ATOMIC_SEQ_CST,
                                    __ATOMIC_RELAXED) &&
        copy_whole(pFrom, nBytes, pOut))
      return true;
    if (lost()) {
      rError = lost_text();
    } else {
      rError = m_strPath + ": no whole frame in " + std::to_string(kFrameTries) +
               " tries: a writer draws without pause";
    }
    return false;
  }

  bool replaced() const override {
    if (lost()) return true;
    struct stat st;
    return stat(m_strPath.c_str(), &st) == 0 &&
           (st.st_dev != m_nFileDevice || st.st_ino != m_nFileInode);
  }
  // Says why once, at the first call that finds the mapping lost.
  bool lost() const override {
    if (!mapping_lost(m_nGuard)) return false;
    if (!m_bLostReported.exchange(true))
      std::fprintf(stderr, "qimba display: %s\n", lost_text().c_str());
    return true;
  }
  std::string lost_text() const override {
    return m_strPath + ": the virtual display file shrank under this process; it no longer "
                       "shows what is drawn";
  }

  bool push_input(const display_input_event& rEvent) override {
    const uint32_t nHead = __atomic_load_n(&m_pQueue->head, __ATOMIC_RELAXED);
    const uint32_t nTail = __atomic_load_n(&m_pQueue->tail, __ATOMIC_ACQUIRE);
    if (nHead - nTail >= kVirtualDisplayQueueCapacity) return false;
    m_pQueue->events[nHead % kVirtualDisplayQueueCapacity] = rEvent;
    __atomic_store_n(&m_pQueue->head, nHead + 1, __ATOMIC_RELEASE);
    return true;
  }
  bool pop_input(display_input_event& rEvent) override {
    const uint32_t nTail = __atomic_load_n(&m_pQueue->tail, __ATOMIC_RELAXED);
    const uint32_t nHead = __atomic_load_n(&m_pQueue->head, __ATOMIC_ACQUIRE);
    // A head more than a queue ahead is damage from outside: drop the backlog.
    if (nHead - nTail > kVirtualDisplayQueueCapacity) {
      __atomic_store_n(&m_pQueue->tail, nHead, __ATOMIC_RELEASE);
      return false;
    }
    if (nHead == nTail) return false;
    rEvent = m_pQueue->events[nTail % kVirtualDisplayQueueCapacity];
    __atomic_store_n(&m_pQueue->tail, nTail + 1, __ATOMIC_RELEASE);
    return true;
  }
  bool input_queue_state(uint32_t& rWaiting, uint32_t& rCapacity) const override {
    const uint32_t nHead = __atomic_load_n(&m_pQueue->head, __ATOMIC_ACQUIRE);
    const uint32_t nTail = __atomic_load_n(&m_pQueue->tail, __ATOMIC_ACQUIRE);
    rWaiting = nHead - nTail > kVirtualDisplayQueueCapacity ? kVirtualDisplayQueueCapacity : nHead - nTail;
    rCapacity = kVirtualDisplayQueueCapacity;
    return true;
  }

 private:
  uint32_t* writers() const { return &m_pHeader->reserved[0]; }
  uint32_t* readers_waiting() const { return &m_pHeader->reserved[1]; }

  // One bounded run of tries; true when pOut holds a whole frame.
  bool copy_whole(const uint8_t* pFrom, size_t nBytes, uint8_t* pOut) {
    bool bWaiting = false, bCopied = false;
    const int64_t nEnd = monotonic_nanoseconds() + kFrameWaitNanoseconds;
    for (int nTry = 0; !bCopied && !lost(); ++nTry) {
      if (nTry >= kFrameTries && monotonic_nanoseconds() >= nEnd) break;
      if (nTry >= kFrameSpins) sched_yield();
      if (nTry == kReaderTurnTries) {
        __atomic_add_fetch(readers_waiting(), 1u, __ATOMIC_SEQ_CST);
        bWaiting = true;
      }
      const uint32_t nBefore = frame_counter();
      if (__atomic_load_n(writers(), __ATOMIC_ACQUIRE) != 0) continue;
      std::memcpy(pOut, pFrom, nBytes);
      __atomic_thread_fence(__ATOMIC_ACQUIRE);
      bCopied = __atomic_load_n(writers(), __ATOMIC_RELAXED) == 0 &&
                __atomic_load_n(&m_pHeader->frame_counter, __ATOMIC_RELAXED) == nBefore &&
                !lost();
    }
    if (bWaiting) decrement_to_zero(readers_waiting());
    return bCopied;
  }

  void wait_for_readers() {
    for (int i = 0; i < kWriterWaits; ++i) {
      if (__atomic_load_n(readers_waiting(), __ATOMIC_ACQUIRE) == 0 || lost()) return;
      sched_yield();
    }
    // Readers that ended while waiting are forgotten.
    __atomic_store_n(readers_waiting(), 0u, __ATOMIC_RELEASE);
  }

  uint8_t* m_pMap;
  size_t m_nMapSize;
  std::string m_strPath;
  dev_t m_nFileDevice;
  ino_t m_nFileInode;
  int m_nGuard;
  mutable std::atomic<bool> m_bLostReported{false};
  virtual_display_header* m_pHeader;
  virtual_display_input_queue* m_pQueue;
};

// Checks that an open file is a display file this host wrote: its header is
// one that header_for gives for its own geometry, and the file has its size.
bool check_file(int fd, const std::string& strPath, bool bDefaultPath, struct stat& st,
                virtual_display_header& rHeader, uint64_t& rSize, std::string& rError) {
  if (fstat(fd, &st) != 0) {
    rError = strPath + ": " + errno_text();
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    rError = strPath + ": not a regular file, so not a virtual display";
    return false;
  }
  if (bDefaultPath && st.st_uid != geteuid()) {
    rError = strPath + ": belongs to another user; refusing to use it as this user's display";
    return false;
  }
  virtual_display_header h;
  if (st.st_size < (off_t)sizeof(h) || pread(fd, &h, sizeof(h), 0) != (ssize_t)sizeof(h)) {
    rError = strPath + ": too short to be a virtual display file";
    return false;
  }
  if (std::memcmp(h.magic, kVirtualDisplayMagic, sizeof(h.magic)) != 0) {
    rError = strPath + ": not a virtual display file (bad magic)";
    return false;
  }
  if (h.version != kVirtualDisplayVersion) {
    rError = strPath + ": virtual display file version " + std::to_string(h.version) +
             " is not supported (expected " + std::to_string(kVirtualDisplayVersion) + ")";
    return false;
  }
  if (!geometry_fits(h.width, h.height, h.bits_per_pixel)) {
    rError = strPath + ": bad virtual display header (geometry " + std::to_string(h.width) + "x" +
             std::to_string(h.height) + "x" + std::to_string(h.bits_per_pixel) + ")";
    return false;
  }
  virtual_display_header expected = header_for(h.width, h.height, h.bits_per_pixel);
  expected.frame_counter = h.frame_counter;
  std::memcpy(expected.reserved, h.reserved, sizeof(h.reserved));
  if (std::memcmp(&expected, &h, sizeof(h)) != 0) {
    rError = strPath + ": bad virtual display header (stride or offsets do not match the geometry)";
    return false;
  }
  const uint64_t nSize = file_size_for(h);
  if ((uint64_t)st.st_size != nSize) {
    rError = strPath + ": virtual display file is " + std::to_string((long long)st.st_size) +
             " bytes, its header asks for " + std::to_string((unsigned long long)nSize);
    return false;
  }
  virtual_display_input_queue queue;
  if (pread(fd, &queue, 8, h.input_offset) != 8 || queue.capacity != kVirtualDisplayQueueCapacity ||
      queue.event_size != sizeof(display_input_event)) {
    rError = strPath + ": bad virtual display input queue";
    return false;
  }
  rHeader = h;
  rSize = nSize;
  return true;
}

bool check_geometry(int nWidth, int nHeight, int nBitsPixel, std::string& rError) {
  if (nWidth >= 0 && nHeight >= 0 && geometry_fits((uint64_t)nWidth, (uint64_t)nHeight, (uint32_t)nBitsPixel))
    return true;
  rError = "bad virtual display geometry " + std::to_string(nWidth) + "x" +
           std::to_string(nHeight) + "x" + std::to_string(nBitsPixel);
  if (nWidth >= 1 && nWidth <= (int)kMaxSide && nHeight >= 1 && nHeight <= (int)kMaxSide &&
      (nBitsPixel == 16 || nBitsPixel == 32))
    rError += " (more than 256 MiB of pixels)";
  return false;
}

}  // namespace

bool create_virtual_display(const std::string& strPath, int nWidth, int nHeight, int nBitsPixel,
                            std::string& rError) {
  if (!check_geometry(nWidth, nHeight, nBitsPixel, rError)) return false;
  bool bExisted;
  return make_file(strPath, nWidth, nHeight, nBitsPixel, true, bExisted, rError);
}

std::shared_ptr<display> open_virtual_display(const std::string& strPath, bool bDefaultPath,
                                              int nWidth, int nHeight, int nBitsPixel,
                                              std::string& rError) {
  const int nFlags = O_RDWR | O_CLOEXEC | (bDefaultPath ? O_NOFOLLOW : 0);
  int fd = open(strPath.c_str(), nFlags);
  if (fd < 0 && errno == ENOENT) {
    if (!check_geometry(nWidth, nHeight, nBitsPixel, rError)) return nullptr;
    bool bExisted;
    if (!make_file(strPath, nWidth, nHeight, nBitsPixel, false, bExisted, rError) && !bExisted)
      return nullptr;
    fd = open(strPath.c_str(), nFlags);
  }
  if (fd < 0) {
    rError = strPath + ": cannot open the virtual display: " + errno_text();
    return nullptr;
  }
  struct stat st;
  virtual_display_header h;
  uint64_t nSize = 0;
  if (!check_file(fd, strPath, bDefaultPath, st, h, nSize, rError)) {
    close(fd);
    return nullptr;
  }
  void* pMap = mmap(nullptr, (size_t)nSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (pMap == MAP_FAILED) {
    rError = strPath + ": cannot map the virtual display: " + errno_text();
    return nullptr;
  }
  return std::make_shared<virtual_display>(strPath, st, h, static_cast<uint8_t*>(pMap), (size_t)nSize);
}

}  // namespace qhost
