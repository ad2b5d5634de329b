// QimbaPack: builds resource packs from a directory, lists them and unpacks them.
//
//   QimbaPack create PACK DIR [--password-file FILE]
//   QimbaPack list PACK [--password-file FILE]
//   QimbaPack extract PACK DIR [--password-file FILE]
//
// The password comes from FILE or from QIMBA_PACK_PASSWORD, never from the
// command line, and is never printed.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "QimbaPackFormat.h"
#include "item_reader.h"
#include "output_tree.h"
#include "pack_names.h"
#include "pack_table.h"
#include "password.h"
#include "tool_files.h"

namespace fs = std::filesystem;

namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "QimbaPack: %s\n", message.c_str());
  return 1;
}

int usage() {
  std::fprintf(stderr,
               "usage: QimbaPack create PACK DIR [--password-file FILE]\n"
               "       QimbaPack list PACK [--password-file FILE]\n"
               "       QimbaPack extract PACK DIR [--password-file FILE]\n"
               "The password is read from FILE, else from QIMBA_PACK_PASSWORD.\n");
  return 2;
}

// Refuses anything but a regular file, and a file over the item limit, so that an oversized file
// stops the build here. data is changed only on success.
bool read_whole_file(const fs::path& path, std::vector<uint8_t>& data, std::string& error) {
  int fd = -1;
  if (!qtool::open_regular_input(path.string(), fd)) {
    error = qtool::input_error(path.string(), errno);
    return false;
  }
  std::string bytes;
  bool too_large = false;
  const bool read = qtool::read_all(fd, bytes, MV_PACK_MAX_ITEM_SIZE, too_large);
  close(fd);
  if (!read) {
    error = "cannot read " + path.string();
    return false;
  }
  if (too_large) {
    error = path.string() + " is larger than the " + std::to_string(MV_PACK_MAX_ITEM_SIZE) +
            " bytes a pack item may hold";
    return false;
  }
  data.assign(bytes.begin(), bytes.end());
  return true;
}

// Walks dir, turns the regular files below it into items with name and full content, and hands the
// lot to write_pack. All contents are in memory at once, and the pack is not touched until the
// walk has succeeded, so a failure in it leaves an existing pack as it was.
int create(const std::string& pack_path, const std::string& dir, const std::u16string& password) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return fail(dir + " is not a readable directory");
  const fs::path pack_abs = fs::weakly_canonical(pack_path, ec);

  std::vector<qpack::source_item> items;
  std::map<std::u16string, std::string> origin;  // item name -> file it came from
  fs::recursive_directory_iterator it(dir, ec), end;
  if (ec) return fail("cannot read the directory " + dir + ": " + ec.message());
  for (; it != end; it.increment(ec)) {
    if (ec) return fail("cannot read below " + dir + ": " + ec.message());
    const fs::path& path = it->path();
    // Directories are not stored themselves, so an empty one leaves no trace in the pack.
    if (it->is_directory(ec)) continue;
    if (!it->is_regular_file(ec)) return fail(path.string() + " is not a regular file");
    // A pack from an earlier run may lie inside dir; without this test it would be packed into its
    // successor.
    if (fs::weakly_canonical(path, ec) == pack_abs) continue;  // the pack being written

    std::string error;
    const std::string relative = fs::relative(path, dir, ec).generic_string();
    qpack::source_item item;
    if (ec || !qpack::item_name_of(relative, item.name, error)) return fail(error);
    // Ui/A.png and ui/a.png are two files on a case-sensitive file system, but both become
    // ui\a.png, and one name cannot stand for both.
    auto found = origin.find(item.name);
    if (found != origin.end())
      return fail("the files " + found->second + " and " + relative +
                  " have the same name in a pack (names are lower-cased)");
    origin[item.name] = relative;
    if (!read_whole_file(path, item.data, error)) return fail(error);
    items.push_back(std::move(item));
  }
  // An increment that fails turns the iterator into the end one, so its error leaves the loop and
  // has to be caught here.
  if (ec) return fail("cannot read below " + dir + ": " + ec.message());

  std::u16string pack_name;
  std::string error;
  if (!qpack::item_name_of(fs::path(pack_path).filename().string(), pack_name, error))
    return fail(error);
  if (!qpack::write_pack(pack_path, pack_name, items, password, error)) return fail(error);
  return 0;
}

// Prints name, size and compressed size per item, separated by tabs. printable_name escapes
// control characters, so a tab in a name cannot add a column. Content is not decompressed, so
// damage inside an item does not show here.
int list(const std::string& pack_path, const std::u16string& password) {
  qpack::pack_source pack;
  qpack::pack_table table;
  std::string error;
  if (!qpack::open_pack(pack_path, pack, error) || !qpack::read_pack_table(pack, password, table, error))
    return fail(error);
  // A listing vouches for the pack: every item must lie inside the file.
  for (const qpack::pack_item& item : table.items) {
    // The items are checked in a loop of their own so that a bad one stops the command before the
    // first line is printed.
    if (!qpack::check_pack_item(pack, item, error)) return fail(error);
  }
  for (const qpack::pack_item& item : table.items) {
    std::printf("%s\t%u\t%u\n", qpack::printable_name(item.name).c_str(), (unsigned)item.size,
                (unsigned)item.compressed_size);
  }
  // printf may leave its text in the buffer, so a failed write, such as on a full disk, can first
  // show in this flush.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

// Decompressed items kept from the check for the writing; beyond this they
// are decompressed a second time instead of held.
constexpr size_t kKeptContentBytes = 256u * 1024u * 1024u;

// Works in three passes: names, contents, then writing. outputs, contents and kept run parallel to
// table.items, so index i means the same item in each.
int extract(const std::string& pack_path, const std::string& dir, const std::u16string& password) {
  qpack::pack_source pack;
  qpack::pack_table table;
  std::string error;
  if (!qpack::open_pack(pack_path, pack, error) || !qpack::read_pack_table(pack, password, table, error))
    return fail(error);

  // Every name is checked before anything is written: a pack is outside input.
  std::vector<std::string> outputs;
  for (const qpack::pack_item& item : table.items) {
    std::string relative;
    if (!qpack::output_path_of(item.name, relative))
      return fail("refusing the item name " + qpack::printable_name(item.name) +
                  ": it is absolute, empty or leaves the output directory");
    outputs.push_back(relative);
  }
  // So is every item's content: a damaged item after good ones leaves nothing written.
  std::vector<uint8_t> stored;
  std::vector<std::vector<uint8_t>> contents;
  std::vector<bool> kept;
  if (!qpack::read_all_items(pack, table, kKeptContentBytes, contents, kept, error)) return fail(error);

  qtool::output_tree tree;
  if (!tree.open(dir)) return fail("cannot create " + dir + ": " + std::strerror(errno));
  for (size_t i = 0; i < table.items.size(); ++i) {
    // An item beyond the kept total was decompressed for the check and its bytes dropped, so it is
    // read again here. contents[i] is empty until then.
    if (!kept[i] && !qpack::read_pack_item(pack, table.items[i], stored, contents[i], error)) return fail(error);
    const fs::path out = fs::path(dir) / outputs[i];
    int dir_fd = -1;
    std::string name, failed_dir;
    if (!tree.folder_of(outputs[i], dir_fd, name, failed_dir))
      return fail("cannot create " + (fs::path(dir) / failed_dir).string() + ": " + std::strerror(errno));
    // A link in the tree is replaced, not followed; a failed write leaves no partial file.
    const std::vector<uint8_t>& bytes = contents[i];
    const int fd = qtool::create_tree_file(dir_fd, name);
    if (fd < 0 || !qtool::finish_tree_file(dir_fd, name, fd, bytes.data(), bytes.size()))
      return fail("cannot write " + out.string());
    // Swapping with an empty vector gives the memory back, which clear() need not do. So at most
    // one item beyond the kept ones is held at a time.
    if (!kept[i]) std::vector<uint8_t>().swap(contents[i]);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args;
  const char* password_file = nullptr;
  for (int i = 1; i < argc; ++i) {
    // Options may stand before, between or after the other words; if --password-file is repeated,
    // the last one counts.
    if (std::strcmp(argv[i], "--password-file") == 0) {
      if (i + 1 >= argc) return usage();
      password_file = argv[++i];
    } else if (std::strncmp(argv[i], "--", 2) == 0) {
      return usage();
    } else {
      args.push_back(argv[i]);
    }
  }
  if (args.empty()) return usage();
  const std::string& command = args[0];
  // The count includes the command word: list PACK is 2, create PACK DIR is 3. An unknown command
  // gives 0, which ends in the usage text.
  size_t wanted = command == "list" ? 2 : (command == "create" || command == "extract") ? 3 : 0;
  if (wanted == 0 || args.size() != wanted) return usage();

  std::u16string password;
  std::string error;
  if (!qpack::read_password(password_file, password, error)) return fail(error);

  if (command == "create") return create(args[1], args[2], password);
  if (command == "list") return list(args[1], password);
  return extract(args[1], args[2], password);
}
