// The parts that make loading cheap: shared pool blocks, the word-wise text
// length, and the duplicate-attribute test that compares only names of equal
// length. Each must answer exactly what the plain forms answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "QimbaXmlPool.h"
#include "QimbaXmlScan.h"
#include "QimbaXmlString.h"
#include "XmlTestFixture.h"

namespace {

TEST(XmlPool, SlotsAreDistinctAlignedAndBlocksAreKeptWhenReleased) {
  CQimbaXmlPool pool(20);
  UINT nPerBlock = pool.GetSlotsPerBlock();
  ASSERT_EQ((XML_POOL_BLOCK_BYTES - sizeof(void*)) / 24, nPerBlock);  // 20 rounds up to 24

  UINT nKeptBefore = CQimbaXmlPool::GetKeptBlockCount();
  std::set<void*> slots;
  for (UINT i = 0; i < 3 * nPerBlock + 1; ++i) {
    void* p = pool.Alloc();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(0u, reinterpret_cast<UINT_PTR>(p) % sizeof(void*));
    memset(p, 0xA5, 20);  // the whole slot is usable
    EXPECT_TRUE(slots.insert(p).second);
  }
  EXPECT_EQ(4u, pool.GetBlockCount());
  // Blocks the pool took from the kept list leave it; all four return to it.
  UINT nKeptWhileUsed = CQimbaXmlPool::GetKeptBlockCount();
  EXPECT_EQ(nKeptBefore - std::min(nKeptBefore, 4u), nKeptWhileUsed);
  pool.FreeAll();
  EXPECT_EQ(0u, pool.GetBlockCount());
  EXPECT_EQ(std::min(nKeptWhileUsed + 4, static_cast<UINT>(XML_POOL_KEEP_BLOCKS)),
            CQimbaXmlPool::GetKeptBlockCount());
}

TEST(XmlPool, FreedSlotsAreTakenFirst) {
  CQimbaXmlPool pool(sizeof(CQimbaXmlAttr));
  void* p1 = pool.Alloc();
  void* p2 = pool.Alloc();
  pool.Free(p1);
  EXPECT_EQ(p1, pool.Alloc());
  EXPECT_NE(p2, pool.Alloc());
}

// A run is taken from the newest block only: never while a freed slot
// waits, never across the block's end; single slots go on after it.
TEST(XmlPool, RunsOfSlotsComeFromTheNewestBlockOnly) {
  CQimbaXmlPool pool(20);
  const UINT cbSlot = pool.GetSlotBytes();
  EXPECT_EQ(24u, cbSlot);
  EXPECT_EQ(nullptr, pool.AllocRun(1));  // no block yet
  BYTE* pFirst = static_cast<BYTE*>(pool.Alloc());
  BYTE* pRun = pool.AllocRun(3);
  EXPECT_EQ(pFirst + cbSlot, pRun);
  memset(pRun, 0xA5, 3 * cbSlot);
  EXPECT_EQ(pRun + 3 * cbSlot, pool.Alloc());

  pool.Free(pFirst);
  EXPECT_EQ(nullptr, pool.AllocRun(2));
  EXPECT_EQ(pFirst, pool.Alloc());

  const UINT nLeft = pool.GetSlotsPerBlock() - 5;
  EXPECT_EQ(nullptr, pool.AllocRun(nLeft + 1));
  BYTE* pLast = pool.AllocRun(nLeft);
  ASSERT_NE(nullptr, pLast);
  memset(pLast, 0x5A, nLeft * cbSlot);
  EXPECT_EQ(nullptr, pool.AllocRun(1));
  EXPECT_EQ(1u, pool.GetBlockCount());
  EXPECT_NE(nullptr, pool.Alloc());
  EXPECT_EQ(2u, pool.GetBlockCount());
}

TEST(XmlPool, KeptBlocksNeverExceedTheBound) {
  // More blocks than the bound, released at once: the surplus is freed.
  CQimbaXmlPool pool(XML_POOL_BLOCK_BYTES / 2);
  for (int i = 0; i < XML_POOL_KEEP_BLOCKS + 20; ++i) ASSERT_NE(nullptr, pool.Alloc());
  EXPECT_EQ(static_cast<UINT>(XML_POOL_KEEP_BLOCKS + 20), pool.GetBlockCount());
  pool.FreeAll();
  EXPECT_EQ(static_cast<UINT>(XML_POOL_KEEP_BLOCKS), CQimbaXmlPool::GetKeptBlockCount());
}

TEST_F(XmlTest, RepeatedLoadsReuseKeptBlocks) {
  std::u16string text = u"<r>";
  for (int i = 0; i < 500; ++i) text += u"<e a='1' b='2' c='3'/>";
  text += u"</r>";
  ASSERT_TRUE(m_doc.LoadXmlStr(text.c_str()));
  m_doc.Clean();
  UINT nKept = CQimbaXmlPool::GetKeptBlockCount();
  ASSERT_GE(nKept, 3u);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(m_doc.LoadXmlStr(text.c_str()));
    EXPECT_EQ(500, m_doc.GetRootElem()->GetChildCount());
    EXPECT_LT(CQimbaXmlPool::GetKeptBlockCount(), nKept);  // taken, not allocated anew
    m_doc.Clean();
    EXPECT_EQ(nKept, CQimbaXmlPool::GetKeptBlockCount());
  }
}

// An edited document holds heap copies among its strings; Clean frees them
// (the leak checker of the sanitised build sees any that stay), and the next
// load, unedited, parses into fresh elements.
TEST_F(XmlTest, CleanFreesTheCopiesOfEditsThenLoadsAfresh) {
  ASSERT_TRUE(m_doc.LoadXmlStr(u"<a x='1'><b/></a>"));
  CQimbaXmlElem* pRoot = m_doc.GetRootElem();
  EXPECT_TRUE(pRoot->SetAttr(u"x", u"a longer value"));
  EXPECT_TRUE(pRoot->SetAttr(u"y", u"2"));
  CQimbaXmlElem* pChild = pRoot->InsertChildAfter(nullptr, u"c");
  ASSERT_NE(nullptr, pChild);
  pChild->SetComment(u"made here");
  EXPECT_TRUE(m_doc.AddXmlDeclaration());
  m_doc.Clean();

  ASSERT_TRUE(m_doc.LoadXmlStr(u"<p q='r'/>"));
  EXPECT_EQ("r", U8(m_doc.GetRootElem()->GetAttr(u"Q")));
  m_doc.Clean();
  ASSERT_NE(nullptr, m_doc.CreateRootElem(u"n"));
  EXPECT_TRUE(m_doc.GetRootElem()->SetAttr(u"k", u"v"));
}

TEST(XmlString, LengthMatchesWcslenAtEveryAlignment) {
  // High code units sit in every lane before the terminator: they must not
  // pass for a zero.
  const WCHAR kUnits[] = {u'a', 0x8000, 0xFFFF, 0x0001, 0x7FFF, 0x8001, u'<', 0xFF00};
  for (size_t nOffset = 0; nOffset < 8; ++nOffset) {
    for (size_t nLength = 0; nLength < 40; ++nLength) {
      std::vector<WCHAR> buffer(nOffset + nLength + 1);
      for (size_t i = 0; i < nLength; ++i) buffer[nOffset + i] = kUnits[i % 8];
      buffer[nOffset + nLength] = 0;
      const WCHAR* p = buffer.data() + nOffset;
      EXPECT_EQ(wcslen(p), MvXmlStringLength(p)) << nOffset << " " << nLength;
      EXPECT_EQ(nLength, MvXmlStringLength(p));
    }
  }
}

struct DuplicateCase {
  int nAttrs;        // attributes a0 .. a(n-1), each of its own name
  int nRepeat;       // then a copy of the name of this one, or -1
  bool bUpperCopy;   // the copy in capitals
};

class XmlDuplicateTest : public XmlTest, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(XmlDuplicateTest, FoundAtAnyPositionAndLength) {
  const DuplicateCase& c = GetParam();
  // Names of different lengths and equal lengths: a, bb, c, dd, ... with a number.
  auto Name = [](int i, bool bUpper) {
    std::u16string name(1 + i % 3, static_cast<char16_t>((bUpper ? u'A' : u'a') + i % 26));
    for (char16_t d : std::to_string(i)) name += d;
    return name;
  };
  std::u16string text = u"<e";
  for (int i = 0; i < c.nAttrs; ++i) text += u" " + Name(i, false) + u"='v'";
  if (c.nRepeat >= 0) text += u" " + Name(c.nRepeat, c.bUpperCopy) + u"='w'";
  text += u"/>";
  bool bLoaded = m_doc.LoadXmlStr(text.c_str());
  EXPECT_EQ(c.nRepeat < 0, bLoaded) << U8(text.c_str());
  EXPECT_EQ(c.nRepeat >= 0, m_log.Contains("HandleXmlTagContent, () syntax error 029"));
  if (bLoaded) {
    EXPECT_EQ(c.nAttrs, m_doc.GetRootElem()->GetAttrCount());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, XmlDuplicateTest,
    ::testing::Values(DuplicateCase{1, 0, false}, DuplicateCase{7, 3, true},
                      DuplicateCase{31, 30, false}, DuplicateCase{32, 31, true},
                      DuplicateCase{32, 0, false}, DuplicateCase{33, 32, false},
                      DuplicateCase{40, 1, true}, DuplicateCase{40, 35, true},
                      DuplicateCase{40, 39, false}, DuplicateCase{40, -1, false},
                      DuplicateCase{32, -1, false}, DuplicateCase{3, -1, false}));

// Letter case outside ASCII goes through the same folding as _wcsicmp.
TEST_F(XmlTest, NamesBeyondAsciiCompareWithoutLetterCase) {
  EXPECT_TRUE(m_doc.LoadXmlStr(u"<\u00C4b x='1'></\u00E4B>"));
  m_doc.Clean();
  EXPECT_FALSE(m_doc.LoadXmlStr(u"<e \u0416a='1' \u0436A='2'/>"));
  EXPECT_TRUE(m_log.Contains("syntax error 029"));
  m_doc.Clean();
  // The same at the end of the names, in both quotes.
  EXPECT_FALSE(m_doc.LoadXmlStr(u"<e x=\"0\" a\u0416=\"1\" A\u0436=\"2\"/>"));
  EXPECT_FALSE(m_doc.LoadXmlStr(u"<e a\u0416='1' A\u0436='2'/>"));
  m_doc.Clean();
  // Same length, same first letter, different later letters.
  EXPECT_TRUE(m_doc.LoadXmlStr(u"<e ab\u00C4='1' ab\u00C5='2' abc='3' ab='4'/>"));
  EXPECT_EQ(4, m_doc.GetRootElem()->GetAttrCount());
  m_doc.Clean();
  EXPECT_FALSE(m_doc.LoadXmlStr(u"<ab></abc>"));
  EXPECT_TRUE(m_log.Contains("syntax error 025"));
}

}  // namespace

// Attributes are read eight and sixteen code units at a time: every name and
// value length around those widths, both quotes, a value holding the other
// quote, names with digits and blanks around "=", and the end of the tag
// right after the value, read as the plain one-by-one form reads them.
TEST_F(XmlTest, AttributesOfEveryLengthAroundTheScanWidths) {
  for (int nName = 1; nName <= 18; ++nName) {
    for (int nValue = 0; nValue <= 18; ++nValue) {
      for (char16_t quote : {u'"', u'\''}) {
        const char16_t other = u'"' == quote ? u'\'' : u'"';
        std::u16string name(static_cast<size_t>(nName), u'n');
        name.back() = static_cast<char16_t>(u'0' + nValue % 10);
        std::u16string value(static_cast<size_t>(nValue), u'v');
        if (nValue > 2) value[1] = other;
        for (const char16_t* pForm : {u"=", u" = ", u"\t=\r\n"}) {
          std::u16string text = u"<e " + name + pForm + quote + value + quote + u" z='1'/>";
          ASSERT_TRUE(m_doc.LoadXmlStr(text.c_str())) << U8(text.c_str());
          CQimbaXmlElem* pRoot = m_doc.GetRootElem();
          EXPECT_EQ(value, std::u16string(pRoot->GetAttr(name.c_str()))) << U8(text.c_str());
          EXPECT_EQ(std::u16string(u"1"), std::u16string(pRoot->GetAttr(u"z")));
          EXPECT_EQ(2, pRoot->GetAttrCount());
          m_doc.Clean();
          // The same attribute last, its closing quote just before "/>" or ">".
          text = u"<e z='1' " + name + pForm + quote + value + quote + u"></e>";
          ASSERT_TRUE(m_doc.LoadXmlStr(text.c_str())) << U8(text.c_str());
          EXPECT_EQ(value, std::u16string(m_doc.GetRootElem()->GetAttr(name.c_str())));
          m_doc.Clean();
        }
      }
    }
  }
}

// A value whose closing quote is missing, or cut short by the ">" that ends
// the tag, fails with its own code at every length.
TEST_F(XmlTest, UnclosedValuesFailWithTheirCodeAtEveryLength) {
  for (int nValue = 0; nValue <= 20; ++nValue) {
    const std::u16string value(static_cast<size_t>(nValue), u'v');
    for (const std::u16string& text : {u"<e name='" + value + u"/>", u"<e name='" + value + u">x'/>",
                                       u"<e a='1' name=\"" + value + u"></e>"}) {
      EXPECT_FALSE(m_doc.LoadXmlStr(text.c_str())) << U8(text.c_str());
      EXPECT_TRUE(m_log.Contains("HandleXmlTagContent, () syntax error 028")) << U8(text.c_str());
      m_doc.Clean();
    }
  }
}

// The scans answer what a loop over one code unit at a time answers, for
// every range length around the widths they read and every place of the
// sought unit, and never look at the unit at the end of the range.
TEST(XmlScan, FindsWhatTheUnitByUnitLoopFinds) {
  for (size_t nLength = 0; nLength <= 40; ++nLength) {
    for (size_t nAt = 0; nAt <= nLength; ++nAt) {
      std::vector<WCHAR> text(nLength + 1, u'a');
      // High units in other lanes must not pass for the sought ones.
      for (size_t i = 0; i < nLength; i += 3) text[i] = 0xFF3E;
      if (nAt < nLength) text[nAt] = u'>';
      text[nLength] = u'>';  // the end of the range: never found
      WCHAR* pBegin = text.data();
      WCHAR* pEnd = pBegin + nLength;
      WCHAR* pExpected = nAt < nLength ? pBegin + nAt : NULL;
      EXPECT_EQ(pExpected, FindChar(pBegin, pEnd, u'>')) << nLength << " " << nAt;
      if (nAt < nLength) text[nAt] = u' ';
      WCHAR* pLow = pEnd;
      for (WCHAR* q = pBegin; q < pEnd; ++q) {
        if (*q <= u' ') {
          pLow = q;
          break;
        }
      }
      EXPECT_EQ(pLow, FindUnitAtMost(pBegin, pEnd, u' ')) << nLength << " " << nAt;
    }
  }
}
