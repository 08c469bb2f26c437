#pragma once
// What the companion screens share: the portrait of a row (a companion's small image, hidden
// when neither it nor the common stand-in is in the frame cache, so a reused row never shows the
// companion it showed before), the top grade of a companion, the materials of its next grade
// against the player's items, and the counts of a combination recipe against the player's
// companions.  Main thread only.
#include <string>

namespace engine {
class CCArray;
class CCSprite;
}  // namespace engine
class CombineBuddaData;
class NPC;

namespace companions {

// The row's portrait shows the small image of `code` ("friend001_b.png" when the cache lacks
// it, then each of `fallbacks`); none present hides the sprite for this fill (logged), any
// present shows it again.  Answers whether a frame was found.
bool showPortrait(engine::CCSprite* icon, const std::string& code, const char* fallback = nullptr);

// Whether the companion stands at its top grade: its grade (the potential) is at least
// min(quality + 2, 7).
bool isTopGrade(const NPC& npc);

// The materials of the companion's next grade, held against needed: need is the sum of the
// entries' counts, have the sum of min(held, needed) per entry (0 for an item not held).
struct MaterialCount {
    int have = 0;
    int need = 0;
};
MaterialCount nextGradeMaterials(const NPC& npc);

// The recipe's requirements above 0 as a number ("requirement1" … "requirement8").
int recipeNeed(const CombineBuddaData& recipe);
// The companions of `owned` (NPC) whose template id equals one of the recipe's requirements,
// each counted once at its first match: two companions of one required template both count.
int recipeOwned(const CombineBuddaData& recipe, engine::CCArray* owned);
// The recipe's requirement k (0 … 7).
const std::string& recipeRequirement(const CombineBuddaData& recipe, int k);

}  // namespace companions

namespace engine {
class CCLabelTTF;
}  // namespace engine

namespace companions {

// The companion info pop-up through the hub: the mode (1 an owned companion by instance id, 2
// and 3 a template preview by template id) and the id, then "UIShowNPCInfo".
void showCompanionInfo(int mode, const std::string& id);
// The level holder shows the level in digit sprites of font 1, 4 points tighter than their
// width, at its left middle; a refill leaves exactly one digit node.
void showLevel(engine::CCLabelTTF* holder, const std::string& level);

}  // namespace companions

namespace companions {

// The talent line of a talent id: an id of 80000 or less names a talent-table row (text
// `talentText`, its inborn name, "】"), a larger one a skill-table row (text `skillText`, its
// name, "】").  An id neither table holds reads with an empty name (logged).
std::string talentLine(const std::string& talentId, int talentText, int skillText);

// The sprite shows the image file `path`; a file that does not exist keeps the sprite's image
// (logged) and answers false.
bool showImageFile(engine::CCSprite* sprite, const std::string& path);

}  // namespace companions
