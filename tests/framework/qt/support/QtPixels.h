#pragma once
// What a Qt picture shows, read back pixel by pixel for the tests to compare.

#include <QPixmap>

#include "framework/RgbImage.h"

namespace kestrova {

// The pixmap's pixels as 8-bit red, green and blue, rows from the top.
RgbImage PixelsOf(const QPixmap& pixmap);

}  // namespace kestrova
