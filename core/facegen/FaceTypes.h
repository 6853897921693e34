#pragma once
// The face data that travels between the face file, the race's plugin and the save game.

#include <array>
#include <cstdint>
#include <memory>

namespace kestrova {

constexpr int kFaceValueCount = 130;
constexpr int kShapeValueCount = 80;  // 50 symmetric + 30 asymmetric geometry values
constexpr int kToneValueCount = 50;   // 50 symmetric texture values

// Shape values first, tone values last: the order of the face file, the plugin
// subrecords and the save game's face block alike.
using FaceValues = std::array<float, kFaceValueCount>;

// Stored as one byte; the patch treats any value other than AllowRacial and
// ForceFaceGen as Keep.
enum class BlendMode : std::uint8_t { Keep = 1, AllowRacial = 2, ForceFaceGen = 3 };

// The face file's detail texture, exactly as stored (JPEG data, never inspected).
struct RawTexture {
    std::unique_ptr<std::uint8_t[]> buffer;  // null: no buffer
    std::uint32_t count = 0;

    bool HasBuffer() const { return buffer != nullptr; }
    void Release() {
        buffer.reset();
        count = 0;
    }
};

}  // namespace kestrova
