#pragma once
// --export-face: the face of a save game's player written as a FaceGen file,
// the save's values plus its race's, checked as the conversion's outputs are.

#include "cli/ExitCode.h"
#include "cli/Options.h"
#include "cli/Report.h"

namespace kestrova {

ExitCode RunFaceExport(const Options& options, Report& report);

}  // namespace kestrova
