#pragma once
// The sample files for trying the wizard without the game: a face file with a
// texture, a plugin holding the custom race "Kestrova Highlander" and a save
// game of the player "Kestrova Tern", with a screenshot of the game's size.

#include <string>
#include <vector>

namespace kestrova {

constexpr char kSampleFaceName[] = "sample-face.fg";
constexpr char kSamplePluginName[] = "kestrova-highlander.esp";
constexpr char kSampleSaveName[] = "sample-save.ess";
constexpr char kSampleRaceName[] = "Kestrova Highlander";
constexpr int kSampleScreenshotWidth = 256;
constexpr int kSampleScreenshotHeight = 144;

// Writes the three files into folder, made when missing; returns their paths.
// Throws std::runtime_error (or a file system error) when a file cannot be written.
std::vector<std::string> WriteSamples(const std::string& folder);

}  // namespace kestrova
