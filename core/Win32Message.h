#pragma once
// The system's own wording of a Windows error code, for file error reasons.

#include <string>

// "the disk is full (...)" for the disk-full codes, so every system words it alike.
std::string Win32Message(unsigned long code);
