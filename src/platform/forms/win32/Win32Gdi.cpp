#include "platform/forms/win32/Win32Gdi.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/text/CodePage.h"

HFONT CreateGdiFont(const TFont& font) {
  LOGFONTW description{};
  description.lfHeight = font.Height;
  description.lfWeight = font.Bold ? FW_BOLD : FW_NORMAL;
  description.lfCharSet = static_cast<BYTE>(font.Charset);
  description.lfOutPrecision = OUT_DEFAULT_PRECIS;
  description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  description.lfQuality = DEFAULT_QUALITY;
  description.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  // The family's name in UTF-16, whatever the system's code page: "ＭＳ Ｐゴシック"
  // is found by that name on every system that has the font. A name longer
  // than the field is cut, as the system would cut it.
  const std::wstring name = WideFromCp932(font.Name);
  const std::size_t length = std::min(name.size(), std::size(description.lfFaceName) - 1);
  std::copy_n(name.begin(), length, description.lfFaceName);
  return CreateFontIndirectW(&description);
}

COLORREF ToColorRef(TColor color) {
  if ((color & 0x80000000u) != 0) return GetSysColor(static_cast<int>(color & 0xFFu));
  return color & 0x00FFFFFFu;
}
