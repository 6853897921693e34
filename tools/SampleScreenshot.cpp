#include "tools/SampleScreenshot.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace kestrova {

namespace {

struct Colour {
    double r, g, b;
};

Colour Mix(const Colour& a, const Colour& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Where the far mountains and the near hills end, from the top, at column x
// of a picture of that height.
double MountainTop(double x, int height) {
    return height * (0.42 + 0.10 * std::sin(x * 0.031 + 0.4) + 0.05 * std::sin(x * 0.097 + 1.3));
}
double HillTop(double x, int height) { return height * (0.66 + 0.05 * std::sin(x * 0.021 + 2.0)); }

Colour PixelAt(int x, int y, int width, int height) {
    const Colour zenith{62, 102, 168}, horizon{196, 208, 222};
    Colour colour = Mix(zenith, horizon, static_cast<double>(y) / (height * 0.6));

    // The sun, with a soft rim.
    const double sunX = width * 0.2, sunY = height * 0.2, sunRadius = height * 0.07;
    const double sunDistance = std::hypot(x - sunX, y - sunY);
    colour = Mix(colour, {255, 244, 214}, (sunRadius * 1.6 - sunDistance) / (sunRadius * 0.6));

    const double mountain = MountainTop(x, height);
    if (y >= mountain) {
        const double depth = (y - mountain) / (height * 0.25);
        colour = Mix({238, 240, 246}, {98, 108, 132}, depth * 4.0);  // snow, then rock
    }
    const double hill = HillTop(x, height);
    if (y >= hill) colour = Mix({86, 132, 70}, {38, 70, 36}, (y - hill) / (height - hill + 1.0));

    // A tower on the hills, its roof a dark point.
    const double towerLeft = width * 0.70, towerRight = width * 0.745, towerTop = height * 0.46;
    if (x >= towerLeft && x < towerRight && y >= towerTop && y < HillTop(towerLeft, height) + 2)
        colour = Mix({150, 142, 128}, {104, 98, 90}, (x - towerLeft) / (towerRight - towerLeft));
    const double roofHeight = height * 0.07, middle = (towerLeft + towerRight) / 2;
    if (y >= towerTop - roofHeight && y < towerTop &&
        std::abs(x + 0.5 - middle) <= (y - (towerTop - roofHeight)) / roofHeight * (towerRight - towerLeft) * 0.65)
        colour = {70, 48, 44};
    return colour;
}

std::uint8_t Channel(double value) { return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

std::uint32_t U32At(const Bytes& bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
                                      static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

}  // namespace

Bytes DrawSampleScreenshot(int width, int height) {
    Bytes pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Colour colour = PixelAt(x, y, width, height);
            pixels.insert(pixels.end(), {Channel(colour.r), Channel(colour.g), Channel(colour.b)});
        }
    }
    return pixels;
}

void ReplaceScreenshotPixels(Bytes& save, const Bytes& pixels) {
    constexpr std::size_t kHeaderSizeField = 34;
    if (save.size() < kHeaderSizeField + 4) throw std::invalid_argument("no save header");
    const std::size_t headerEnd = kHeaderSizeField + 4 + U32At(save, kHeaderSizeField);
    if (headerEnd > save.size() || headerEnd < kHeaderSizeField + 4 + pixels.size())
        throw std::invalid_argument("the save header cannot hold the screenshot");
    std::copy(pixels.begin(), pixels.end(), save.begin() + static_cast<std::ptrdiff_t>(headerEnd - pixels.size()));
}

}  // namespace kestrova
