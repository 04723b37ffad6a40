#include "platform/forms/qt/QtFonts.h"

#include <QString>
#include <cstdlib>

#include "platform/text/CodePage.h"

void InstallFontSubstitutions() {
  // fontconfig on Debian has no alias for the first, and picks the second's
  // replacement only by its generic fallback; both are made explicit here.
  QFont::insertSubstitution(QString::fromUtf8("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
  QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
}

QFont ToQFont(const TFont& font) {
  QFont result(QString::fromStdString(Cp932ToUtf8(font.Name)));
  // A negative height is the character height, which is what Qt calls the
  // pixel size. A positive one would include the internal leading; the forms
  // here use none, and taking it as the pixel size errs only slightly large.
  const int pixels = std::abs(font.Height);
  if (pixels > 0) result.setPixelSize(pixels);
  result.setBold(font.Bold);
  // Whole-pixel glyph advances, as the window was laid out with: the labels'
  // designed widths hold only when texts measure that way.
  result.setHintingPreference(QFont::PreferFullHinting);
  return result;
}
