/*
 * Reads and writes the pack format: a short clear header, an encrypted head with the names and
 * item records, then the zlib-compressed items. For reading, open_pack comes first,
 * read_pack_table decrypts the head and fills the table, and read_pack_item then inflates one item
 * by its record. write_pack goes the other way, compressing the items before it builds the head
 * that describes them. The same random stamp lies in the clear header and in the encrypted head,
 * and comparing the two is how a wrong password is noticed.
 */
#include "pack_table.h"

#include <windows.h>
#include <zlib.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "QimbaPackFormat.h"
#include "pack_names.h"
#include "tool_files.h"

namespace qpack {

namespace {

// Reads exactly size bytes at offset; false on an error or the end of the file.
bool read_at(int fd, uint64_t offset, void* buffer, size_t size) {
  uint8_t* p = static_cast<uint8_t*>(buffer);
  while (size > 0) {
    // pread takes its offset as an argument and leaves the descriptor's position alone, so several
    // threads can read one pack at once. It may return fewer bytes than asked, hence the loop; 0
    // means the end of the file.
    const ssize_t n = pread(fd, p, size, (off_t)offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= (size_t)n;
    offset += (uint64_t)n;
  }
  return true;
}

uint32_t fresh_stamp() {
  std::random_device device;
  uint32_t stamp = 0;
  while (stamp == 0) stamp = device();
  return stamp;
}

}  // namespace

pack_source::~pack_source() {
  if (fd >= 0) close(fd);
}

bool open_pack(const std::string& pack_path, pack_source& pack, std::string& error) {
  pack.path = pack_path;
  struct stat st;
  if (!qtool::open_regular_input(pack_path, pack.fd)) {
    error = errno == EINVAL ? pack_path + " is not a regular file" : "cannot read " + pack_path;
    return false;
  }
  if (fstat(pack.fd, &st) != 0) {
    error = "cannot read " + pack_path;
    return false;
  }
  pack.size = (uint64_t)st.st_size;
  return true;
}

bool read_pack_table(const pack_source& pack, const std::u16string& password, pack_table& table,
                     std::string& error) {
  table = pack_table();
  const std::string& pack_path = pack.path;
  const uint64_t file_size = pack.size;
  BYTE header[MV_PACK_CLEAR_HEADER_SIZE];
  if (!read_at(pack.fd, 0, header, sizeof(header))) {
    error = pack_path + " is not a pack: shorter than its header";
    return false;
  }
  uint32_t head_size = MvReadPackDword(header + 4);
  table.stamp = MvReadPackDword(header + 8);
  // The size counts the clear header too, and the part past it must be a multiple of 4, as
  // write_pack pads it. Testing it against the file size first keeps a bogus value from sizing the
  // buffer below.
  if (head_size < MV_PACK_CLEAR_HEADER_SIZE + MV_PACK_HEAD_FIXED_SIZE ||
      (head_size - MV_PACK_CLEAR_HEADER_SIZE) % 4 != 0 || head_size > file_size) {
    error = pack_path + " is not a pack: bad head size " + std::to_string(head_size);
    return false;
  }
  std::vector<BYTE> head(head_size - MV_PACK_CLEAR_HEADER_SIZE);
  if (!read_at(pack.fd, MV_PACK_CLEAR_HEADER_SIZE, head.data(), head.size())) {
    error = "cannot read the head of " + pack_path;
    return false;
  }
  MvDecryptPackBuffer(head.data(), (DWORD)head.size(), MvGetPackKey(password.c_str()));
  if (MvReadPackDword(head.data() + MV_PACK_HEAD_STAMP) != table.stamp) {
    error = "wrong password for " + pack_path + " (or it is damaged)";
    return false;
  }

  // The name at pos: terminated UTF-16 text the walk found sound.
  auto name_at = [&](size_t pos, std::u16string& name) {
    name.clear();
    for (char16_t c; (c = (char16_t)(head[pos] | (head[pos + 1] << 8))) != 0; pos += 2) name += c;
  };

  const int32_t count = (int32_t)MvReadPackDword(head.data() + MV_PACK_HEAD_COUNT);
  if (!MvIsPackNameSound(head.data(), (DWORD)head.size())) {
    error = "wrong password for " + pack_path + " (or it is damaged): bad pack name";
    return false;
  }
  name_at(MV_PACK_HEAD_FIXED_SIZE, table.name);
  // The walk is driven by count and each record's own size; MvReadPackRecord has to accept a
  // record before its fields are used. When it fails midway, table keeps the items read so far, so
  // table is only meaningful after a true result.
  DWORD pos = MvGetFirstPackRecord(head.data());
  for (int32_t i = 0; i < count; ++i) {
    MV_PACK_RECORD record;
    if (MvReadPackRecord(head.data(), (DWORD)head.size(), pos, &record) != MV_PACK_RECORD_SOUND) {
      error = pack_path + " is damaged: item " + std::to_string(i) + " runs past the head";
      return false;
    }
    pack_item item;
    name_at(record.nNameOffset, item.name);
    item.size = record.nSize;
    item.compressed_size = record.nCompressedSize;
    item.offset = record.nOffset;
    table.items.push_back(std::move(item));
    pos += record.nRecordSize;
  }
  return true;
}

bool check_pack_item(const pack_source& pack, const pack_item& item, std::string& error) {
  // Widened to 64 bits because a 32-bit sum could wrap: 0xFFFFFFF0 + 0x20 would come out as 0x10
  // and pass.
  if ((uint64_t)item.offset + item.compressed_size > pack.size) {
    error = "item " + printable_name(item.name) + " lies outside " + pack.path;
    return false;
  }
  if (item.size > MV_PACK_MAX_ITEM_SIZE) {
    error = "item " + printable_name(item.name) + " claims " + std::to_string(item.size) + " bytes, too large";
    return false;
  }
  return true;
}

bool read_pack_item(const pack_source& pack, const pack_item& item, std::vector<uint8_t>& stored,
                    std::vector<uint8_t>& content, std::string& error) {
  // Has to come before the two resizes, which take their sizes from the pack.
  if (!check_pack_item(pack, item, error)) return false;
  const std::string& pack_path = pack.path;
  const std::string name = printable_name(item.name);
  stored.resize(item.compressed_size);
  if (!read_at(pack.fd, item.offset, stored.data(), stored.size())) {
    error = "cannot read item " + name + " of " + pack_path;
    return false;
  }
  content.resize(item.size);
  // produced goes in as the room available and comes out as the bytes written, so a stream that
  // ends early is caught by comparing it with item.size.
  uLongf produced = item.size;
  // zlib wants room for at least one byte even for an empty item.
  Bytef empty = 0;
  int result = uncompress(content.empty() ? &empty : content.data(), &produced, stored.data(),
                          stored.size());
  if (result != Z_OK || produced != item.size) {
    error = "item " + name + " of " + pack_path + " does not decompress to its size";
    return false;
  }
  return true;
}

bool write_pack(const std::string& pack_path, const std::u16string& pack_name,
                std::vector<source_item>& items, const std::u16string& password,
                std::string& error) {
  // A directory walk has no fixed order; sorting gives the pack one that depends on the names
  // alone. The caller's vector is reordered.
  std::sort(items.begin(), items.end(),
            [](const source_item& a, const source_item& b) { return a.name < b.name; });
  if (pack_name.size() + 1 >= MV_PACK_MAX_NAME) {
    error = "the pack's file name is too long";
    return false;
  }

  // Compress first: the head records the stored sizes and offsets.
  std::vector<std::vector<uint8_t>> stored(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    uLongf bound = compressBound(items[i].data.size());
    stored[i].resize(bound);
    // data() of an empty vector may be null, so an empty item points at a literal instead.
    const Bytef* source = items[i].data.empty() ? (const Bytef*)"" : items[i].data.data();
    if (compress2(stored[i].data(), &bound, source, items[i].data.size(), 9) != Z_OK) {
      error = "cannot compress " + to_utf8(items[i].name);
      return false;
    }
    stored[i].resize(bound);
  }

  std::vector<BYTE> head(MV_PACK_HEAD_FIXED_SIZE);
  auto put_name = [&](const std::u16string& name) {
    for (char16_t c : name) {
      head.push_back((BYTE)c);
      head.push_back((BYTE)(c >> 8));
    }
    head.push_back(0);
    head.push_back(0);
  };
  put_name(pack_name);
  // Offsets rather than pointers, since head may move in memory as it grows.
  std::vector<size_t> record_at(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    record_at[i] = head.size();
    head.resize(head.size() + MV_PACK_RECORD_FIXED_SIZE, 0);
    put_name(items[i].name);
    while (head.size() % 4 != 0) head.push_back(0);
    // The size covers the fixed part, the name and the padding, and is the step to the next
    // record. Padding goes by the position in head: a first record running from 70 to 102 is
    // filled up to 104 and gets size 34.
    MvWritePackDword(&head[record_at[i]], (DWORD)(head.size() - record_at[i]));
  }
  while (head.size() % 4 != 0) head.push_back(0);

  // head must not grow after this point, as the item offsets start right behind it.
  uint64_t offset = MV_PACK_CLEAR_HEADER_SIZE + head.size();
  for (size_t i = 0; i < items.size(); ++i) {
    // An item may end at 2147483647 at most, so the offsets also fit a signed 32-bit value.
    if (offset + stored[i].size() > 0x7FFFFFFFu) {
      error = "the pack would be larger than 2 GiB";
      return false;
    }
    BYTE* record = &head[record_at[i]];
    MvWritePackDword(record + MV_PACK_RECORD_ITEM_SIZE, (DWORD)items[i].data.size());
    MvWritePackDword(record + MV_PACK_RECORD_COMPRESSED_SIZE, (DWORD)stored[i].size());
    MvWritePackDword(record + MV_PACK_RECORD_OFFSET, (DWORD)offset);
    offset += stored[i].size();
  }

  uint32_t stamp = fresh_stamp();
  MvWritePackDword(&head[MV_PACK_HEAD_STAMP], stamp);
  MvWritePackDword(&head[MV_PACK_HEAD_COUNT], (DWORD)items.size());
  MvWritePackDword(&head[MV_PACK_HEAD_NAME_LENGTH], (DWORD)(pack_name.size() + 1));
  // The last step on head: the fields above must be in place before it is encrypted.
  MvEncryptPackBuffer(head.data(), (DWORD)head.size(), MvGetPackKey(password.c_str()));

  BYTE header[MV_PACK_CLEAR_HEADER_SIZE] = {};
  MvWritePackDword(header + 4, (DWORD)(MV_PACK_CLEAR_HEADER_SIZE + head.size()));
  MvWritePackDword(header + 8, stamp);

  // A fresh, exclusive temporary file beside the pack replaces it when whole.
  int dir_fd = -1;
  std::string file_name;
  if (!qtool::open_parent_dir(pack_path, dir_fd, file_name)) {
    error = "cannot write " + pack_path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = false;
  {
    qtool::replacing_file out;
    if (!out.open(dir_fd, file_name)) {
      error = "cannot write a temporary file beside " + pack_path + ": " + std::strerror(errno);
      close(dir_fd);
      return false;
    }
    ok = out.write(header, sizeof(header)) && out.write(head.data(), head.size());
    // The items go out in the order their offsets were computed in, or the records would point at
    // the wrong bytes. commit is reached only when every write succeeded.
    for (size_t i = 0; ok && i < stored.size(); ++i) ok = out.write(stored[i].data(), stored[i].size());
    ok = ok && out.commit();
  }
  close(dir_fd);
  if (!ok) {
    error = "cannot write " + pack_path;
    return false;
  }
  return true;
}

}  // namespace qpack
