#pragma once
// The tutorial's scripted replies.  While the tutorial runs, every command a screen tries to
// send is swallowed, and the step layer answers it here with what the server would have sent
// at the current step: the message is built from the player's own model (through the shared
// tutorial builders), serialised into a Msg of exactly its size and either posted under its
// name (the temple tasks of steps 0 and 1) or handed to a controller's handler through the
// installed GuideDelivery hooks.  Some steps edit the model first.  The command itself never
// matters: the reply depends on the step alone, and runs again for every command.
//
//   step 0, 1   believers and temple stamina, then "CompleteTempleTask" (next task 50 / 51)
//   step 2      the player's character takes the player's name, then the scripted battle
//   step 4      the capture of the player's first mount
//   step 8, 9   the companion's evolution level 1 / 2, then a successful "EvolveLevel"
//   step 10     the transformed companion ("NewNpc"), then "Evolve" of the guide companion
//   step 12     the stage records
//
// Every other step answers nothing.  A step whose records are missing (no companion beside
// the player's own character at 2, 8 and 9, no player's character at 2, no mount at 4) is
// skipped whole, model included; at 10 a missing guide companion only drops the "Evolve".
// Main thread only.

// What a reply did, for the step layer.
struct GuideReplyOutcome {
    // The step has a reply and at least one message of it was built and handed on.
    bool replied = false;
    // Step 10 ran: the text box's portrait becomes the transformed companion's (kTransformedPortrait).
    bool transformPortrait = false;
};

namespace guide {

// The portrait frame the text box shows once the transformation has been answered.
constexpr const char* kTransformedPortrait = "rw_xingongneng_003.png";

// The language text that names the enemies of the scripted battle (used as data, never as a
// format).
constexpr int kEnemyNameText = 418;

GuideReplyOutcome runGuideReply(int step);

}  // namespace guide
