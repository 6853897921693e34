// Any input checked as a save game: valid exactly when it begins with the
// signature, and never changed by the check.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/conversion/SaveFile.h"
#include "fuzz/FuzzSupport.h"

namespace kestrova {

// libFuzzer finds the entry point by its C name, in any namespace.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
    const Bytes file(input, input + size);
    const TempDir& folder = FuzzFolder();
    const std::string savePath = folder.Path("save.ess");
    WriteFileBytes(savePath, file);

    const char signature[] = "TES4SAVEGAME";
    const bool hasSignature = size >= 12 && std::memcmp(input, signature, 12) == 0;
    const SaveCheckResult result = CheckSaveFile(savePath);
    FUZZ_CHECK(result == (hasSignature ? SaveCheckResult::Valid : SaveCheckResult::NotSaveGame));
    FUZZ_CHECK(ReadFileBytes(savePath) == file);
    FUZZ_CHECK(FolderEntries(folder.Root()) == std::vector<std::string>{"save.ess"});
    return 0;
}

}  // namespace kestrova
