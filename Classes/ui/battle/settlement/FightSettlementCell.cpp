/*
 * Fills one settlement row from a fighter and its statistics. The scene reader binds the labels
 * and sprites through the assigner, onNodeLoaded asserts that all four arrived, and setData then
 * picks frame names and texts. Calling setData again with another fighter overwrites both texts,
 * so a row can be reused. The frame names are kept as members so that the getters can report them.
 */
#include "Classes/ui/battle/settlement/FightSettlementCell.h"

#include <string>

#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/ui/battle/data/BattleRecords.h"
#include "Classes/ui/battle/settlement/SettlementFrames.h"

namespace {

constexpr size_t kIntroBytes = 256;
const engine::ccColor3B kFallenColour{34, 34, 34};
const engine::ccColor3B kStoodColour{252, 173, 46};

}  // namespace

FightSettlementCell* FightSettlementCell::create() {
    auto* cell = new FightSettlementCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

FightSettlementCell::~FightSettlementCell() {
    toolkit::releaseMembers({m_introLabel, m_outputLabel, m_iconBg, m_iconImg});
}

bool FightSettlementCell::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) {
    // Members meant for another target are refused. The chain stops at the first bindMember that
    // returns true, so a name outside these four ends in false.
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(name, "introLabel", "m_introLabel", node, m_introLabel) ||
           bindMember(name, "outputLabel", "m_outputLabel", node, m_outputLabel) ||
           bindMember(name, "iconBg", "m_iconBg", node, m_iconBg) ||
           bindMember(name, "iconImg", "m_iconImg", node, m_iconImg);
}

engine::SEL_MenuHandler FightSettlementCell::onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) {
    return nullptr;
}

engine::extension::SEL_CCControlHandler FightSettlementCell::onResolveCCBCCControlSelector(engine::CCObject*,
                                                                                          const char*) {
    return nullptr;
}

void FightSettlementCell::onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) {
    // A row without one of its members is a fault of our own scene file.
    CC_ASSERT(m_introLabel != nullptr, "m_introLabel");
    CC_ASSERT(m_outputLabel != nullptr, "m_outputLabel");
    CC_ASSERT(m_iconBg != nullptr, "m_iconBg");
    CC_ASSERT(m_iconImg != nullptr, "m_iconImg");
}

void FightSettlementCell::setData(DT_BattleActor* actor, DT_FailStat* stat) {
    if (actor == nullptr) return;
    // The name is stored before the cache is asked, so getIconBgFrame reports the requested frame
    // even when showFrame finds none and the sprite keeps its old picture.
    m_iconBgFrame = GameHelper::getQualityBg(actor->getQuality());
    settlement::showFrame(m_iconBg, m_iconBgFrame);

    Character* npc = PersonManager::getInstance()->getNpcData(std::to_string(actor->getTypeId()));
    // A type id without npc data falls back to code "0", so there is still an image name to look
    // up.
    const std::string code = npc != nullptr ? npc->code : std::string("0");
    m_iconImgFrame = GameHelper::getCharacterImage(3, code, "image/element/character/renwu/");
    settlement::showFrame(m_iconImg, m_iconImgFrame);

    if (m_introLabel == nullptr || m_outputLabel == nullptr) return;
    if (stat == nullptr) {
        m_introLabel->setString("");
        m_outputLabel->setString("");
        return;
    }
    // Round 0 stands for a fighter that did not fall. With 3, text 142 is formatted with 3 in dark
    // grey; with 0, text 444 appears in orange. The damage line follows in either case.
    if (stat->getFailedRound() != 0) {
        m_introLabel->setString(LangMgr::getInstance()->formatText(142, "d", kIntroBytes, stat->getFailedRound()).c_str());
        m_introLabel->setColor(kFallenColour);
    } else {
        m_introLabel->setString(LangMgr::getInstance()->getText(444).c_str());
        m_introLabel->setColor(kStoodColour);
    }
    m_outputLabel->setString(std::to_string(stat->getAllDamage()).c_str());
}
