/*
 * Turns font and colour values into GDI's own; each new HFONT must later be freed with
 * DeleteObject.
 */
#include "platform/win32/Win32Gdi.h"

HFONT CreateGdiFont(const TFont& font) {
  return CreateFontA(font.Height, 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                     static_cast<DWORD>(font.Charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, font.Name.c_str());
}

COLORREF ToColorRef(TColor color) {
  // The top bit marks a system colour: 0x80000005 looks up index 5.
  if ((color & 0x80000000u) != 0) return GetSysColor(static_cast<int>(color & 0xFFu));
  return color & 0x00FFFFFFu;
}
