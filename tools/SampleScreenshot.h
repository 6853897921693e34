#pragma once
// A landscape for the sample save game's screenshot, so that the save page's
// preview shows a picture like the game's own.

#include "tests/fixtures/FileBytes.h"

namespace kestrova {

// width x height pixels, rows from the top, R, G, B: a sky above snowy
// mountains, green hills and a tower.
Bytes DrawSampleScreenshot(int width, int height);

// Puts pixels, as many as the screenshot has, in place of the screenshot of a
// save game built by BuildSaveGame: the save header ends with them, and its
// size field (at offset 34) counts to that end. Throws std::invalid_argument
// when the header cannot hold them.
void ReplaceScreenshotPixels(Bytes& save, const Bytes& pixels);

}  // namespace kestrova
