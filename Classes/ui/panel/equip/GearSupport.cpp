/*
 * Supplies what gear cells and pop-ups build on: text-to-number reading, icon name lists, setters
 * that ignore a null label or node, the rows of a magic weapon and the state of a mount's talent
 * slot. The free functions keep no state of their own; they read the model and the manager
 * singletons and write to nodes the caller passes in. PanelLink does hold state: its owner sets a
 * panel once, then asks reachable() before calling into it, because the hub may have switched
 * panels since.
 */
#include "Classes/ui/panel/equip/GearSupport.h"

#include <cmath>

#include "Classes/HelpPage.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TalentManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Views.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"

namespace gear {

const char* const kIconFolder = "image/element/character/renwu/";

namespace {

constexpr size_t kSlotTextBytes = 100;
constexpr engine::ccColor3B kLockedColour = {33, 33, 33};
// Where the filled slot's text gets its blanks: a gap after the slot's caption.
constexpr size_t kWidenAt = 8;
const char* const kWidenBlanks = "     ";

}  // namespace

int number(const std::string& text) { return engine::c_atoi(text.c_str()); }

int64_t truncated(double value) {
    // NaN compares false with both limits below, so without this test it would reach the cast,
    // whose result is undefined for it.
    if (std::isnan(value)) return 0;
    // Just under 2^63 (about 9.22e18). Casting a double beyond the int64 range is undefined, so
    // 1e19 becomes 9.0e18 and -1e19 becomes -9.0e18 before any cast of the value itself.
    constexpr double kLimit = 9.0e18;
    if (value >= kLimit) return static_cast<int64_t>(kLimit);
    if (value <= -kLimit) return -static_cast<int64_t>(kLimit);
    return static_cast<int64_t>(value);
}

std::vector<std::string> iconChain(const std::string& code, std::initializer_list<const char*> fallbacks) {
    std::vector<std::string> names;
    names.push_back(GameHelper::getCharacterImage(1, code, kIconFolder));
    for (const char* name : fallbacks) names.emplace_back(name);
    return names;
}

void setText(engine::CCLabelTTF* label, const std::string& text) {
    if (label != nullptr) label->setString(text.c_str());
}

void setVisible(engine::CCNode* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

void setFrame(engine::CCSprite* sprite, const std::string& frameName) {
    screenkit::setFrameFirstOf(sprite, {frameName});
}

NPC* findCompanion(const std::string& id) {
    Person* person = PersonManager::getInstance()->getPerson();
    return person != nullptr ? person->findNpcById(id) : nullptr;
}

// The old mark goes first, so repeated calls on a reused row never stack marks, and a call with
// `selected` false serves as the clearing step. If the frame or sprite can't be had, the row
// simply stays unmarked.
void showSelectionMark(engine::CCSprite* holder, bool selected) {
    if (holder == nullptr) return;
    if (holder->getChildByTag(kSelectionMarkTag) != nullptr) holder->removeChildByTag(kSelectionMarkTag, true);
    if (!selected) return;
    engine::CCSpriteFrame* frame = screenkit::firstFrameOf({std::string("bg_0010.png")});
    engine::CCSprite* mark = frame != nullptr ? engine::CCSprite::createWithSpriteFrame(frame) : nullptr;
    if (mark == nullptr) return;
    const engine::CCSize size = holder->getContentSize();
    mark->setPosition(engine::CCPoint(size.width / 2, size.height / 2));
    holder->addChild(mark, 100, kSelectionMarkTag);
}

// Rows are packed from the top, not tied to an attribute. With power "12", buffType 0 and
// magicPowerType "3", the power takes row 0, the magic power takes row 1, row 2 stays hidden and
// the answer is 2.
int fillMagicRows(AttributeRow (&rows)[3], const MagicWeapon& weapon, bool fromTemplate, PercentText percent) {
    for (AttributeRow& row : rows) {
        if (row.node != nullptr) {
            row.node->setVisible(false);
        } else {
            setVisible(row.kind, false);
            setVisible(row.value, false);
        }
    }
    int shown = 0;
    const auto show = [&](const std::string& kindFrame, const std::string& text) {
        // There are three calls to this helper below, each made at most once, so the index stays
        // within the three rows. A fourth attribute would need a longer array.
        AttributeRow& row = rows[shown++];
        if (row.node != nullptr) row.node->setVisible(true);
        setVisible(row.kind, true);
        setVisible(row.value, true);
        // An empty name means the helper had no image for the kind; the row still shows its text,
        // with whatever image the sprite had.
        if (!kindFrame.empty()) setFrame(row.kind, kindFrame);
        setText(row.value, text);
    };
    const std::string prefix = percent == PercentText::Plus ? "+" : "";
    const std::string& power = fromTemplate ? weapon.basePower : weapon.power;
    if (power != "0") show("ft_004.png", prefix + power + "%");
    if (weapon.buffType != 0) {
        const char* frame = GameHelper::getMagicBufferCode(weapon.buffType);
        show(frame != nullptr ? frame : "", prefix + weapon.buffValue + "%");
    }
    if (weapon.magicPowerType != "0") {
        const char* frame = GameHelper::getMagicCategoryImage(weapon.magicPowerType);
        show(frame != nullptr ? frame : "", fromTemplate ? weapon.baseMagicPower : weapon.magicpower);
    }
    return shown;
}

// Counts in bytes but never splits a character. In text made of three-byte characters, byte 8 is
// the last byte of the third one, so the insertion lands at byte 9; a four-byte text gets it at
// its end.
std::string insertAtBoundary(const std::string& text, size_t byte, const std::string& inserted) {
    size_t at = byte < text.size() ? byte : text.size();
    // A continuation byte (10xxxxxx) lies inside a character: move on to the next start.
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    std::string out = text;
    out.insert(at, inserted);
    return out;
}

int filledTalentCount(const std::array<std::string, 5>& ids) {
    int filled = 0;
    for (const std::string& id : ids) {
        if (number(id) > 0) ++filled;
    }
    return filled;
}

TalentSlot describeTalentSlot(const std::string& talentId, int slot, int openSlots,
                              const engine::ccColor3B& emptyColour, bool widen) {
    LangMgr* lang = LangMgr::getInstance();
    TalentSlot out;
    // The lock is tested before the id, so a locked slot reads as locked even when it holds a
    // talent. Slots count from 0 and texts from 1: with two open slots, slot 2 is the first locked
    // one and its text says 3.
    if (slot >= openSlots) {
        out.state = SlotState::Locked;
        out.text = lang->formatText(496, "d", kSlotTextBytes, slot + 1);
        out.colour = kLockedColour;
        return out;
    }
    if (number(talentId) <= 0) {
        out.state = SlotState::Empty;
        out.text = lang->formatText(379, "d", kSlotTextBytes, slot + 1);
        out.colour = emptyColour;
        return out;
    }
    Talent* talent = TalentManager::getInstance()->getTalentData(talentId);
    if (talent == nullptr) {
        CCLog("该天赋id不存在,需要激活");
        // The state is still Unknown here, with no text, colour or talent set; callers must check
        // the state before using them.
        return out;
    }
    out.state = SlotState::Filled;
    out.talent = talent;
    out.text = lang->formatText(420, "d", kSlotTextBytes, slot + 1) + talent->description;
    if (widen) out.text = insertAtBoundary(out.text, kWidenAt, kWidenBlanks);
    out.colour = GameHelper::getQualityColor(talent->quality);
    return out;
}

// The cast also turns a missing parent, or one that isn't a HelpPage, into null.
CCPanel* shownPanel() {
    auto* hub = dynamic_cast<HelpPage*>(TipManager::getInstance()->getTipLayerParent());
    return hub != nullptr ? hub->getCurrentPanel() : nullptr;
}

PanelLink::~PanelLink() {
    if (m_pPanel != nullptr) m_pPanel->release();
}

// The new panel is retained before the old one is released. Setting the same panel again changes
// nothing, while a different one, or null, re-arms the log line.
void PanelLink::set(CCPanel* panel) {
    if (panel == m_pPanel) return;
    if (panel != nullptr) panel->retain();
    if (m_pPanel != nullptr) m_pPanel->release();
    m_pPanel = panel;
    m_bLogged = false;
}

CCPanel* PanelLink::reachable() {
    if (m_pPanel == nullptr) return nullptr;
    // Comparing addresses is enough because the link's own retain keeps the panel alive, so no new
    // panel can turn up at the same address.
    if (shownPanel() == m_pPanel) return m_pPanel;
    if (!m_bLogged) {
        m_bLogged = true;
        CCLog("%s: the panel that opened it is no longer shown; it is not called", m_owner);
    }
    return nullptr;
}

void holdToFrameEnd(engine::CCObject* object) {
    if (object == nullptr) return;
    // The extra retain is paired with the autorelease, so the count evens out when the pool drains
    // and the caller has nothing to release.
    object->retain();
    object->autorelease();
}

}  // namespace gear
