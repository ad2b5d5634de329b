// QimbaPack: builds resource packs from a directory, lists them and unpacks them.
//
//   QimbaPack create PACK DIR [--password-file FILE]
//   QimbaPack list PACK [--password-file FILE]
//   QimbaPack extract PACK DIR [--password-file FILE]
//
// The password comes from FILE or from QIMBA_PACK_PASSWORD, never from the
// command line, and is never printed.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "inner/MVPackFormat.h"
#include "pack_names.h"
#include "pack_table.h"
#include "password.h"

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

bool read_whole_file(const fs::path& path, std::vector<uint8_t>& data, std::string& error) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot read " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  data.clear();
  uint8_t buffer[65536];
  size_t n = 0;
  bool too_large = false;
  while (!too_large && (n = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
    data.insert(data.end(), buffer, buffer + n);
    too_large = data.size() > MV_PACK_MAX_ITEM_SIZE;
  }
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) error = "cannot read " + path.string();
  if (too_large)
    error = path.string() + " is larger than the " + std::to_string(MV_PACK_MAX_ITEM_SIZE) +
            " bytes a pack item may hold";
  return !failed && !too_large;
}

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
    if (it->is_directory(ec)) continue;
    if (!it->is_regular_file(ec)) return fail(path.string() + " is not a regular file");
    if (fs::weakly_canonical(path, ec) == pack_abs) continue;  // the pack being written

    std::string error;
    const std::string relative = fs::relative(path, dir, ec).generic_string();
    qpack::source_item item;
    if (ec || !qpack::item_name_of(relative, item.name, error)) return fail(error);
    auto found = origin.find(item.name);
    if (found != origin.end())
      return fail("the files " + found->second + " and " + relative +
                  " have the same name in a pack (names are lower-cased)");
    origin[item.name] = relative;
    if (!read_whole_file(path, item.data, error)) return fail(error);
    items.push_back(std::move(item));
  }
  if (ec) return fail("cannot read below " + dir + ": " + ec.message());

  std::u16string pack_name;
  std::string error;
  if (!qpack::item_name_of(fs::path(pack_path).filename().string(), pack_name, error))
    return fail(error);
  if (!qpack::write_pack(pack_path, pack_name, items, password, error)) return fail(error);
  return 0;
}

int list(const std::string& pack_path, const std::u16string& password) {
  qpack::pack_table table;
  std::string error;
  if (!qpack::read_pack_table(pack_path, password, table, error)) return fail(error);
  for (const qpack::pack_item& item : table.items) {
    std::printf("%s\t%u\t%u\n", qpack::to_utf8(item.name).c_str(), (unsigned)item.size,
                (unsigned)item.compressed_size);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int extract(const std::string& pack_path, const std::string& dir, const std::u16string& password) {
  qpack::pack_table table;
  std::string error;
  if (!qpack::read_pack_table(pack_path, password, table, error)) return fail(error);

  // Every name is checked before anything is written: a pack is outside input.
  std::vector<std::string> outputs;
  for (const qpack::pack_item& item : table.items) {
    std::string relative;
    if (!qpack::output_path_of(item.name, relative))
      return fail("refusing the item name " + qpack::to_utf8(item.name) +
                  ": it is absolute, empty or leaves the output directory");
    outputs.push_back(relative);
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return fail("cannot create " + dir + ": " + ec.message());
  for (size_t i = 0; i < table.items.size(); ++i) {
    std::vector<uint8_t> content;
    if (!qpack::read_pack_item(pack_path, table.items[i], content, error)) return fail(error);
    const fs::path out = fs::path(dir) / outputs[i];
    fs::create_directories(out.parent_path(), ec);
    if (ec) return fail("cannot create " + out.parent_path().string() + ": " + ec.message());
    FILE* file = std::fopen(out.c_str(), "wb");
    bool ok = file != nullptr &&
              (content.empty() ||
               std::fwrite(content.data(), 1, content.size(), file) == content.size());
    if (file != nullptr) ok = (std::fclose(file) == 0) && ok;
    if (!ok) return fail("cannot write " + out.string());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args;
  const char* password_file = nullptr;
  for (int i = 1; i < argc; ++i) {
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
  size_t wanted = command == "list" ? 2 : (command == "create" || command == "extract") ? 3 : 0;
  if (wanted == 0 || args.size() != wanted) return usage();

  std::u16string password;
  std::string error;
  if (!qpack::read_password(password_file, password, error)) return fail(error);

  if (command == "create") return create(args[1], args[2], password);
  if (command == "list") return list(args[1], password);
  return extract(args[1], args[2], password);
}
