#pragma once
// Where the temple's pieces live, as data: the pop-up host's tags of the temple pop-ups, the
// temple screen's own children, and the effect tags of the action layers.  The tutorial
// addresses the pop-ups by these tags, and the tests read them back.
namespace templetag {

// Pop-up host tags.
constexpr int kAwardTwo = 0;        // TempleAwardTwo (an item with the gains)
constexpr int kAwardOne = 1;        // TempleAwardOne (the gains alone)
constexpr int kCatchHorse = 1;      // TempleCatchHorse (under the award pop-up)
constexpr int kHorseAward = 2;      // AwardInfoOne (the captured horse)
constexpr int kWish = 10087;        // TempleRun_wish (the task dialogue)
// The mini-games and the gratitude layer go into the host as plain children (no tag, z 0).
constexpr float kGameX = 320.0f;
constexpr float kGameY = 480.0f;
constexpr float kGratitudeX = 320.0f;
constexpr float kGratitudeY = 560.0f;

// Children of the temple screen.
constexpr int kGhostLayer = 9;          // z kGhostLayerZ
constexpr int kGhostLayerZ = 250;
constexpr int kGuidePointer = 250;      // z kGuidePointerZ
constexpr int kGuidePointerZ = 8;
constexpr int kGuardiansZ = 550;        // the guardians screen at (320, 480)
constexpr int kRobberyZ = 750;          // the robbery list
constexpr int kRankRedDot = 1000;       // on the ranking button, z 5 at (74, 74)

// The guardians screen's team panel and its scroll view.
constexpr int kTeamPanelZ = 100;
constexpr int kTeamScroll = 101;

// The ghost layer's ghost sprite and its bubble.
constexpr int kGhostSprite = 1;
constexpr int kGhostBubble = 2;

// Tutorial overlay steps on the temple.
constexpr int kGuideStepA = 10088;
constexpr int kGuideStepB = 10089;

// Effect roles: the tag an effect takes under its parent.  Tags 250, 252 and 254 run without
// a movement handler.
constexpr int kEffectDecor = 250;       // the slash game's base, prompt and target
constexpr int kEffectStepEnd = 251;     // the effect that ends a mini-game step
constexpr int kEffectGuide = 252;       // the new-player guide effect
constexpr int kEffectGratitude = 253;   // the gratitude effect
constexpr int kEffectFire = 254;        // the temple fire
constexpr int kEffectShakePrompt = 1001;  // counts down to kEffectShakeLast, one a loop
constexpr int kEffectShakeLast = 1000;

}  // namespace templetag
