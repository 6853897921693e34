#pragma once
// Windows paths of a Wine prefix as the Unix paths they stand for.

#include <string>

namespace kestrova {

// The Unix path of windowsPath ("C:\Games\Oblivion\") in the prefix, through
// the prefix's drive links (dosdevices/c: leads to ../drive_c, z: to /), with
// forward slashes and no trailing one. Drive C without its link is the
// prefix's drive_c. False for a path without a drive letter (relative, UNC) or
// on a drive the prefix does not have.
bool UnixPathInWinePrefix(const std::string& prefix, const std::string& windowsPath, std::string& unixPath);

}  // namespace kestrova
