// Colours of the stand-in objects as Qt colours.
#pragma once

#include <QColor>
#include <optional>

#include "platform/forms/Controls.h"

// A plain colour (0x00BBGGRR) as its Qt colour; nothing for a system colour
// (top bit set), which the widget then takes from the system's palette.
std::optional<QColor> ToQColor(TColor color);
