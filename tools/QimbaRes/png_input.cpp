#include "png_input.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "tool_files.h"

namespace qimbares {

namespace {

// libpng refuses larger sides before the tool's own, clearer check: what no
// bitmap of the framework can be.
constexpr png_uint_32 kLibpngSideLimit = 65535;
// Ancillary chunks kept or skipped, and the bytes one chunk (a text, a profile)
// may have: libpng's defaults where the library was built without them.
constexpr png_uint_32 kMaxAncillaryChunks = 1000;
constexpr png_alloc_size_t kMaxChunkBytes = 8000000;

// Everything the error path touches lives here, in memory, so that it is
// intact after libpng's longjmp.
struct ReadState {
  FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<png_bytep> rows;  // into the caller's image
  char message[256] = {};
};

void OnError(png_structp png, png_const_charp message) {
  ReadState* state = static_cast<ReadState*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof(state->message), "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void Release(ReadState& state) {
  if (state.png != nullptr) png_destroy_read_struct(&state.png, &state.info, nullptr);
  if (state.file != nullptr) std::fclose(state.file);
}

// Asks libpng for 8-bit RGBA whatever the file holds.
void SetTransforms(png_structp png, png_infop info) {
  const int colorType = png_get_color_type(png, info);
  const int bitDepth = png_get_bit_depth(png, info);
  const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (hasTrns) png_set_tRNS_to_alpha(png);
  // Rounded, not cut: 16-bit samples become the nearest 8-bit value.
  if (bitDepth == 16) png_set_scale_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTrns) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
}

}  // namespace

bool Image::HasTransparency() const {
  for (size_t i = 3; i < rgba.size(); i += 4) {
    if (rgba[i] != 255) return true;
  }
  return false;
}

ExitCode ReadPng(const std::string& path, Image& image, std::string& error) {
  ReadState state;
  int fd = -1;
  if (!qtool::open_regular_input(path, fd) || (state.file = fdopen(fd, "rb")) == nullptr) {
    error = qtool::input_error(path, errno);
    if (fd >= 0) close(fd);
    return kExitBadInput;
  }
  unsigned char signature[8];
  if (std::fread(signature, 1, sizeof(signature), state.file) != sizeof(signature) ||
      png_sig_cmp(signature, 0, sizeof(signature)) != 0) {
    Release(state);
    error = path + " is not a PNG file";
    return kExitBadInput;
  }
  state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
  if (state.png != nullptr) state.info = png_create_info_struct(state.png);
  if (state.png == nullptr || state.info == nullptr) {
    Release(state);
    error = "out of memory reading " + path;
    return kExitBadInput;
  }
  if (setjmp(png_jmpbuf(state.png))) {
    image.rgba = std::vector<uint8_t>();
    error = path + " is damaged: " + state.message;
    Release(state);
    return kExitBadInput;
  }
  png_init_io(state.png, state.file);
  png_set_sig_bytes(state.png, sizeof(signature));
  // Outside input: a chunk may not claim more memory than a sound file needs.
  png_set_user_limits(state.png, kLibpngSideLimit, kLibpngSideLimit);
  png_set_chunk_cache_max(state.png, kMaxAncillaryChunks);
  png_set_chunk_malloc_max(state.png, kMaxChunkBytes);
  // Texts, profiles and every other chunk the conversion does not use are
  // skipped unread: libpng would otherwise allocate (and clear) whatever size
  // a text chunk claims, up to 2 GiB for a file of a few bytes.
  png_set_keep_unknown_chunks(state.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_read_info(state.png, state.info);

  const png_uint_32 width = png_get_image_width(state.png, state.info);
  const png_uint_32 height = png_get_image_height(state.png, state.info);
  if (width > (png_uint_32)kMaxSide || height > (png_uint_32)kMaxSide ||
      (long long)width * height > kMaxPixels) {
    char size[64];
    std::snprintf(size, sizeof(size), "%ux%u", (unsigned)width, (unsigned)height);
    error = path + " is too large (" + size + "); at most " + std::to_string(kMaxSide) + " pixels a side and " +
            std::to_string(kMaxPixels) + " pixels";
    Release(state);
    return kExitUnsupported;
  }
  SetTransforms(state.png, state.info);
  const size_t rowBytes = png_get_rowbytes(state.png, state.info);
  if (rowBytes != (size_t)width * 4) {
    error = path + ": unexpected row layout after conversion";
    Release(state);
    return kExitUnsupported;
  }
  // The rows are read straight into the image: no second copy of the picture.
  try {
    image.rgba.resize(rowBytes * height);
    state.rows.resize(height);
  } catch (const std::bad_alloc&) {
    image.rgba = std::vector<uint8_t>();
    error = "out of memory reading " + path;
    Release(state);
    return kExitUnsupported;
  }
  for (png_uint_32 y = 0; y < height; ++y) state.rows[y] = image.rgba.data() + y * rowBytes;
  png_read_image(state.png, state.rows.data());
  png_read_end(state.png, nullptr);

  image.width = (int)width;
  image.height = (int)height;
  Release(state);
  return kExitOk;
}

}  // namespace qimbares
