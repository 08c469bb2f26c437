#pragma once
// The figures a player reads on a road, taken where the client keeps them (the player model)
// and where it draws them (the top bar's label strings), against the figures the scripted game
// server keeps for the account.  A road checks them after each step that changes them: the
// server said what it changed, the client applied it, the bar drew it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/uiMain/TopMenu.h"
#include "engine/labels/CCLabelTTF.h"
#include "tools/account-server/GameScript.h"

namespace roadtest {

// The top bar's shown block: its refilling figure ("24/30"; empty when the VIP block shows),
// coins and ingots, as their labels read.
struct TopBarTexts {
    std::string resource;
    std::string coin;
    std::string dollar;
};

inline std::string labelOf(engine::CCNode* holder) {
    auto* label = holder != nullptr ? dynamic_cast<engine::CCLabelTTF*>(holder->getChildByTag(0)) : nullptr;
    return label != nullptr ? label->getString() : "(no label)";
}

inline TopBarTexts topBarTexts() {
    TopBarTexts texts;
    TopMenuLayer* layer = TopMenu::getInstance()->getLayer();
    if (layer == nullptr) return texts;
    engine::CCNode* block = layer->getTaskNode() != nullptr && layer->getTaskNode()->isVisible() ? layer->getTaskNode()
                                                                                                 : layer->getNormalNode();
    if (block == nullptr) return texts;
    if (block == layer->getTaskNode()) texts.resource = labelOf(block->getChildByTag(0));
    texts.coin = labelOf(block->getChildByTag(1));
    texts.dollar = labelOf(block->getChildByTag(2));
    return texts;
}

// The client's player and its top bar show the server's figures of `server`: the purse, the
// refilling figures, experience, merit, battle power and the temple; the bar's coin and ingot
// labels as the client formats the server's numbers, and its refilling label the figure of
// the kind it shows.
inline void expectFiguresShown(const accountloop::GameCharacter& server, const char* when) {
    SCOPED_TRACE(when);
    Person* person = PersonManager::getInstance()->getPerson();
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->coin, std::to_string(server.coin));
    EXPECT_EQ(person->dollar, std::to_string(server.dollar));
    EXPECT_EQ(person->stamina, std::to_string(server.stamina));
    EXPECT_EQ(person->qi, std::to_string(server.qi));
    EXPECT_EQ(person->exp, std::to_string(server.exp));
    EXPECT_EQ(person->level, std::to_string(server.level));
    EXPECT_EQ(person->merit, std::to_string(server.merit));
    EXPECT_EQ(person->battlepower, std::to_string(server.battlePower));
    if (server.temple) {
        EXPECT_EQ(person->believernumber, std::to_string(server.temple->believers));
        EXPECT_EQ(person->templelevel, std::to_string(server.temple->level));
        EXPECT_EQ(person->godstamina, std::to_string(server.temple->godStamina));
    }
    const TopBarTexts bar = topBarTexts();
    EXPECT_EQ(bar.coin, GameHelper::formatBigNumber(std::to_string(server.coin), 0)) << "the top bar's coins";
    EXPECT_EQ(bar.dollar, GameHelper::formatBigNumber(std::to_string(server.dollar), 0)) << "the top bar's ingots";
    if (!bar.resource.empty()) {
        const int kind = TopMenu::getInstance()->getInfoType();
        const int value = kind == TopMenuLayer::kQi           ? server.qi
                          : kind == TopMenuLayer::kGodStamina ? (server.temple ? server.temple->godStamina : 0)
                                                              : server.stamina;
        EXPECT_EQ(bar.resource, std::to_string(value) + "/" + std::to_string(TopMenuLayer::kResourceMax))
            << "the top bar's refilling figure";
    }
}

}  // namespace roadtest
