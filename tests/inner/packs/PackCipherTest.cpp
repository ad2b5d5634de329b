// The pack key and the head cipher.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "inner/MVPackCipher.h"
#include "support/BreakCatcher.h"

TEST(PackKey, NullAndEmptyPasswordsGiveTheSeed) {
  EXPECT_EQ(MvGetPackKey(NULL), MvGetPackKey(TEXT("")));
}

// The four folding steps, in turn, modulo 2^32.
TEST(PackKey, FoldsEachCodeUnitByItsPosition) {
  const DWORD nSeed = MvGetPackKey(NULL);
  DWORD nKey = nSeed;
  nKey += u'a';
  nKey |= (DWORD)u'b' << 16;
  nKey *= u'c';
  nKey += (DWORD)u'd' << 16;
  nKey += u'e';
  EXPECT_EQ(nKey, MvGetPackKey(TEXT("abcde")));
  // Code units above 0x7FFF shift out of 32 bits without harm.
  DWORD nHigh = nSeed + 0xFFFFu;
  nHigh |= 0xFFFEu << 16;
  EXPECT_EQ(nHigh, MvGetPackKey(u"\xFFFF\xFFFE"));
  EXPECT_NE(MvGetPackKey(TEXT("abcde")), MvGetPackKey(TEXT("abcdf")));
}

TEST(PackCipher, DecipherUndoesEncipherWordByWord) {
  std::vector<BYTE> plain = {1, 2, 3, 4, 0xFF, 0xFE, 0xFD, 0xFC, 0, 0, 0, 0};
  std::vector<BYTE> buffer = plain;
  const DWORD nKey = MvGetPackKey(TEXT("pw"));
  ASSERT_TRUE(MvEncryptPackBuffer(buffer.data(), (DWORD)buffer.size(), nKey));
  EXPECT_NE(plain, buffer);
  // Word-wise: the same plain word gives the same enciphered word anywhere.
  std::vector<BYTE> zero(4, 0);
  MvEncryptPackBuffer(zero.data(), 4, nKey);
  EXPECT_TRUE(std::equal(zero.begin(), zero.end(), buffer.begin() + 8));
  ASSERT_TRUE(MvDecryptPackBuffer(buffer.data(), (DWORD)buffer.size(), nKey));
  EXPECT_EQ(plain, buffer);
}

TEST(PackCipher, LengthNotAMultipleOfFourIsAProgrammingError) {
  qtest::BreakCatcher breaks;
  std::vector<BYTE> buffer = {1, 2, 3, 4, 5, 6};
  const std::vector<BYTE> before = buffer;
  EXPECT_FALSE(MvDecryptPackBuffer(buffer.data(), 6, 0));
  EXPECT_FALSE(MvEncryptPackBuffer(buffer.data(), 6, 0));
  EXPECT_EQ(2, breaks.Count());
  EXPECT_EQ(before, buffer);
}
