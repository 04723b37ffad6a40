/*
 * Unpacks a colour from its low byte up: 0x00FF8000 gives QColor(0, 128, 255).
 */
#include "platform/forms/qt/QtColors.h"

std::optional<QColor> ToQColor(TColor color) {
  if ((color & 0x80000000u) != 0) return std::nullopt;
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}
