#pragma once
// Carrying out a conversion plan: the save game held since its step is backed
// up and given the face the plan holds, fitted by its modes.

#include <functional>
#include <vector>

#include "core/conversion/Conversion.h"
#include "core/files/RunFiles.h"
#include "core/plan/ConversionPlan.h"
#include "core/plan/SaveStep.h"

namespace kestrova {

// Converts the save game that save holds (PlanSave), checking the backup's
// name against the plan's files (OtherRunFilesOf) and gameFiles; the save game
// is closed afterwards. When the face is the save's own backup (the undo), the
// backup is kept: the rewrite question is answered No without being asked.
// beforeFace as ConvertOpenedSave takes it.
ConversionResult CarryOutPlan(const ConversionPlan& plan, SaveStep& save, BackupQuestions& questions,
                              const std::vector<RunFile>& gameFiles = {}, const std::function<void()>& beforeFace = {});

}  // namespace kestrova
