#include "tools/Samples.h"

#include <cmath>
#include <filesystem>

#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/ModdedGameFixture.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tools/SampleJpeg.h"
#include "tools/SampleScreenshot.h"

namespace kestrova {

namespace {

namespace fs = std::filesystem;

// Gentle values, in thousandths, as FaceGen gives them for a plausible face.
FaceCoefficients SampleFace() {
    FaceCoefficients coefficients{};
    for (std::size_t i = 0; i < coefficients.size(); ++i) {
        coefficients[i] = static_cast<std::int16_t>(std::lround(1500.0 * std::sin(0.7 * static_cast<double>(i) + 0.3)));
    }
    return coefficients;
}

FaceValues GentleValues(double scale, double phase) {
    FaceValues values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = static_cast<float>(scale * std::cos(0.45 * static_cast<double>(i) + phase));
    }
    return values;
}

}  // namespace

std::vector<std::string> WriteSamples(const std::string& folder) {
    fs::create_directories(folder);
    const auto write = [&](const char* name, const Bytes& bytes) {
        const std::string path = (fs::path(folder) / name).string();
        WriteFileBytes(path, bytes);
        return path;
    };

    std::vector<std::string> paths;
    paths.push_back(write(kSampleFaceName, BuildFaceGenFile(SampleFace(), BuildSampleJpeg(128, 128))));
    // Another race first: only the exact name is taken. The plugin builds on
    // the game's master file, so its own races have 1 in the top byte.
    paths.push_back(
        write(kSamplePluginName,
              PluginWithMasters({"Oblivion.esm"}, {RaceRecord("Kestrova Lowlander", GentleValues(0.6, 1.0), 0x01000A01),
                                                   RaceRecord(kSampleRaceName, GentleValues(0.4, 0.0), 0x01000A02)})));
    // The player is of the sample's race, the plugin second in the load order.
    SaveGameSpec save;
    save.plugins = {"Oblivion.esm", kSamplePluginName};
    save.raceFormId = 0x01000A02;
    save.playerName = "Kestrova Tern";
    save.decoyCount = 1;
    save.face = GentleValues(0.8, 2.0);
    save.screenshotWidth = kSampleScreenshotWidth;
    save.screenshotHeight = kSampleScreenshotHeight;
    Bytes saveBytes = BuildSaveGame(save).bytes;
    ReplaceScreenshotPixels(saveBytes, DrawSampleScreenshot(kSampleScreenshotWidth, kSampleScreenshotHeight));
    paths.push_back(write(kSampleSaveName, saveBytes));
    return paths;
}

}  // namespace kestrova
