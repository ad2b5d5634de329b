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
  CQimbaXmlUnitMasks() : m_pText(NULL), m_pWords(NULL) {}
  ~CQimbaXmlUnitMasks() { delete[] m_pWords; }
  CQimbaXmlUnitMasks(const CQimbaXmlUnitMasks&) = delete;
  CQimbaXmlUnitMasks& operator=(const CQimbaXmlUnitMasks&) = delete;

  // The masks of [pText, pText + nLength); FALSE when no memory could be had.
  BOOL Build(const WCHAR* pText, size_t nLength);
  BOOL IsBuilt() const { return NULL != m_pWords; }

  // Bit k tells of the unit p + k; p lies in [pText, pText + nLength]. Every
  // unit from pText + nLength on counts as set in both.
  unsigned long long LowFrom(const WCHAR* p) const { return From(p, 0); }
  unsigned long long QuoteFrom(const WCHAR* p) const { return From(p, 1); }

 private:
  // The words of the first nWords * 64 units; FALSE, having written nothing,
  // where the processor lacks AVX2.
  BOOL BuildWordsAvx2(const WCHAR* pText, size_t nWords);

  unsigned long long From(const WCHAR* p, int nKind) const {
    const size_t i = static_cast<size_t>(p - m_pText);
    const unsigned long long* pPair = m_pWords + 2 * (i >> 6);
    const unsigned k = static_cast<unsigned>(i & 63);
    // The next word's bits follow; the double shift keeps k = 0 defined.
    return (pPair[nKind] >> k) | ((pPair[2 + nKind] << 1) << (63 - k));
  }

  const WCHAR* m_pText;
  // Pairs {low, quote} for every 64 units, and one pair of all ones after
  // the text's last unit.
  unsigned long long* m_pWords;
};
