#pragma once
// What a folder holds, for telling that a failure left nothing behind.

#include <string>
#include <vector>

// The names of the folder's entries, sorted.
std::vector<std::string> FolderEntries(const std::string& folder);
