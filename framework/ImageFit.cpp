#include "framework/ImageFit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace kestrova {

namespace {

// One source pixel's share of a target pixel.
struct Tap {
    int source;
    double weight;
};

// For each of the target's pixels along one axis, the source pixels it covers
// and how much of it each covers; the weights of one target pixel add up to 1.
std::vector<std::vector<Tap>> TapsAlong(int source, int target) {
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(target));
    const double scale = static_cast<double>(source) / target;
    for (int t = 0; t < target; ++t) {
        const double begin = t * scale;
        const double end = (t + 1) * scale;
        for (int s = static_cast<int>(std::floor(begin)); s < end && s < source; ++s) {
            const double covered = std::min(end, s + 1.0) - std::max(begin, static_cast<double>(s));
            if (covered > 0) taps[static_cast<std::size_t>(t)].push_back({s, covered / scale});
        }
    }
    return taps;
}

std::uint8_t ToByte(double value) { return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

}  // namespace

PixelSize FittedSize(int imageWidth, int imageHeight, int width, int height) {
    if (imageWidth <= 0 || imageHeight <= 0 || width <= 0 || height <= 0) return {};
    const double scale = std::min(static_cast<double>(width) / imageWidth, static_cast<double>(height) / imageHeight);
    const auto side = [scale](int length, int room) {
        return std::clamp(static_cast<int>(std::lround(length * scale)), 1, room);
    };
    return {side(imageWidth, width), side(imageHeight, height)};
}

RgbImage Resampled(const RgbImage& image, int width, int height) {
    if (image.IsEmpty() || width <= 0 || height <= 0) return {};
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 3)
        throw std::invalid_argument("an image's pixels do not match its size");

    // Along the rows first, into one line of sums per source row, then down the columns.
    const std::vector<std::vector<Tap>> across = TapsAlong(image.width, width);
    const std::vector<std::vector<Tap>> down = TapsAlong(image.height, height);
    const auto rowLength = static_cast<std::size_t>(width) * 3;
    std::vector<double> narrowed(static_cast<std::size_t>(image.height) * rowLength, 0.0);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* source = image.pixels.data() + static_cast<std::size_t>(y) * image.width * 3;
        double* target = narrowed.data() + static_cast<std::size_t>(y) * rowLength;
        for (int x = 0; x < width; ++x) {
            for (const Tap& tap : across[static_cast<std::size_t>(x)])
                for (int c = 0; c < 3; ++c) target[x * 3 + c] += tap.weight * source[tap.source * 3 + c];
        }
    }

    RgbImage result;
    result.width = width;
    result.height = height;
    result.pixels.resize(static_cast<std::size_t>(height) * rowLength);
    for (int y = 0; y < height; ++y) {
        for (std::size_t i = 0; i < rowLength; ++i) {
            double sum = 0;
            for (const Tap& tap : down[static_cast<std::size_t>(y)])
                sum += tap.weight * narrowed[static_cast<std::size_t>(tap.source) * rowLength + i];
            result.pixels[static_cast<std::size_t>(y) * rowLength + i] = ToByte(sum);
        }
    }
    return result;
}

RgbImage FittedInto(const RgbImage& image, int width, int height) {
    const PixelSize size = FittedSize(image.width, image.height, width, height);
    return Resampled(image, size.width, size.height);
}

}  // namespace kestrova
