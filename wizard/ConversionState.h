#pragma once
// The one record through which the pages and the file operations pass values:
// the conversion plan (core/plan/ConversionPlan.h), which each page fills in
// its turn and the result page carries out. Nothing in it is reset between
// passes through the wizard.

#include "core/plan/ConversionPlan.h"

namespace kestrova {

struct ConversionState : ConversionPlan {};

}  // namespace kestrova
