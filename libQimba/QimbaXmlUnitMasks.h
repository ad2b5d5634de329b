// Two bits for every code unit of a text, found in one vector pass before the
// tags are read: whether the unit is at most ">" (every unit that can end a
// name is), and whether it is a double quote or ">" (what ends a value). The
// tag reader takes 64 of them at any place with two word reads, so finding a
// name's end or a value's closing quote depends on no earlier read of the
// text itself.
#pragma once

#include <windows.h>

class CQimbaXmlUnitMasks {
 public:
  CQimbaXmlUnitMasks() : m_pText(NULL), m_nLength(0), m_pWords(NULL) {}
  ~CQimbaXmlUnitMasks() { Free(); }
  CQimbaXmlUnitMasks(const CQimbaXmlUnitMasks&) = delete;
  CQimbaXmlUnitMasks& operator=(const CQimbaXmlUnitMasks&) = delete;

  // The loop that makes the masks: the widest the processor has, or one
  // named, so that each can be checked against the unit-by-unit one. All
  // make the same masks.
  enum Builder { BUILDER_FAST, BUILDER_AVX2, BUILDER_SSE2, BUILDER_UNITS };
  // Whether eBuilder can run here: AVX2 where the processor has it, SSE2
  // where it was compiled in; the others always.
  static BOOL HasBuilder(Builder eBuilder);

  // The masks of [pText, pText + nLength); FALSE when no memory could be had
  // or eBuilder cannot run here.
  BOOL Build(const WCHAR* pText, size_t nLength, Builder eBuilder = BUILDER_FAST) {
    return BuildFrom(pText, NULL, nLength, eBuilder);
  }
  // Copies nLength units from pSource to pCopy and builds the masks of the
  // copy in the same pass; FALSE, having copied nothing, when no memory
  // could be had or eBuilder cannot run here.
  BOOL BuildCopy(WCHAR* pCopy, const WCHAR* pSource, size_t nLength, Builder eBuilder = BUILDER_FAST) {
    return BuildFrom(pSource, pCopy, nLength, eBuilder);
  }
  // Whether the masks are those of [pText, pText + nLength).
  BOOL IsBuiltFor(const WCHAR* pText, size_t nLength) const {
    return NULL != m_pWords && pText == m_pText && nLength == m_nLength;
  }
  // The text now ends at nLength, no later than before: the units from
  // there on count as set.
  void CutAt(size_t nLength);
  void Free() {
    delete[] m_pWords;
    m_pWords = NULL;
    m_pText = NULL;
    m_nLength = 0;
  }

  // Bit k tells of the unit p + k; p lies in [pText, pText + nLength]. Every
  // unit from pText + nLength on counts as set in both.
  unsigned long long LowFrom(const WCHAR* p) const { return From(p, 0); }
  unsigned long long QuoteFrom(const WCHAR* p) const { return From(p, 1); }

 private:
  // pCopy null: the masks of pSource; otherwise those of the copy made.
  BOOL BuildFrom(const WCHAR* pSource, WCHAR* pCopy, size_t nLength, Builder eBuilder);
  // Whether the processor has AVX2.
  static BOOL HasAvx2();
  // The words of the first nWords * 64 units, copied to pCopy unless it is
  // null; only where HasAvx2().
  void BuildWordsAvx2(const WCHAR* pSource, WCHAR* pCopy, size_t nWords);
  // The same by 128-bit operations where SSE2 was compiled in, else unit
  // by unit.
  void BuildWordsSse2(const WCHAR* pSource, WCHAR* pCopy, size_t nWords);
  void BuildWordsUnits(const WCHAR* pSource, WCHAR* pCopy, size_t nWords);

  unsigned long long From(const WCHAR* p, int nKind) const {
    const size_t i = static_cast<size_t>(p - m_pText);
    const unsigned long long* pPair = m_pWords + 2 * (i >> 6);
    const unsigned k = static_cast<unsigned>(i & 63);
    // The next word's bits follow; the double shift keeps k = 0 defined.
    return (pPair[nKind] >> k) | ((pPair[2 + nKind] << 1) << (63 - k));
  }

  const WCHAR* m_pText;
  size_t m_nLength;
  // Pairs {low, quote} for every 64 units, and one pair of all ones after
  // the text's last unit.
  unsigned long long* m_pWords;
};
