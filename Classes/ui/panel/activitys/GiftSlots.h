#pragma once
// The row of four award slots the top-up gift page and the monthly card page share: inside
// their awards node, slots tagged 1 to 4 (each a quality frame tagged 0, a caption tagged 1 and
// an icon tagged 2) and a menu tagged 10 whose buttons 11 to 14 open the slots' award
// information.  The slots show the first four records of a list of AwardData; a slot without
// a record is hidden with its button.
#include <functional>
#include <string>

namespace engine {
class CCArray;
class CCNode;
class CCObject;
}  // namespace engine
class AwardData;

namespace giftslots {

constexpr int kSlotCount = 4;
constexpr int kFirstSlotTag = 1;
constexpr int kButtonMenuTag = 10;
constexpr int kFirstButtonTag = 11;

// Fills the slots of `awardsNode` (named `member` in log lines) from `awards`; `caption` gives a
// shown award's caption.
void fill(engine::CCNode* awardsNode, const char* member, engine::CCArray* awards,
          const std::function<std::string(const AwardData&)>& caption);

// The record of the slot whose button is `sender` (tags 11 to 14), or null.
AwardData* awardOfButton(engine::CCArray* awards, engine::CCObject* sender);

}  // namespace giftslots
