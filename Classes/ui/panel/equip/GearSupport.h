#pragma once
// What the equipment, magic weapon and mount cells and pop-ups share: number reading, the icon
// chains, the selection mark of the choice rows, the attribute rows of a magic weapon, the
// talent-slot texts of a mount, the panel a pop-up answers to, and the wearer lookup.
// Main thread only.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "engine/base/ccTypes.h"

namespace engine {
class CCLabelTTF;
class CCNode;
class CCObject;
class CCSprite;
}  // namespace engine
class CCPanel;
class MagicWeapon;
class NPC;
class Talent;

namespace gear {

// The folder the icon helper is asked with.
extern const char* const kIconFolder;

// A decimal text as the model keeps it, read as C atoi reads it (no number reads 0).
int number(const std::string& text);
// A real number as C atof reads it, truncated toward zero into 64 bits; not a number reads 0
// and anything beyond the range saturates.
int64_t truncated(double value);

// The icon chain of a code: its head frame (or the helper's "friend001_b.png" when the cache
// lacks it), then `fallbacks` in order.
std::vector<std::string> iconChain(const std::string& code, std::initializer_list<const char*> fallbacks);

// Binds the numbered members `prefix` + first … `prefix` + (first + N - 1) of a scene file as
// toolkit::bindMember does (`source` is the class's source file, for the assertion's text).
template <class T, size_t N>
bool bindIndexed(const char* name, const char* prefix, int first, const char* source, engine::CCNode* node,
                 T* (&members)[N]) {
    const size_t length = std::char_traits<char>::length(prefix);
    if (name == nullptr || std::char_traits<char>::compare(name, prefix, length) != 0) return false;
    for (size_t i = 0; i < N; ++i) {
        const std::string expected = prefix + std::to_string(first + static_cast<int>(i));
        const std::string text = std::string(source) + " " + expected;
        if (toolkit::bindMember(name, expected.c_str(), text.c_str(), node, members[i])) return true;
    }
    return false;
}

// Null-safe node helpers.
void setText(engine::CCLabelTTF* label, const std::string& text);
void setVisible(engine::CCNode* node, bool visible);
// The sprite shows the named frame; a frame the cache lacks keeps its image.
void setFrame(engine::CCSprite* sprite, const std::string& frameName);

// The companion of the player with that instance id, or null (no player, no such companion).
NPC* findCompanion(const std::string& id);

// The selection mark of a choice row: the holder's child tagged 100 goes, and a selected
// record gets a new "bg_0010.png" sprite at the holder's centre (z 100, tag 100).
constexpr int kSelectionMarkTag = 100;
void showSelectionMark(engine::CCSprite* holder, bool selected);

// ---- The attribute rows of a magic weapon ----

// One row: its node (shown or hidden as a whole when present; otherwise the kind image and the
// value label are), the kind image and the value label.
struct AttributeRow {
    engine::CCNode* node = nullptr;
    engine::CCSprite* kind = nullptr;
    engine::CCLabelTTF* value = nullptr;
};
// How the rows write a percentage: "12%" or "+12%".
enum class PercentText { Plain, Plus };
// Hides the three rows, then fills them from the first in this order: the power (when its text
// is not "0"; the template's basePower for a template), the buff (kind not 0), the magic power
// by its kind (magicPowerType not "0"; baseMagicPower for a template).  Answers the rows shown.
int fillMagicRows(AttributeRow (&rows)[3], const MagicWeapon& weapon, bool fromTemplate, PercentText percent);

// ---- The talent slots of a mount ----

enum class SlotState { Locked, Empty, Filled, Unknown };
struct TalentSlot {
    SlotState state = SlotState::Unknown;
    std::string text;            // unset for Unknown
    engine::ccColor3B colour{};  // unset for Unknown
    Talent* talent = nullptr;    // Filled only
};
// Slot `slot` (0 to 4) holding `talentId` of a mount with `openSlots` open slots: locked (text
// 496 with the slot number, dark grey), empty (text 379, `emptyColour`), filled (text 420 then
// the talent's description, in the talent's quality colour; with `widen` five blanks go in at
// the first character boundary at or after byte 8) or unknown (the talent table lacks the id:
// logged, nothing to show).
TalentSlot describeTalentSlot(const std::string& talentId, int slot, int openSlots,
                              const engine::ccColor3B& emptyColour, bool widen);
// `text` with `inserted` put in at the first UTF-8 character boundary at or after `byte`, or at
// its end when it is shorter.
std::string insertAtBoundary(const std::string& text, size_t byte, const std::string& inserted);
// How many of a mount's five talent ids read above 0.
int filledTalentCount(const std::array<std::string, 5>& ids);

// ---- The panel a pop-up answers to ----

// The hub's shown panel, or null without a hub.
CCPanel* shownPanel();

// A panel a pop-up calls back: retained while the pop-up lives, so a panel the hub replaced
// under the open pop-up is never freed memory; it is called only while it is still the hub's
// shown panel (reachable() answers null otherwise, with one log line per holder).
class PanelLink {
public:
    explicit PanelLink(const char* owner) : m_owner(owner) {}
    ~PanelLink();
    PanelLink(const PanelLink&) = delete;
    PanelLink& operator=(const PanelLink&) = delete;

    void set(CCPanel* panel);
    CCPanel* get() const { return m_pPanel; }
    // The panel while the hub shows it; null for none or a panel the hub no longer shows.
    CCPanel* reachable();

private:
    const char* m_owner;
    CCPanel* m_pPanel = nullptr;  // retained
    bool m_bLogged = false;
};

// One more owner until the end of the frame: a handler that calls into a panel which may
// replace its own list (and so the calling cell) keeps the caller alive until it returns.
void holdToFrameEnd(engine::CCObject* object);

}  // namespace gear
