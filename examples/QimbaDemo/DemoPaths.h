// Where the demo finds its files: its dialogs in one window directory per
// screen size ("wnd\" for 480 x 272, "wnd-800x480\"), its skins in one
// folder per skin and depth ("day", "night" at 16 bits, "day32", "night32" at
// 32), the same skins packed ("packed\day.pack\"), and one language file per
// language.
#pragma once

#include <windows.h>

enum DemoSkin { DEMO_SKIN_DAY = 0, DEMO_SKIN_NIGHT = 1 };
// The sample languages, in the order the settings dialog cycles through
// them; Arabic and Hebrew are written right to left.
enum DemoLanguage { DEMO_LANG_EN = 0, DEMO_LANG_RU = 1, DEMO_LANG_AR = 2, DEMO_LANG_HE = 3, DEMO_LANG_COUNT = 4 };

// The window directory for the screen size below pDemoDir (which ends with a
// backslash): the 800 x 480 layout for that size, the 480 x 272 one for any
// other.
BOOL DemoWndDir(const WCHAR* pDemoDir, int nWidth, int nHeight, WCHAR* pBuffer, size_t nSize);
// The resource directory, ending with a backslash, below pSkinsDir (which
// ends with one). FALSE when it does not fit into nSize code units.
BOOL DemoResDir(const WCHAR* pSkinsDir, int nSkin, BOOL bFromPack, int nBitsPixel, WCHAR* pBuffer, size_t nSize);
// The language file below pSkinsDir.
BOOL DemoLangFile(const WCHAR* pSkinsDir, int nLanguage, WCHAR* pBuffer, size_t nSize);
// The language's file name without ".lang": "en", "ru", "ar", "he".
const WCHAR* DemoLangName(int nLanguage);
// The skin's folder name at the depth: "day", "night32", ...
const WCHAR* DemoSkinFolder(int nSkin, int nBitsPixel);
