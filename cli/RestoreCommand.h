#pragma once
// --restore: the backup's face block put back into the save game, nothing else
// of it changed (core/conversion/FaceRestore.h).

#include "cli/ExitCode.h"
#include "cli/Options.h"
#include "cli/Report.h"

namespace kestrova {

ExitCode RunFaceRestore(const Options& options, Report& report);

}  // namespace kestrova
