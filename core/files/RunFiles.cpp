/*
 * Identifies the output once, then compares that identity with each other file's until one
 * matches.
 */
#include "core/files/RunFiles.h"

#include "core/files/FileIdentity.h"

namespace kestrova {

std::optional<RunFile> FindSameFile(const std::string& output, const std::vector<RunFile>& others) {
    const std::optional<FileIdentity> written = IdentifyFile(output);
    // An output that cannot be identified gives the same empty result as no match.
    if (!written) return std::nullopt;
    for (const RunFile& other : others) {
        if (other.path.empty()) continue;
        const std::optional<FileIdentity> identity = IdentifyFile(other.path);
        if (identity && *identity == *written) return other;
    }
    return std::nullopt;
}

}  // namespace kestrova
