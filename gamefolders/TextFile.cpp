/*
 * Reads a file whole or not at all, checking its type and size before opening and its length again
 * while reading.
 */
#include "gamefolders/TextFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace kestrova {

std::optional<std::string> ReadTextFile(const std::string& path, std::uintmax_t maxSize) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > maxSize) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string text;
    text.reserve(static_cast<std::size_t>(size));
    char buffer[1 << 16];
    // Up to one byte past the limit, to see a file that has grown since.
    while (text.size() <= maxSize) {
        // With maxSize 10 and 10 bytes read, wanted is 1; if that byte exists, text reaches 11,
        // which ends the loop and fails the check below.
        const std::uintmax_t wanted = std::min<std::uintmax_t>(sizeof buffer, maxSize + 1 - text.size());
        file.read(buffer, static_cast<std::streamsize>(wanted));
        if (file.gcount() == 0) break;
        text.append(buffer, static_cast<std::size_t>(file.gcount()));
    }
    // Only bad() counts as an error, since reaching the end in a short read sets failbit too.
    if (file.bad() || text.size() > maxSize) return std::nullopt;
    return text;
}

}  // namespace kestrova
