// The save page's picture control and edit box in Qt widgets: the picture
// shown as large as fits, its proportions kept, centred, and gone again; every
// change of the edit's text, typed or set, told to the page.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTest>

#include <utility>
#include <vector>

#include "framework/ImageFit.h"
#include "framework/qt/QtDialogWindow.h"
#include "framework/UiConstants.h"
#include "res/ProgramTemplates.h"
#include "res/resource.h"
#include "tests/framework/qt/support/QtPixels.h"

namespace kestrova {

namespace {

using Commands = std::vector<std::pair<int, int>>;

// A screenshot's size, with a different colour in every pixel.
RgbImage Gradient() {
    RgbImage image{256, 144, {}};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            image.pixels.push_back(static_cast<std::uint8_t>(x));
            image.pixels.push_back(static_cast<std::uint8_t>(y));
            image.pixels.push_back(static_cast<std::uint8_t>((x + y) / 2));
        }
    return image;
}

TEST(QtPictureAndEditTest, APictureShowsFittedAndCentredInItsControlAndGoesWhenCleared) {
    QtDialogWindow page(ProgramTemplates().at(IDD_SAVE_ESS), [](int, int) {});
    page.show();
    auto* picture = qobject_cast<QLabel*>(page.Item(IDC_SAVE_SCREENSHOT));
    ASSERT_NE(picture, nullptr);
    const QRect place = picture->geometry();
    EXPECT_TRUE(picture->pixmap().isNull());

    const RgbImage screenshot = Gradient();
    page.SetItemImage(IDC_SAVE_SCREENSHOT, screenshot);
    const QPixmap shown = picture->pixmap();
    ASSERT_FALSE(shown.isNull());
    const qreal ratio = picture->devicePixelRatioF();
    const RgbImage expected =
        FittedInto(screenshot, qRound(picture->width() * ratio), qRound(picture->height() * ratio));
    ASSERT_FALSE(expected.IsEmpty());
    EXPECT_TRUE(expected.width == qRound(picture->width() * ratio) ||
                expected.height == qRound(picture->height() * ratio))
        << "the picture fills one side of its control";
    const RgbImage pixels = PixelsOf(shown);
    EXPECT_EQ(pixels.width, expected.width);
    EXPECT_EQ(pixels.height, expected.height);
    EXPECT_TRUE(pixels.pixels == expected.pixels) << "the pixels are the screenshot's, fitted";
    EXPECT_EQ(picture->alignment(), Qt::AlignCenter);
    EXPECT_EQ(picture->geometry(), place) << "the control keeps its place and size";

    page.SetItemImage(IDC_SAVE_SCREENSHOT, RgbImage{});
    EXPECT_TRUE(picture->pixmap().isNull());
    EXPECT_EQ(picture->geometry(), place);
}

TEST(QtPictureAndEditTest, AnEditTellsThePageOfEveryChangeOfItsTextTypedOrSet) {
    Commands commands;
    QtDialogWindow page(ProgramTemplates().at(IDD_SAVE_ESS),
                        [&](int id, int code) { commands.emplace_back(id, code); });
    page.show();
    QWidget* edit = page.Item(IDC_SAVE_PATH);
    edit->setFocus();
    QTest::keyClicks(edit, "ab");
    EXPECT_EQ(commands, (Commands{{IDC_SAVE_PATH, ui::kEditChange}, {IDC_SAVE_PATH, ui::kEditChange}}));
    commands.clear();
    page.SetItemText(IDC_SAVE_PATH, "/saves/save 3.ess");
    EXPECT_EQ(commands, (Commands{{IDC_SAVE_PATH, ui::kEditChange}}));
    EXPECT_EQ(page.GetItemText(IDC_SAVE_PATH), "/saves/save 3.ess");
}

}  // namespace

}  // namespace kestrova
