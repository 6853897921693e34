#include "tests/e2e/support/ShownPicture.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrova {

namespace e2e {

RgbImage ShownPicture(HWND control) {
    const auto bitmap = reinterpret_cast<HBITMAP>(SendMessageW(control, STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP size{};
    if (!bitmap || !GetObjectW(bitmap, sizeof size, &size) || size.bmWidth <= 0 || size.bmHeight <= 0) return {};

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.bmWidth;
    info.bmiHeader.biHeight = -size.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    const std::size_t stride = (static_cast<std::size_t>(size.bmWidth) * 3 + 3) & ~std::size_t{3};
    std::vector<std::uint8_t> rows(stride * static_cast<std::size_t>(size.bmHeight));
    const HDC screen = GetDC(nullptr);
    const int read = GetDIBits(screen, bitmap, 0, static_cast<UINT>(size.bmHeight), rows.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (read != size.bmHeight) return {};

    RgbImage image{size.bmWidth, size.bmHeight, {}};
    image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height * 3);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* pixel = rows.data() + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < image.width; ++x, pixel += 3)
            image.pixels.insert(image.pixels.end(), {pixel[2], pixel[1], pixel[0]});
    }
    return image;
}

}  // namespace e2e

}  // namespace kestrova
