// Writes a face file with a texture, a plugin holding the custom race
// "Kestrova Highlander" and a save game, so that the whole wizard can be
// walked through without the game.
//
// Usage: make-samples FOLDER

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "FaceGenFixture.h"
#include "PluginFixture.h"
#include "SampleJpeg.h"
#include "SaveGameFixture.h"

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

void Write(const fs::path& path, const Bytes& bytes) {
    WriteFileBytes(path.string(), bytes);
    std::printf("%s (%zu bytes)\n", path.string().c_str(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    try {
        const fs::path folder = argv[1];
        fs::create_directories(folder);

        Write(folder / "sample-face.fg", BuildFaceGenFile(SampleFace(), BuildSampleJpeg(128, 128)));

        // A second race before the one to choose: only the exact name is taken.
        Write(folder / "kestrova-highlander.esp",
              BuildPlugin({RaceRecord("Kestrova Lowlander", GentleValues(0.6, 1.0), 0x01000A01),
                           RaceRecord("Kestrova Highlander", GentleValues(0.4, 0.0), 0x01000A02)}));

        SaveGameSpec save;
        save.playerName = "Kestrova Tern";
        save.decoyCount = 1;
        save.face = GentleValues(0.8, 2.0);
        Write(folder / "sample-save.ess", BuildSaveGame(save).bytes);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-samples: %s\n", error.what());
        return 1;
    }
    return 0;
}
