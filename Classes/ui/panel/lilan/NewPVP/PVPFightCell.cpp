/*
 * Fills one row of the position list and refills it whenever the table hands it another record.
 * updateCell takes the record, decides once whether the position is held, and passes that answer
 * to the picture, name and caption helpers; each of them replaces what the previous record left
 * behind. The position and holder id kept there are what the fight button later sends, so a tap
 * never reads the labels. The head button goes back to the record itself and passes its holder to
 * the page through cellCallBack.
 */
#include "Classes/ui/panel/lilan/NewPVP/PVPFightCell.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ControllerSupport.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/LundaoRecords.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/kit/Views.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"
#include "engine/support/Saturate.h"

using engine::CCNode;
using engine::CCObject;

// Expands to two arguments of bindMember: the name used in the layout, and a longer text made by
// joining adjacent string literals, so both parameters must be literals.
#define PVP_CELL_MEMBER(name, text) name, "Classes/ui/panel/lilan/NewPVP/PVPFightCell " text

namespace {

// The pictures of positions 0 to 3.
const char* const kPositionPictures[4] = {"ft_shenbei_012.png", "ft_shenbei_010.png", "ft_shenbei_009.png",
                                          "ft_shenbei_011.png"};
const char* const kPositionHeadFolder = "image/element/character/renwu/";
const char* const kEmptyMark = "－－－－";
// The modes double as child tags under m_btnNode, and showCaption gets one from the other by
// arithmetic, so they must stay 1 and 2.
constexpr int kHeldMode = 1;
constexpr int kEmptyMode = 2;
constexpr size_t kPositionTextBytes = 100;

}  // namespace

PVPFightCell* PVPFightCell::create() {
    return panelCreate<PVPFightCell>();
}

PVPFightCell::~PVPFightCell() {
    // m_pData is listed with the bound nodes because updateCell retains it.
    toolkit::releaseMembers({m_pIconBtn, m_sIconSprite, m_lTimeLabel, m_lStatusLabel, m_lAwardLabel, m_btnNode,
                             m_sFrameSprite, m_pNameNode, m_pTitleNode, m_pData});
}

bool PVPFightCell::init() {
    if (!TableCell::init()) return false;
    // -1 means no position has been shown yet; callBackFightBtn sends nothing while it stands.
    m_nPosition = -1;
    m_nPlayerID = 0;
    return true;
}

bool PVPFightCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    using toolkit::bindMember;
    // The chain stops at the first name that binds. For the last button node, name node and title
    // node the layout name differs from the field name, and it is the first string that must match
    // the layout.
    return bindMember(name, PVP_CELL_MEMBER("m_pIconBtn", "m_pIconBtn"), node, m_pIconBtn) ||
           bindMember(name, PVP_CELL_MEMBER("m_sIconSprite", "m_sIconSprite"), node, m_sIconSprite) ||
           bindMember(name, PVP_CELL_MEMBER("m_lTimeLabel", "m_lTimeLabel"), node, m_lTimeLabel) ||
           bindMember(name, PVP_CELL_MEMBER("m_lStatusLabel", "m_lStatusLabel"), node, m_lStatusLabel) ||
           bindMember(name, PVP_CELL_MEMBER("m_lAwardLabel", "m_lAwardLabel"), node, m_lAwardLabel) ||
           bindMember(name, PVP_CELL_MEMBER("btnNode", "m_btnNode"), node, m_btnNode) ||
           bindMember(name, PVP_CELL_MEMBER("m_sFrameSprite", "m_sFrameSprite"), node, m_sFrameSprite) ||
           bindMember(name, PVP_CELL_MEMBER("nameNode", "nameNode"), node, m_pNameNode) ||
           bindMember(name, PVP_CELL_MEMBER("titleNode", "titleNode"), node, m_pTitleNode);
}

engine::SEL_MenuHandler PVPFightCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    // The null test has to come before strcmp, which needs a real string.
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "callBackFightBtn") == 0) return menu_selector(PVPFightCell::callBackFightBtn);
    if (std::strcmp(name, "callBackBtn") == 0) return menu_selector(PVPFightCell::callBackBtn);
    return nullptr;
}

void PVPFightCell::updateCell(CCObject* record) {
    m_nPlayerID = 0;
    auto* data = dynamic_cast<LundaoPositionStatusData*>(record);
    // The new record is retained before the old one is released: the same record may come in
    // again, and releasing first could free it if this row held the last reference.
    if (data != nullptr) data->retain();
    if (m_pData != nullptr) m_pData->release();
    m_pData = data;
    if (data == nullptr) return;

    m_nPosition = data->getPosition();
    showPositionPicture(m_nPosition);
    OtherPlayerData* holder = data->getOther();
    // Held needs both the flag and a holder object, so the held branch below can use the holder
    // without testing it again.
    const bool held = data->getHasPlayer() && holder != nullptr;
    m_nPlayerID = holder != nullptr ? holder->getActorid() : 0;
    if (m_sFrameSprite != nullptr) m_sFrameSprite->setVisible(held);
    showCaption(held ? kHeldMode : kEmptyMode);

    LangMgr* lang = LangMgr::getInstance();
    if (held) {
        // The figure serves only to look up the quality and the picture code; it is released as
        // soon as both pictures have been chosen.
        Character* figure = PersonManager::getInstance()->createNpc(std::to_string(holder->getActortypeid()), 0);
        if (figure != nullptr) {
            screenkit::setNormalFrameFirstOf(m_pIconBtn, {GameHelper::getQualityBg20(figure->quality)});
            const std::string head = GameHelper::getCharacterImage(3, figure->code, kPositionHeadFolder);
            // The icon changes only when the frame cache already has the head; nothing is loaded
            // from here.
            if (engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(head.c_str()) != nullptr) {
                screenkit::setFrameFirstOf(m_sIconSprite, {head});
            }
            figure->release();
        }
        showNameAndLevel(true, holder->getName(), holder->getLevel());
        if (m_lTimeLabel != nullptr) {
            // The minutes are clamped to the int range for the "d" format: 3000000000 would read
            // 2147483647.
            m_lTimeLabel->setString(
                lang->formatText(382, "d", kPositionTextBytes, engine::clampToInt(data->getOccupiedminutes())).c_str());
        }
        if (m_lStatusLabel != nullptr) {
            m_lStatusLabel->setString(lang->formatText(469, "d", kPositionTextBytes, data->getDebuffvalue()).c_str());
        }
    } else {
        // The empty branch sets the same labels and pictures as the held one, since a reused row
        // may still show a former holder.
        showNameAndLevel(false, std::string(), 0);
        if (m_lTimeLabel != nullptr) m_lTimeLabel->setString(kEmptyMark);
        if (m_lStatusLabel != nullptr) m_lStatusLabel->setString(kEmptyMark);
        screenkit::setFrameFirstOf(m_sIconSprite, {"bg_056.png"});
        screenkit::setNormalFrameFirstOf(m_pIconBtn, {"bg_054.png"});
    }
    if (m_lAwardLabel != nullptr) {
        // The formatted string is a temporary, but it lives until the whole statement ends, so the
        // pointer is still good inside setString.
        m_lAwardLabel->setString(held ? lang->formatText(212, "d", kPositionTextBytes, data->getGanwu()).c_str()
                                      : kEmptyMark);
    }
}

// The picture's tag is its position, which makes a repeat call for the same position do nothing.
// Going from position 2 to 0, no child has tag 0, so the old picture is removed and
// "ft_shenbei_012.png" is added with tag 0.
void PVPFightCell::showPositionPicture(int position) {
    CCNode* holder = m_pTitleNode != nullptr ? m_pTitleNode->getChildByTag(0) : nullptr;
    if (holder == nullptr) return;
    if (position < 0 || position > 3) {
        // No picture for a position outside the four, and none of a previous row's.
        holder->removeAllChildren();
        return;
    }
    if (holder->getChildByTag(position) != nullptr) return;
    holder->removeAllChildren();
    if (auto* picture = engine::CCSprite::createWithSpriteFrameName(kPositionPictures[position])) {
        holder->addChild(picture, 1, position);
    }
}

void PVPFightCell::showNameAndLevel(bool held, const std::string& name, int level) {
    if (m_pNameNode == nullptr) return;
    auto* nameLabel = dynamic_cast<engine::CCLabelTTF*>(m_pNameNode->getChildByTag(0));
    CCNode* levelHolder = m_pNameNode->getChildByTag(1);
    // Cleared before the held test, so a position that became empty loses its level and a new
    // holder's digits don't pile on the old ones.
    if (levelHolder != nullptr) levelHolder->removeAllChildren();
    if (!held) {
        if (nameLabel != nullptr) nameLabel->setString(LangMgr::getInstance()->getText(193).c_str());
        return;
    }
    // Names come from the server: shown as text only.
    if (nameLabel != nullptr) GameHelper::setServerText(nameLabel, name);
    if (levelHolder == nullptr) return;
    auto* mark = engine::CCSprite::createWithSpriteFrameName("ft_050.png");
    if (mark == nullptr) return;
    mark->setAnchorPoint(engine::CCPoint(0, 0.5f));
    levelHolder->addChild(mark);
    if (CCNode* digits = GameHelper::createNumberNode(std::to_string(level), 1, 0, false, 0)) {
        const engine::CCSize size = mark->getContentSize();
        // The mark is anchored at its left middle, so the digits start 5 beyond its right edge and
        // half its height plus 1 below its middle: a mark of 40 by 20 puts them at (45, -11).
        digits->setPosition(engine::CCPoint(size.width + 5, -size.height / 2 - 1));
        digits->setScale(0.9f);
        levelHolder->addChild(digits);
    }
}

void PVPFightCell::showCaption(int mode) {
    // A caption already tagged with this mode is the right one, so refilling a row in the same
    // state creates no new label.
    if (m_btnNode == nullptr || m_btnNode->getChildByTag(mode) != nullptr) return;
    // Removes the other mode's caption: 1 % 2 + 1 is 2, and 2 % 2 + 1 is 1.
    m_btnNode->removeChildByTag(mode % 2 + 1, true);
    const int text = mode == kHeldMode ? 290 : 352;
    auto* caption = engine::CCLabelTTF::create(LangMgr::getInstance()->getText(text).c_str(), "Helvetica-Bold", 32);
    if (caption == nullptr) return;
    caption->setColor(engine::ccColor3B{255, 233, 155});
    m_btnNode->addChild(caption, 1, mode);
}

void PVPFightCell::callBackFightBtn(CCObject*) {
    // Despite its name, a true isClickValid() ends the tap here. A row without a page may still
    // fight, unlike in callBackBtn, which needs the page to answer.
    if ((m_pPanel != nullptr && m_pPanel->isTouchForPanel()) || isClickValid()) return;
    if (m_nPosition < 0) return;
    Person* person = controllers::currentPerson();
    sClient::Item* token = person != nullptr ? person->findItemByTemplateId(kTokenItem) : nullptr;
    // The count is stored as text; a missing person or token counts as 0 and is refused with text
    // 232.
    const int count = token != nullptr ? engine::c_atoi(token->count.c_str()) : 0;
    if (count <= 0) {
        screenkit::refuse(232);
        return;
    }
    // The hub page is set before the command goes out; 7 is the page type of PVPFightPanel.
    GameInfo::getInstance()->setLilianPage(7);
    screenkit::Command("AttackLundao").num(m_nPosition).num(m_nPlayerID).send();
}

void PVPFightCell::callBackBtn(CCObject*) {
    if (m_pData == nullptr || !m_pData->getHasPlayer() || m_pData->getOther() == nullptr) return;
    if ((m_pPanel != nullptr && m_pPanel->isTouchForPanel()) || isClickValid()) return;
    if (m_pPanel == nullptr) return;
    OtherPlayerData* holder = m_pData->getOther();
    // Held across the call, because whatever the page does in cellCallBack could make this row
    // drop its record and the holder with it.
    holder->retain();
    // The cast to CCObject matters: the page turns the void pointer back into a CCObject before
    // its dynamic_cast, so the pointer must enter as exactly that type.
    m_pPanel->cellCallBack(0, static_cast<CCObject*>(holder));
    holder->release();
}
