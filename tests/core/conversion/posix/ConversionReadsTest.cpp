// What a whole conversion reads of the real save game, counted by the system
// as the bytes the process read: the structure once and the backup's copy,
// no more than twice the save's size.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "core/conversion/Conversion.h"
#include "tests/fixtures/ExpectedSave.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/NoQuestion.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/RealSaveGame.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

// The bytes this process has read so far through read() and its kin.
std::optional<std::uint64_t> BytesReadByThisProcess() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") return value;
    }
    return std::nullopt;
}

}  // namespace

TEST(ConversionReadsTest, AConversionOfTheRealSaveReadsItsStructureOnceAndItsBackupsCopy) {
    if (!BytesReadByThisProcess()) GTEST_SKIP() << "the system counts no bytes read";
    const RealSave& real = KherosSave();
    const FaceValues faceGen = FaceGenValuesOf(SampleCoefficients(4));
    const FaceValues race = SampleRaceValues(7);
    for (const NameAloneSearch nameAlone : {NameAloneSearch::Refused, NameAloneSearch::Allowed}) {
        SCOPED_TRACE(nameAlone == NameAloneSearch::Refused ? "name alone refused" : "name alone allowed");
        TempDir dir;
        const std::string path = CopyOfRealSave(dir, real);
        NoBackupQuestions questions;
        const std::uint64_t before = *BytesReadByThisProcess();
        const ConversionResult result =
            ConvertSaveGame(path, faceGen, race, BlendMode::ForceFaceGen, BlendMode::AllowRacial, nameAlone, questions);
        const std::uint64_t read = *BytesReadByThisProcess() - before;
        ASSERT_EQ(result.outcome, ConversionOutcome::Converted) << result.failedFile << ": " << result.failureReason;
        std::cout << "read " << read << " bytes of a save of " << real.size << "\n";
        // The copy reads the whole save; the structure at least its header.
        EXPECT_GT(read, real.size);
        EXPECT_LE(read, 2 * real.size);
    }
}

}  // namespace kestrova
