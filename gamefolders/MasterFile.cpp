#include "gamefolders/MasterFile.h"

namespace kestrova {

namespace {

#ifdef _WIN32
const char kSeparator = '\\';
#else
const char kSeparator = '/';
#endif

}  // namespace

std::string MasterFileInFolder(const std::string& gameFolder) {
    std::string path = gameFolder;
    const char last = path.empty() ? kSeparator : path.back();
    if (last != '/' && last != kSeparator) path += kSeparator;
    return path + "Data" + kSeparator + "Oblivion.esm";
}

}  // namespace kestrova
