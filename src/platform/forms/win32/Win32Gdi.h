// The stand-in's fonts and colours as GDI objects.
#pragma once

#include <windows.h>

#include "platform/forms/Controls.h"

// A font by its family (code page 932 bytes, asked for by its Unicode name),
// its character set, weight and height. The height is passed as the form
// stores it: negative, so that GDI takes it as the character height without
// internal leading. The caller deletes the font.
HFONT CreateGdiFont(const TFont& font);

// A plain colour as it is; a system colour (top bit set) as the system's
// colour of that index.
COLORREF ToColorRef(TColor color);
