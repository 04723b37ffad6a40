// Fonts of the stand-in objects as Qt fonts.
#pragma once

#include <QFont>

#include "platform/forms/Controls.h"

// Maps the Windows font families the window is designed with to fonts with
// the same metrics that Linux distributions ship, so that texts measure as
// designed. Call once after the QApplication exists.
void InstallFontSubstitutions();

// The family by its name, the character height (without internal leading) as
// Qt's pixel size, bold where asked, glyph advances in whole pixels. The colour is not part of a Qt
// font; see TextColor.
QFont ToQFont(const TFont& font);
