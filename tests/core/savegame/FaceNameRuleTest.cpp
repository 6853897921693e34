// The face block told by the player's name, at the edges of the record's data:
// a face block that begins at the data's first byte, and a copy whose four
// bytes after the zero end at the data's last byte, or one short of them.
#include "core/savegame/FaceNameRule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/fixtures/FileBytes.h"

namespace kestrova {

namespace {

const std::string kName = "Kheros";
const std::uint8_t kLengthByte = static_cast<std::uint8_t>(kName.size() + 1);

// Filler, then the name stored as the player's copy is with its first byte
// at nameAt, then as many of "NPC_" as after says; the data ends there.
Bytes DataWithCopyAt(std::size_t nameAt, std::size_t after = 4) {
    Bytes data(nameAt - 1, 0xEE);
    data.push_back(kLengthByte);
    AppendText(data, kName);
    data.push_back(0);
    AppendText(data, std::string("NPC_").substr(0, after));
    return data;
}

std::optional<std::size_t> FaceBlockIn(const Bytes& data) {
    // A copy of exactly the data's size: a read past it is a read past the record.
    const Bytes record(data);
    return FindFaceBlockInData(record.data(), record.size(), kLengthByte,
                               reinterpret_cast<const std::uint8_t*>(kName.data()), kName.size());
}

TEST(FaceNameRuleTest, AFaceBlockAtTheDatasFirstByteIsFoundAndOneBeforeItIsNot) {
    EXPECT_EQ(FaceBlockIn(DataWithCopyAt(kFaceBlockToName)), 0u);
    EXPECT_EQ(FaceBlockIn(DataWithCopyAt(kFaceBlockToName + 1)), 1u);
    EXPECT_EQ(FaceBlockIn(DataWithCopyAt(kFaceBlockToName - 1)), std::nullopt);
}

TEST(FaceNameRuleTest, ACopyNeedsItsFourBytesAfterTheZeroInsideTheData) {
    EXPECT_EQ(FaceBlockIn(DataWithCopyAt(600)), 600u - kFaceBlockToName);
    for (std::size_t after : {0, 1, 2, 3}) {
        EXPECT_EQ(FaceBlockIn(DataWithCopyAt(600, after)), std::nullopt) << after << " bytes after the zero";
    }
}

TEST(FaceNameRuleTest, ACopyFollowedByMODLIsAnItemsNameAndPassedOver) {
    Bytes data = DataWithCopyAt(600);
    std::copy_n("MODL", 4, data.end() - 4);
    EXPECT_EQ(FaceBlockIn(data), std::nullopt);
    AppendBytes(data, Bytes(10, 0xEE));
    data.push_back(kLengthByte);
    const std::size_t second = data.size();
    AppendText(data, kName);
    data.push_back(0);
    AppendText(data, "NPC_");
    EXPECT_EQ(FaceBlockIn(data), second - kFaceBlockToName);
}

}  // namespace

}  // namespace kestrova
