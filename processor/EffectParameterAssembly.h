#pragma once

#include "engine/FxParams.h"

// Builds the per-block effect and equaliser records from the 204-entry parameter snapshot.
// fxMod holds the effect modulation of targets 53..85 (33 scaled values at target - 53, see
// engine/FxModTargets.h); null means no modulation.
FxParams makeFxParams (const float* snapshot) noexcept;
EqParams makeEqParams (const float* snapshot, const float* fxMod) noexcept;
