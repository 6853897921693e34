#pragma once
// A picture handed to a page's picture control: 8-bit red, green and blue per
// pixel, rows from the top, no padding between them.

#include <cstdint>
#include <vector>

namespace kestrova {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 3 bytes

    bool IsEmpty() const { return width <= 0 || height <= 0; }
};

}  // namespace kestrova
