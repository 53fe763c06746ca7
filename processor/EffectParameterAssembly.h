#pragma once

#include "engine/modulation/FxModValues.h"
#include "engine/effects/FxParams.h"

// Builds the per-block effect and equaliser records from the 204-entry parameter snapshot;
// the equaliser settings take the block's effect modulation and are clamped to their ranges.
FxParams makeFxParams (const float* snapshot) noexcept;
EqParams makeEqParams (const float* snapshot, const FxModValues& fx) noexcept;
