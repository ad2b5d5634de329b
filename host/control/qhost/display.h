// Host-only: the display devices behind GetDC(NULL), CreateDCW("DISPLAY") and
// the screen metrics, chosen by QIMBA_DISPLAY:
//   unset, "virtual", "virtual:PATH"  the virtual display, a file in shared memory
//   "fbdev:/dev/fbN"                  a Linux framebuffer device
//   "drm:/dev/dri/cardN[:WxH[xBPP]]"  a DRM/KMS card, dumb buffers on its first
//                                     connected connector (preferred mode)
//   "x11:DISPLAY"                     an X server's screen, read-only capture source
//   "memory"                          a framebuffer inside the process
// A new virtual display or memory display takes its geometry from
// QIMBA_DISPLAY_SIZE ("WxHxBPP", default 480x272x16). QIMBA_DISPLAY_ROTATE
// (0, 90, 180, 270) turns the frame clockwise onto an fbdev or DRM panel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace qhost {

enum class display_device { memory, virtual_file, fbdev, x11, drm };

// One event of the virtual display's input queue (24 bytes in the file).
enum display_input_type : uint32_t {
  display_input_touch_down = 1,
  display_input_touch_move = 2,
  display_input_touch_up = 3,
  display_input_key_down = 4,
  display_input_key_up = 5,
};
struct display_input_event {
  uint32_t type;   // display_input_type
  int32_t x;       // touch position in display pixels
  int32_t y;
  uint32_t key;    // virtual-key code of key events
  uint32_t time;   // milliseconds, the writer's GetTickCount
  uint32_t flags;  // reserved, 0
};
static_assert(sizeof(display_input_event) == 24, "file layout");

// Takes the bands of rows a capture source reads (see display::read_bands).
class band_sink {
 public:
  // nTop: the band's first row, counted from the rectangle's top; pRows:
  // nRows rows of the rectangle's width in the display's format, each
  // nRowBytes apart, valid during the call.
  virtual void take_band(int nTop, int nRows, const uint8_t* pRows, ptrdiff_t nRowBytes) = 0;

 protected:
  ~band_sink() = default;
};

enum class band_read { not_offered, done, failed };

// A framebuffer: rows top-down, stride bytes apart; 16 bits are RGB565, 32
// bits are bytes blue, green, red, alpha.
class display {
 public:
  virtual ~display() = default;
  display(const display&) = delete;
  display& operator=(const display&) = delete;

  display_device device() const { return m_eDevice; }
  // The QIMBA_DISPLAY form of the device, e.g. "virtual:/dev/shm/qimba-display-0".
  const std::string& name() const { return m_strName; }
  int width() const { return m_nWidth; }
  int height() const { return m_nHeight; }
  int bits_per_pixel() const { return m_nBitsPixel; }
  ptrdiff_t stride() const { return m_nStride; }
  bool writable() const { return m_bWritable; }
  uint8_t* pixels() const { return m_pPixels; }
  // Degrees the frame is turned clockwise onto the panel (fbdev and DRM).
  int rotation() const { return m_nRotation; }

  // Brings the pixels of the rectangle (already inside the display) up to date
  // from the device; capture sources read the screen here, others do nothing.
  virtual bool refresh(int x, int y, int cx, int cy);
  // A capture source may instead hand a rectangle (already inside the
  // display) to rSink in bands of rows, top down, as it reads them, without
  // keeping the whole screen; not_offered when it does not (then refresh and
  // pixels() serve), failed when the screen could not be read.
  virtual band_read read_bands(int x, int y, int cx, int cy, band_sink& rSink);
  // Called after drawing on the display: bumps the frame counter.
  virtual void mark_written();
  // The same after drawing inside the rectangle only (already inside the
  // display), so that panels fed from a copy of the frame take just that part.
  virtual void mark_area_written(int x, int y, int cx, int cy);
  virtual uint32_t frame_counter() const;
  // The frame protocol of a display other processes read: a writer brackets
  // its drawing with begin_write and end_write (display_write does), calling
  // mark_written in between when it drew.
  virtual void begin_write() {}
  virtual void end_write() {}
  // Copies rows nTop to nTop + nRows - 1 (inside the display; stride bytes
  // each) into pOut as they were in one frame: no writer touched them while
  // they were copied. False with the reason in rError when no such frame
  // came within a bounded number of tries or the display is lost.
  virtual bool copy_rows(int nTop, int nRows, uint8_t* pOut, std::string& rError);
  // The whole framebuffer: stride * height bytes.
  bool copy_frame(uint8_t* pOut, std::string& rError) {
    return copy_rows(0, m_nHeight, pOut, rError);
  }
  // True when the display's file now names another one (recreated by
  // QimbaDisplay create) or this one is lost: opening it again gives the
  // display to use.
  virtual bool replaced() const { return false; }
  // True once the device went away under the mapping (its file shrank):
  // drawing and reading it fail from then on, with lost_text() as the reason.
  virtual bool lost() const { return false; }
  virtual std::string lost_text() const { return m_strName + ": the display is lost"; }
  // The input queue (virtual display only; others refuse): a ring of fixed
  // size, written by a viewer and read by the application. push fails when
  // the queue is full, pop when it is empty.
  virtual bool push_input(const display_input_event& rEvent);
  virtual bool pop_input(display_input_event& rEvent);
  // How many events wait in the input queue and how many it holds; false for
  // a display without one.
  virtual bool input_queue_state(uint32_t& rWaiting, uint32_t& rCapacity) const;

 protected:
  display() = default;
  display_device m_eDevice = display_device::memory;
  std::string m_strName;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nBitsPixel = 0;
  ptrdiff_t m_nStride = 0;
  bool m_bWritable = true;
  uint8_t* m_pPixels = nullptr;
  uint32_t m_nFrames = 0;
  int m_nRotation = 0;
};

// A write on a display, begun and ended with the object's life.
class display_write {
 public:
  explicit display_write(display* pDisplay = nullptr) { begin(pDisplay); }
  ~display_write() { end(); }
  display_write(const display_write&) = delete;
  display_write& operator=(const display_write&) = delete;
  void begin(display* pDisplay) {
    end();
    m_pDisplay = pDisplay;
    if (m_pDisplay) m_pDisplay->begin_write();
  }
  void end() {
    if (m_pDisplay) m_pDisplay->end_write();
    m_pDisplay = nullptr;
  }

 private:
  display* m_pDisplay = nullptr;
};

// The display chosen by QIMBA_DISPLAY, opened on first use and kept. Null
// when it cannot be opened; the reason goes to stderr once.
std::shared_ptr<display> current_display();
// Forgets the current display (and a failure to open one), so that the next
// use reads QIMBA_DISPLAY and QIMBA_DISPLAY_SIZE again. Device contexts that
// are open keep the display they were made on.
void reset_current_display();
// Opens the current display again when its file has been replaced or lost
// (see display::replaced), so that what is drawn or captured next uses the
// new one; the old one stays with whoever still holds it. A failure to open
// the new one is reported as current_display reports it.
void follow_current_display();

// Opens a display from a QIMBA_DISPLAY value (null or empty: the default
// virtual display) and a QIMBA_DISPLAY_SIZE value (null or empty: the default). On
// failure returns null with the reason in rError.
std::shared_ptr<display> open_display(const char* pSpec, const char* pSize, std::string& rError);

// "WxHxBPP": width and height 1..16384, depth 16 or 32.
bool parse_display_size(const char* pText, int& rWidth, int& rHeight, int& rBitsPixel);

// The default file of the virtual display: $XDG_RUNTIME_DIR/qimba-display when
// that is a directory of this user that no one else may write, else
// /dev/shm/qimba-display-<uid>.
std::string default_virtual_display_path();

// Makes the virtual display file anew (blank pixels, empty queue, every block
// reserved), replacing an existing one atomically; processes that map the old
// one keep it until their next display context (follow_current_display).
// At most 256 MiB of pixels.
bool create_virtual_display(const std::string& strPath, int nWidth, int nHeight, int nBitsPixel,
                            std::string& rError);

// The virtual display file layout (native byte order).
constexpr char kVirtualDisplayMagic[8] = {'Q', 'I', 'M', 'B', 'A', 'D', 'S', 'P'};
constexpr uint32_t kVirtualDisplayVersion = 1;
constexpr uint32_t kVirtualDisplayPage = 4096;
constexpr uint32_t kVirtualDisplayQueueCapacity = 256;

struct virtual_display_header {
  char magic[8];          // kVirtualDisplayMagic
  uint32_t version;       // kVirtualDisplayVersion
  uint32_t header_size;   // sizeof(virtual_display_header)
  uint32_t width;
  uint32_t height;
  uint32_t bits_per_pixel;  // 16 or 32
  uint32_t stride;          // bytes per row: width * bytes per pixel, rounded up to 4
  uint32_t pixel_offset;    // kVirtualDisplayPage
  uint32_t pixel_size;      // stride * height
  uint32_t input_offset;    // pixel_offset + pixel_size rounded up to a page
  uint32_t input_size;      // sizeof(virtual_display_input_queue)
  uint32_t frame_counter;   // bumped (atomically) after every write
  // The frame protocol: reserved[0] counts the writers drawing now (each
  // bumps frame_counter before it leaves); reserved[1] counts the readers
  // that kept meeting writers and ask them to wait. Readers copy while
  // reserved[0] is 0 and keep a copy when frame_counter did not move.
  uint32_t reserved[3];
};
static_assert(sizeof(virtual_display_header) == 64, "file layout");

// Indexes count up forever (mod 2^32); slot = index % capacity. The queue is
// empty when head == tail and full when head - tail == capacity. The writer
// owns head, the reader owns tail.
struct virtual_display_input_queue {
  uint32_t capacity;    // kVirtualDisplayQueueCapacity
  uint32_t event_size;  // sizeof(display_input_event)
  uint32_t head;        // next slot to write
  uint32_t tail;        // next slot to read
  display_input_event events[kVirtualDisplayQueueCapacity];
};
static_assert(sizeof(virtual_display_input_queue) == 16 + 24 * 256, "file layout");

}  // namespace qhost
