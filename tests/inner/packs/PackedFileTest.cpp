// Pack objects: reading packs made by QimbaPack, passwords, reloading on a new
// stamp, and damaged packs refused with one error line and no crash.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "inner/MVPackedFile.h"
#include "qhost/hostctl.h"
#include "support/LogCapture.h"
#include "support/PackFixture.h"

using namespace qpacktest;

namespace {

// The fixtures work with UTF-8 host paths, while the pack class takes UTF-16.
std::u16string Wide(const std::string& text) { return qhost::utf8_to_utf16(text.c_str()); }

// The log lines a test caused, counted from its start or the last Clear.
class PackLog {
 public:
  // Unsigned subtraction, valid as long as the log only grows after Clear.
  size_t Count() const { return m_log.Messages().size() - m_nSeen; }
  // Looks at the whole log, not just the part since Clear. Check Count first where it matters that
  // the line is new.
  std::string Last() const {
    std::vector<std::string> messages = m_log.Messages();
    return messages.empty() ? std::string() : messages.back();
  }
  // Nothing is deleted from the log; only the starting point of Count moves.
  void Clear() { m_nSeen = m_log.Messages().size(); }

 private:
  qtest::LogCapture m_log;
  size_t m_nSeen = 0;
};

// Packs are known, and logged, by their lower-cased path.
std::string Lower(std::string text) {
  // The cast matters because tolower is undefined for negative char values, which bytes of UTF-8
  // text can be.
  for (char& c : text) c = (char)std::tolower((unsigned char)c);
  return text;
}

// Returns an empty string both for an empty item and for a failed read; pass pOk where the two
// must be told apart.
std::string Read(CMvPackedFile& pack, const char16_t* pName, const WCHAR* pPassword = NULL,
                 bool* pOk = nullptr) {
  // Starts at a value no item here has, so that the check for 0 on failure proves ReadItem reset
  // it.
  DWORD nSize = 12345;
  BYTE* pContent = pack.ReadItem(pName, &nSize, pPassword);
  if (pOk != nullptr) *pOk = pContent != NULL;
  if (pContent == NULL) {
    EXPECT_EQ(0u, nSize);
    return std::string();
  }
  std::string content(reinterpret_cast<char*>(pContent), nSize);
  // ReadItem hands over an array that the caller must release with delete[].
  delete[] pContent;
  return content;
}

}  // namespace

// Packs three files and reads them back by their stored names, which are lower-cased and use
// backslashes: Bitmap/OK.bmp becomes bitmap\ok.bmp.
TEST(PackedFile, ReadsEveryItemOfAPackFromQimbaPack) {
  qtest::ScratchDir tmp;
  qtest::WriteHostFile(tmp.Host("src/Bitmap/OK.bmp"), "ok bitmap");
  qtest::WriteHostFile(tmp.Host("src/font/a.font"), std::string(5000, 'a'));
  qtest::WriteHostFile(tmp.Host("src/empty.txt"), "");
  ASSERT_EQ(0, CreatePack(tmp.Host("ui.pack"), tmp.Host("src")).nExitCode);

  std::u16string path = Wide(tmp.Host("ui.pack"));
  CMvPackedFile pack(path.c_str());
  ASSERT_TRUE(pack.Load(NULL));
  EXPECT_TRUE(pack.IsLoaded());
  ASSERT_EQ(3, pack.GetItemCount());
  EXPECT_EQ(std::u16string(u"bitmap\\ok.bmp"), pack.GetItem(0)->pName);
  EXPECT_EQ("ok bitmap", Read(pack, u"bitmap\\ok.bmp"));
  EXPECT_EQ(std::string(5000, 'a'), Read(pack, u"font\\a.font"));
  // An item of no bytes must come back as a non-null buffer with size 0, since null means failure.
  // Hence bOk starts false here.
  bool bOk = false;
  EXPECT_EQ("", Read(pack, u"empty.txt", NULL, &bOk));
  EXPECT_TRUE(bOk);
  EXPECT_EQ(NULL, pack.FindItem(u"bitmap/ok.bmp"));  // the caller turns '/' into '\'

  pack.Clean();
  EXPECT_FALSE(pack.IsLoaded());
  EXPECT_EQ(0, pack.GetItemCount());
  // Clean drops the table but keeps the path, in its lower-cased form.
  EXPECT_EQ(Wide(Lower(tmp.Host("ui.pack"))), pack.GetPackPath());
}

TEST(PackedFile, ThePasswordDecidesAndAChangeReloads) {
  qtest::ScratchDir tmp;
  PackLog log;
  qtest::WriteHostFile(tmp.Host("src/a.txt"), "secret a");
  qtest::WriteHostFile(tmp.Host("pw"), "letmein");
  ASSERT_EQ(0, CreatePack(tmp.Host("ui.pack"), tmp.Host("src"), tmp.Host("pw")).nExitCode);
  std::u16string path = Wide(tmp.Host("ui.pack"));
  CMvPackedFile pack(path.c_str());

  // The casts give the list one element type; a bare NULL beside string literals could not be
  // deduced.
  for (const WCHAR* pWrong : {(const WCHAR*)NULL, (const WCHAR*)u"", (const WCHAR*)u"letmeout"}) {
    bool bOk = true;
    // No Load is called here: ReadItem loads the pack itself with the password it is given, so a
    // wrong one shows up as a failed read.
    Read(pack, u"a.txt", pWrong, &bOk);
    EXPECT_FALSE(bOk);
    EXPECT_FALSE(pack.IsLoaded());
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("load " + Lower(tmp.Host("ui.pack")) + " failed, wrong password?", log.Last());
    log.Clear();
  }
  EXPECT_EQ("secret a", Read(pack, u"a.txt", u"letmein"));
  // Another password on a loaded pack reloads it, and fails.
  bool bOk = true;
  // The log was cleared after the last wrong password, so a count of 1 also shows that the
  // successful read in between logged nothing.
  Read(pack, u"a.txt", u"other", &bOk);
  EXPECT_FALSE(bOk);
  EXPECT_EQ(1u, log.Count());
}

// A new stamp reloads the table; a replaced file with the same stamp does not.
TEST(PackedFile, ReloadsWhenTheStampChanges) {
  qtest::ScratchDir tmp;
  PackLog log;
  qtest::WriteHostFile(tmp.Host("one/a.txt"), "first");
  qtest::WriteHostFile(tmp.Host("two/a.txt"), "second");
  qtest::WriteHostFile(tmp.Host("two/b.txt"), "only in two");
  ASSERT_EQ(0, CreatePack(tmp.Host("ui.pack"), tmp.Host("one")).nExitCode);
  std::u16string path = Wide(tmp.Host("ui.pack"));
  CMvPackedFile pack(path.c_str());
  EXPECT_EQ("first", Read(pack, u"a.txt"));
  const std::string first = qtest::ReadHostFile(tmp.Host("ui.pack"));
  // The stamp is the DWORD at offset 8 of the clear header; the head holds a copy at its offset 0.
  const uint32_t nFirstStamp = GetDword(std::vector<uint8_t>(first.begin(), first.end()), 8);

  ASSERT_EQ(0, CreatePack(tmp.Host("same.pack"), tmp.Host("two")).nExitCode);
  // Gives the second pack the stamp of the first. Both copies are changed, because a pack whose
  // copies differ is refused as if the password were wrong.
  EditPack(tmp.Host("same.pack"), u"", [&](std::vector<uint8_t>& header, std::vector<uint8_t>& head,
                                       std::vector<uint8_t>&) {
    SetDword(header, 8, nFirstStamp);
    SetDword(head, 0, nFirstStamp);
  });
  // The file under the known path now contains b.txt, but its stamp is the old one. The object
  // keeps the table it read from the first pack, so b.txt is not found.
  ASSERT_EQ(0, std::rename((tmp.Host("same.pack")).c_str(), (tmp.Host("ui.pack")).c_str()));
  bool bOk = true;
  Read(pack, u"b.txt", NULL, &bOk);
  EXPECT_FALSE(bOk);
  EXPECT_EQ("Can not find the item b.txt in " + Lower(tmp.Host("ui.pack")), log.Last());

  // Relies on the newly made pack having a stamp other than nFirstStamp; with an equal one the old
  // table would stay in use and b.txt would be missing again.
  ASSERT_EQ(0, CreatePack(tmp.Host("ui.pack"), tmp.Host("two")).nExitCode);
  EXPECT_EQ("only in two", Read(pack, u"b.txt"));
  EXPECT_EQ("second", Read(pack, u"a.txt"));
}

TEST(PackedFile, EmptyPackLoadsAndFindsNothing) {
  qtest::ScratchDir tmp;
  PackLog log;
  // Writing a file and removing it leaves an existing but empty source folder to pack.
  qtest::WriteHostFile(tmp.Host("src/x"), "");
  std::remove((tmp.Host("src/x")).c_str());
  ASSERT_EQ(0, CreatePack(tmp.Host("e.pack"), tmp.Host("src")).nExitCode);
  std::u16string path = Wide(tmp.Host("e.pack"));
  CMvPackedFile pack(path.c_str());
  // A table without items is still a successful load. The read below therefore fails with the
  // message for a missing item and not with one for a failed load.
  EXPECT_TRUE(pack.Load(NULL));
  EXPECT_EQ(0, pack.GetItemCount());
  bool bOk = true;
  Read(pack, u"a.txt", NULL, &bOk);
  EXPECT_FALSE(bOk);
  EXPECT_EQ("Can not find the item a.txt in " + Lower(tmp.Host("e.pack")), log.Last());
}

TEST(PackedFile, MissingPackFileFailsTheLoad) {
  qtest::ScratchDir tmp;
  PackLog log;
  std::u16string path = Wide(tmp.Host("none.pack"));
  CMvPackedFile pack(path.c_str());
  EXPECT_FALSE(pack.Load(NULL));
  ASSERT_EQ(1u, log.Count());
  // A position of 0 means the line begins with this text. The error number behind it is left
  // unchecked.
  EXPECT_EQ(0u, log.Last().find("CreateFile : " + Lower(tmp.Host("none.pack")) + " failed, GetLastError is "));
}

// Damaged packs. The base pack holds one item "a.txt"; its head is the fixed
// part, the name "x.pack" (7 code units) and one record at offset 30.
namespace {
// 16 bytes of fixed fields, then 7 code units of 2 bytes for the name and its terminator: 16 + 14
// = 30.
const size_t kRecord = 16 + 2 * 7;

// One way to damage the base pack. The edit changes header, head or data in place, and name
// becomes part of the test name, so it must be unique and hold only letters and digits.
struct Damage {
  const char* name;
  std::function<void(std::vector<uint8_t>& header, std::vector<uint8_t>& head,
                     std::vector<uint8_t>& data)>
      edit;
  // For item damages an empty text stands for the message that uncompressing failed, which has
  // another form.
  const char* message;  // what the one error line says, after the pack path
};

// Damages that must make the load itself fail. Offsets used: head size at 4 in the header; in the
// head the stamp copy at 0, item count at 4 and name length at 12; each record starts with its own
// size.
std::vector<Damage> Damages() {
  using V = std::vector<uint8_t>;
  // The head size includes the 12-byte header: 24 leaves 12 bytes, fewer than the 16 fixed ones,
  // and 30 leaves 18, not a multiple of 4. The pack name's terminator is its seventh unit, at byte
  // 16 + 12. In the record, "a.txt" and its terminator take 12 bytes after 28 fixed ones, so a
  // size of 28 + 10 cuts off just the terminator.
  return {
      {"HeadSizeBelowTwelve", [](V& h, V&, V&) { SetDword(h, 4, 8); }, " failed, bad head size 8"},
      {"HeadSizeTooSmallForTheFixedFields", [](V& h, V&, V&) { SetDword(h, 4, 24); },
       " failed, bad head size 24"},
      {"HeadSizeNotLeavingWords", [](V& h, V&, V&) { SetDword(h, 4, 30); },
       " failed, bad head size 30"},
      {"HeadLargerThanTheFile", [](V& h, V&, V&) { SetDword(h, 4, 0x40000000); },
       " failed, head size 1073741824 is beyond the file"},
      {"StampCopyDiffers", [](V&, V& d, V&) { d[0] ^= 1; }, " failed, wrong password?"},
      {"NameLengthZero", [](V&, V& d, V&) { SetDword(d, 12, 0); }, " failed2, wrong password?"},
      {"NameLength260", [](V&, V& d, V&) { SetDword(d, 12, 260); }, " failed2, wrong password?"},
      {"NameLengthPastTheHead", [](V&, V& d, V&) { SetDword(d, 12, 100); },
       " failed2, wrong password?"},
      {"NameNotTerminated", [](V&, V& d, V&) { d[16 + 12] = 'x'; }, " failed2, wrong password?"},
      {"CountPastTheHead", [](V&, V& d, V&) { SetDword(d, 4, 0x7FFFFFFF); },
       " failed, 2147483647 items run past the head"},
      {"CountOneMoreThanTheRecords", [](V&, V& d, V&) { SetDword(d, 4, 2); },
       " failed, 2 items run past the head"},
      {"RecordSizeZero", [](V&, V& d, V&) { SetDword(d, kRecord, 0); },
       " failed, item 0 runs past the head"},
      {"RecordSizeOdd", [](V&, V& d, V&) { SetDword(d, kRecord, 31); },
       " failed, item 0 runs past the head"},
      {"RecordSizePastTheHead", [](V&, V& d, V&) { SetDword(d, kRecord, 0xFFFFFFF0); },
       " failed, item 0 runs past the head"},
      {"ItemNameNotTerminated", [](V&, V& d, V&) { SetDword(d, kRecord, 28 + 10); },
       " failed, the name of item 0 is not terminated"},
  };
}

// Damages found when the item is read: the table loads.
std::vector<Damage> ItemDamages() {
  using V = std::vector<uint8_t>;
  // Within the record, offset 8 is the unpacked size, 12 the stored size and 16 the position of
  // the data. "hello hello hello" has 17 bytes, so one more or one less claims 18 or 16, and the
  // read must fail although the stored bytes are intact.
  return {
      {"OffsetPastTheFile", [](V&, V& d, V&) { SetDword(d, kRecord + 16, 0x10000000); },
       " lies outside the pack"},
      {"StoredSizePastTheFile", [](V&, V& d, V&) { SetDword(d, kRecord + 12, 0xFFFFFFF0); },
       " lies outside the pack"},
      {"OffsetAndSizeWrapAround",
       [](V&, V& d, V&) {
         // 0xFFFFFFF0 + 0x20 is 0x10 in 32 bits. A range check that adds the two without care for
         // overflow would see a small end position and accept it.
         SetDword(d, kRecord + 16, 0xFFFFFFF0);
         SetDword(d, kRecord + 12, 0x20);
       },
       " lies outside the pack"},
      {"SizeBeyondTheBound", [](V&, V& d, V&) { SetDword(d, kRecord + 8, 0xFFFFFFFF); },
       " is too large, size 4294967295"},
      {"SizeOneMore", [](V&, V& d, V&) { SetDword(d, kRecord + 8, GetDword(d, kRecord + 8) + 1); },
       ""},
      {"SizeOneLess", [](V&, V& d, V&) { SetDword(d, kRecord + 8, GetDword(d, kRecord + 8) - 1); },
       ""},
      {"StoredBytesCorrupt", [](V&, V&, V& data) { for (size_t i = 2; i < data.size(); ++i) data[i] ^= 0x5A; },
       ""},
  };
}

// The name x.pack is part of the layout: kRecord is computed from its length, so a longer or
// shorter name would make the edits hit the wrong bytes.
std::string MakeBasePack(const qtest::ScratchDir& tmp) {
  qtest::WriteHostFile(tmp.Host("src/a.txt"), "hello hello hello");
  EXPECT_EQ(0, CreatePack(tmp.Host("x.pack"), tmp.Host("src")).nExitCode);
  return tmp.Host("x.pack");
}
}  // namespace

class DamagedPack : public ::testing::TestWithParam<Damage> {};

// Every case goes through ReadItem, which has to load the table first. One line in the log means
// that the failed load is reported once, with no second message about the item.
TEST_P(DamagedPack, IsRefusedWithOneErrorLine) {
  qtest::ScratchDir tmp;
  const std::string packPath = MakeBasePack(tmp);
  EditPack(packPath, u"", GetParam().edit);
  PackLog log;
  std::u16string path = Wide(packPath);
  CMvPackedFile pack(path.c_str());
  bool bOk = true;
  Read(pack, u"a.txt", NULL, &bOk);
  EXPECT_FALSE(bOk);
  EXPECT_FALSE(pack.IsLoaded());
  ASSERT_EQ(1u, log.Count());
  EXPECT_EQ("load " + Lower(packPath) + GetParam().message, log.Last());
}

// Names each case after its damage instead of by a running number.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedPack, ::testing::ValuesIn(Damages()),
                         [](const auto& info) { return std::string(info.param.name); });

class DamagedItem : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedItem, IsRefusedWithOneErrorLine) {
  qtest::ScratchDir tmp;
  const std::string packPath = MakeBasePack(tmp);
  EditPack(packPath, u"", GetParam().edit);
  PackLog log;
  std::u16string path = Wide(packPath);
  CMvPackedFile pack(path.c_str());
  bool bOk = true;
  Read(pack, u"a.txt", NULL, &bOk);
  EXPECT_FALSE(bOk);
  // The difference from DamagedPack: a bad item fails only its own read, and the table stays
  // loaded.
  EXPECT_TRUE(pack.IsLoaded());
  ASSERT_EQ(1u, log.Count());
  const std::string message = GetParam().message;
  // An empty message selects the text for failed uncompressing, which names the item first and
  // adds nothing after the path.
  if (message.empty())
    EXPECT_EQ("uncompress failed for a.txt in " + Lower(packPath), log.Last());
  else
    EXPECT_EQ("item a.txt in " + Lower(packPath) + message, log.Last());
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedItem, ::testing::ValuesIn(ItemDamages()),
                         [](const auto& info) { return std::string(info.param.name); });

// The file has 8 bytes, fewer than the 12 of the clear header, so the load stops before there is a
// head size to judge.
TEST(DamagedPackFile, ShorterThanTheClearHeader) {
  qtest::ScratchDir tmp;
  qtest::WriteHostFile(tmp.Host("x.pack"), "12345678");
  PackLog log;
  std::u16string path = Wide(tmp.Host("x.pack"));
  CMvPackedFile pack(path.c_str());
  EXPECT_FALSE(pack.Load(NULL));
  ASSERT_EQ(1u, log.Count());
  EXPECT_EQ("ReadFile failed " + Lower(tmp.Host("x.pack")), log.Last());
}

// A negative count gives an empty table, as an empty pack does.
TEST(DamagedPackFile, NegativeCountGivesAnEmptyTable) {
  qtest::ScratchDir tmp;
  const std::string packPath = MakeBasePack(tmp);
  // The count is taken as signed: 0xFFFFFFFB is -5 and means no items, whereas the large positive
  // 0x7FFFFFFF is refused among the damages above. The record of a.txt is still in the head but is
  // not listed.
  EditPack(packPath, u"", [](std::vector<uint8_t>&, std::vector<uint8_t>& d,
                             std::vector<uint8_t>&) { SetDword(d, 4, (uint32_t)-5); });
  std::u16string path = Wide(packPath);
  CMvPackedFile pack(path.c_str());
  EXPECT_TRUE(pack.Load(NULL));
  EXPECT_EQ(0, pack.GetItemCount());
}
