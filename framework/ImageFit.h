#pragma once
// How a picture control shows a picture: as large as fits its room, with the
// picture's proportions kept. The backends draw what these give, so a picture
// looks the same in every backend and the tests can compute what is shown.

#include "framework/RgbImage.h"

namespace kestrova {

struct PixelSize {
    int width = 0;
    int height = 0;

    bool operator==(const PixelSize& other) const { return width == other.width && height == other.height; }
};

// The largest size with the picture's proportions (to the nearest pixel) that
// fits width x height; at least 1 x 1 when the room has a pixel. 0 x 0 for an
// empty picture or an empty room.
PixelSize FittedSize(int imageWidth, int imageHeight, int width, int height);

// The image resampled to width x height, each pixel the mean of the part of
// the image it covers. An empty image, or a size with no pixel, gives an empty image.
RgbImage Resampled(const RgbImage& image, int width, int height);

// The image resampled to its FittedSize in width x height.
RgbImage FittedInto(const RgbImage& image, int width, int height);

}  // namespace kestrova
