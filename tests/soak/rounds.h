#pragma once

#include "tests/soak/station.h"

namespace plenvar::soak {

// A host that does things in any order and at any pace, while the camera fails at some moment. Seed and number decide
// all choices. Afterwards the camera is sound again, and only the resident session is left.
void PlayFaultyRound(CStation& station, unsigned seed, int number);

// Does everything once on the resident session, with a sound camera, and ends the run unless frames and alarms arrive.
// That shows that the session has recovered, and leaves its caches as they were after the last such round.
void PlayCalmRound(CStation& station);

}  // namespace plenvar::soak
