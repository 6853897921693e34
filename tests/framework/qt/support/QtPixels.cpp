#include "tests/framework/qt/support/QtPixels.h"

#include <QImage>

namespace kestrova {

RgbImage PixelsOf(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB888);
    RgbImage pixels{image.width(), image.height(), {}};
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = image.constScanLine(y);
        pixels.pixels.insert(pixels.pixels.end(), line, line + image.width() * 3);
    }
    return pixels;
}

}  // namespace kestrova
