// How a picture control fits a picture into its room: the size, and the
// pixels, each the mean of the part of the picture it covers.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "framework/ImageFit.h"

namespace kestrova {

namespace {

struct FitCase {
    int imageWidth, imageHeight, width, height;
    PixelSize fitted;
};

TEST(ImageFitTest, TheFittedSizeKeepsTheProportionsAndFillsOneSideOfTheRoom) {
    const FitCase cases[] = {
        {256, 144, 84, 49, {84, 47}},      // a screenshot in the save page's picture control
        {256, 144, 126, 73, {126, 71}},    // the same at 144 dpi
        {256, 144, 40, 100, {40, 23}},     // a tall room: the width decides
        {256, 144, 512, 288, {512, 288}},  // enlarged
        {256, 144, 256, 144, {256, 144}}, {1000, 1, 10, 10, {10, 1}},  // never thinner than a pixel
        {1, 1000, 10, 10, {1, 10}},       {256, 144, 1, 1, {1, 1}},   {0, 144, 84, 49, {0, 0}},  // no picture
        {256, 144, 0, 49, {0, 0}},                                                               // no room
    };
    for (const FitCase& c : cases) {
        const PixelSize fitted = FittedSize(c.imageWidth, c.imageHeight, c.width, c.height);
        EXPECT_EQ(fitted, c.fitted) << c.imageWidth << "x" << c.imageHeight << " in " << c.width << "x" << c.height
                                    << " gives " << fitted.width << "x" << fitted.height;
    }
}

RgbImage Image(int width, int height, std::vector<std::uint8_t> pixels) { return {width, height, std::move(pixels)}; }

struct ResampleCase {
    const char* what;
    RgbImage image;
    int width, height;
    std::vector<std::uint8_t> pixels;
};

TEST(ImageFitTest, EachPixelIsTheMeanOfThePartOfThePictureItCovers) {
    const ResampleCase cases[] = {
        {"halved across",
         Image(4, 1, {0, 10, 20, 100, 110, 120, 200, 210, 220, 255, 255, 255}),
         2,
         1,
         {50, 60, 70, 228, 233, 238}},
        {"halved down", Image(1, 2, {0, 0, 0, 255, 101, 7}), 1, 1, {128, 51, 4}},
        // Three pixels into two: the middle one is shared half and half.
        {"three into two", Image(3, 1, {0, 0, 0, 90, 90, 90, 180, 180, 180}), 2, 1, {30, 30, 30, 150, 150, 150}},
        {"a square into one", Image(2, 2, {0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0, 100}), 1, 1, {25, 25, 25}},
        {"enlarged", Image(1, 1, {9, 99, 199}), 2, 2, {9, 99, 199, 9, 99, 199, 9, 99, 199, 9, 99, 199}},
        {"unchanged", Image(2, 1, {1, 2, 3, 4, 5, 6}), 2, 1, {1, 2, 3, 4, 5, 6}},
    };
    for (const ResampleCase& c : cases) {
        const RgbImage resampled = Resampled(c.image, c.width, c.height);
        EXPECT_EQ(resampled.width, c.width) << c.what;
        EXPECT_EQ(resampled.height, c.height) << c.what;
        EXPECT_EQ(resampled.pixels, c.pixels) << c.what;
    }
}

TEST(ImageFitTest, FittingAScreenshotGivesItsFittedSizeInOneColour) {
    const RgbImage screenshot = Image(256, 144, std::vector<std::uint8_t>(256 * 144 * 3, 0));
    RgbImage coloured = screenshot;
    for (std::size_t i = 0; i < coloured.pixels.size(); i += 3) coloured.pixels[i] = 200;
    const RgbImage fitted = FittedInto(coloured, 84, 49);
    ASSERT_EQ(fitted.width, 84);
    ASSERT_EQ(fitted.height, 47);
    ASSERT_EQ(fitted.pixels.size(), 84u * 47u * 3u);
    for (std::size_t i = 0; i < fitted.pixels.size(); ++i) EXPECT_EQ(fitted.pixels[i], i % 3 == 0 ? 200 : 0) << i;
    EXPECT_TRUE(FittedInto(RgbImage{}, 84, 49).IsEmpty());
}

TEST(ImageFitTest, PixelsThatDoNotMatchTheSizeAreRefused) {
    EXPECT_THROW(Resampled(Image(2, 2, std::vector<std::uint8_t>(11, 0)), 1, 1), std::invalid_argument);
}

}  // namespace

}  // namespace kestrova
