#pragma once
// Replies that the new-player guidance and the tutorial make up for themselves and hand to the
// handlers as if the server had sent them.  Each builder takes the ids it needs and returns a
// complete message; send it on only through q7proto::serialize.
#include <cstdint>

#include "Classes/main/protocol/Kelvoran.pb.h"

namespace q7tutorial {

// ---- Temple -----------------------------------------------------------------------------

// The temple guide's task reply: merit and believers 100 each, next task 51, a won battle, one
// magic-weapon award (template 20008) and mount template 60015 offered for capture.
Q7::Protocol::CompleteTempleTask guideTempleTaskReply();

// One of the tutorial's own task replies: merit and believers 100 each, the given next task and
// one equipment award of the given template (the tutorial sends 50/30006 and 51/30067).
Q7::Protocol::CompleteTempleTask tutorialTempleTaskReply(int32_t nextTaskIndex, int64_t equipTypeId);

// A successful capture of the player's first mount, identified by its instance id, the
// companion carrying it and its template id; a fresh level-1 mount otherwise.
Q7::Protocol::CaptureHorseResult tutorialCaptureHorseResult(int64_t horseId, int64_t equiptorId,
                                                            int64_t horseTypeId);

}  // namespace q7tutorial
