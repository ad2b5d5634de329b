// Bitmap objects: CQimbaGenericBitmap and its two depths, CQimba565Bitmap
// (RGB565 with an optional per-pixel alpha array) and CQimba32Bitmap (B, G, R,
// A). Pixels live in shared, reference-counted blocks: copies are cheap, and a
// block is forked before one of its sharers changes it.
#pragma once

#include <windows.h>

#include "QimbaObject.h"
#include "inner/MVBmp.h"

#define QIMBA_INVALID_TRANS_COLOR 0xFFFFFFFF

class CQimbaGenericBitmap : public CQimbaObject {
  QIMBA_DYNAMIC_BEGIN(CQimbaGenericBitmap, CQimbaObject)

 public:
  CQimbaGenericBitmap();
  virtual ~CQimbaGenericBitmap();

  virtual BOOL CreateDIB(int nWidth, int nHeight) = 0;
  virtual BOOL SaveFile(const WCHAR* pFilePath) = 0;
  virtual BOOL LoadFromHBitmap(HBITMAP hBitmap) = 0;
  // A new object of the same class sharing the pixels; the caller owns it.
  virtual BOOL MakeACopy(CQimbaGenericBitmap** ppCopyBmp) = 0;
  virtual BOOL SetPerPixelAlpha(BOOL bPerPixelAlpha) = 0;
  // Here only the checks every depth shares; the depths blend.
  virtual BOOL AlphaBlend(int x, int y, int cx, int cy, CQimbaGenericBitmap* pSrcBmp, int xSrc, int ySrc,
                          BLENDFUNCTION blendFunction);
  virtual BOOL MixColor(int x, int y, int cx, int cy, COLORREF crColor, int nAlpha) = 0;
  // eAngle 1 = 90 degrees clockwise, 2 = 180, 3 = 270.
  virtual BOOL Rotate(int eAngle, CQimbaGenericBitmap** ppRotatedBmp) = 0;

  void Empty();

  BOOL IsLoaded() const;
  MvBmpData* GetData() const;
  const BITMAP* GetBitMapInfo() const;
  int GetWidth() const;
  int GetHeight() const;
  int GetBitsPixel() const;
  int GetRowLength() const;
  int GetTotalSize() const;
  BOOL GetTransColor(COLORREF* pcrTrans) const;
  BOOL GetConstantAlpha(int* pnAlpha) const;
  BOOL HasPerPixelAlpha() const { return m_bPerPixelAlpha; }

  BOOL SetTransColor(BOOL bSet, COLORREF crTrans);
  BOOL SetConstantAlpha(BOOL bSet, int nAlpha);

  // Hand out the section: the object keeps a locked block of its own until UnLock.
  HBITMAP GetHBitmap(LPBYTE* ppBits);
  BOOL Lock();
  void UnLock();
  BOOL IsLock() const;

  BOOL BitBlt(int x, int y, int cx, int cy, CQimbaGenericBitmap* pSrcBmp, int xSrc, int ySrc, DWORD dwRop);
  BOOL StretchBlt(int x, int y, int cx, int cy, CQimbaGenericBitmap* pSrcBmp, int xSrc, int ySrc, int cxSrc,
                  int cySrc, DWORD dwRop);
  BOOL TransBlt(int x, int y, int cx, int cy, CQimbaGenericBitmap* pSrcBmp, int xSrc, int ySrc, int cxSrc,
                int cySrc, COLORREF crTrans);
  // The same calls painting only inside pClip (null: everywhere); the pixels
  // there are those the whole call paints.
  BOOL StretchBlt(int x, int y, int cx, int cy, CQimbaGenericBitmap* pSrcBmp, int xSrc, int ySrc, int cxSrc,
                  int cySrc, DWORD dwRop, const RECT* pClip);
  BOOL TransBlt(int x, int y, int cx, int cy, CQimbaGenericBitmap* pSrcBmp, int xSrc, int ySrc, int cxSrc,
                int cySrc, COLORREF crTrans, const RECT* pClip);
  BOOL BitBlt(int x, int y, int cx, int cy, HBITMAP hSrcBmp, int xSrc, int ySrc, DWORD dwRop);
  BOOL StretchBlt(int x, int y, int cx, int cy, HBITMAP hSrcBmp, int xSrc, int ySrc, int cxSrc, int cySrc,
                  DWORD dwRop);
  BOOL TransBlt(int x, int y, int cx, int cy, HBITMAP hSrcBmp, int xSrc, int ySrc, int cxSrc, int cySrc,
                COLORREF crTrans);

  BOOL BltToDc(HDC dcDst, int x, int y, int cx, int cy, int xSrc, int ySrc, DWORD dwRop);
  BOOL StretchToDc(HDC dcDst, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc,
                   DWORD dwRop);
  BOOL TransToDc(HDC dcDst, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc,
                 COLORREF crTrans);

  // pRect null: the whole bitmap.
  BOOL FillColor(COLORREF crColor, const RECT* pRect);

  // This bitmap in the other depth, for blending onto a bitmap of that depth.
  // Converted at the first call and kept while this bitmap lives; converted
  // again once this bitmap's pixels have changed. *pbFirst (optional) is TRUE
  // for the call that made the first copy. Null for this bitmap's own depth,
  // an unloaded bitmap or a failed conversion.
  CQimbaGenericBitmap* GetDepthCopy(int nBitsPixel, BOOL* pbFirst);

  // nOffsetHue -180..180 degrees.
  BOOL SetHSLOffsetHue(int nOffsetHue);
  BOOL SetGray();

 protected:
  // Copy construction: shares a shared block and answers TRUE; FALSE when the
  // source is locked or empty and the caller must deep-copy.
  BOOL ShareOnConstruct(const CQimbaGenericBitmap& bmpSrc);
  void CopyAttributes(const CQimbaGenericBitmap& bmpSrc);
  void AssignFrom(const CQimbaGenericBitmap& bmpSrc);
  // The common part of MixColor and Rotate, after the depth's own checks.
  BOOL MixColorBlock(int x, int y, int cx, int cy, COLORREF crColor, int nAlpha);
  // Rotate's checks after the depth's own, with the depth's class name in the messages.
  BOOL CheckRotate(int eAngle, CQimbaGenericBitmap** ppRotatedBmp, const char* pClassName);
  // The rest of Rotate and MakeACopy: pNewBmp is the depth's new object (null
  // when allocating it failed; nNewSize is its size for the message). Rotate
  // fills it and stores it, or deletes it on failure; MakeACopy stores it.
  BOOL RotateInto(int eAngle, CQimbaGenericBitmap* pNewBmp, CQimbaGenericBitmap** ppRotatedBmp,
                  const char* pClassName, unsigned nNewSize);
  static BOOL StoreCopy(CQimbaGenericBitmap* pNewBmp, CQimbaGenericBitmap** ppCopyBmp, const char* pClassName,
                        unsigned nNewSize);
  // The blend after the depth's class check.
  BOOL BlendFrom(int x, int y, int cx, int cy, CQimbaGenericBitmap* pSrcBmp, int xSrc, int ySrc,
                 BLENDFUNCTION blendFunction);

  CMvBmp* m_pMvBmp;
  COLORREF m_crTrans;
  BOOL m_bPerPixelAlpha;
  int m_nConstantAlpha;

 private:
  struct DepthCopy;
  CQimbaGenericBitmap* ConvertDepth(int nBitsPixel) const;

  DepthCopy* m_pDepthCopy;
};
QIMBA_DYNAMIC_END(CQimbaGenericBitmap)

// 16 -> CQimba565Bitmap, 32 -> CQimba32Bitmap, else null; the caller owns it.
CQimbaGenericBitmap* QimbaCreateBitmapObject(int nBitsPixel);
// A bitmap from a BMP file (16 or 32 bits; 16 bits with its alpha file when
// bPerPixelAlpha); the caller owns it. Null on failure.
CQimbaGenericBitmap* QimbaLoadBmpFromFile(const WCHAR* pFilePath, BOOL bPerPixelAlpha, const WCHAR* pAlphaPath);

#include "Qimba32Bitmap.h"
#include "Qimba565Bitmap.h"
