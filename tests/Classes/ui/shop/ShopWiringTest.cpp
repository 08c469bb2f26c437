// The shop screens' registrations, and each class against its scene file's contract.
#include <gtest/gtest.h>

#include <string>

#include "Classes/HubRegistry.h"
#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/ui/panel/Cards/BuyItemInfo.h"
#include "Classes/ui/panel/Cards/CardInfo.h"
#include "Classes/ui/panel/Cards/CardsCell.h"
#include "Classes/ui/panel/Cards/CardsPanel.h"
#include "Classes/ui/panel/Cards/GiftsCell.h"
#include "Classes/ui/panel/Cards/SaleItemCell.h"
#include "Classes/ui/panel/Cards/ShilianchouActionInfo.h"
#include "Classes/ui/panel/Cards/ShilianchouLayer.h"
#include "Classes/ui/panel/Cards/ShopCell.h"
#include "Classes/ui/panel/Cards/ShopScreens.h"
#include "Classes/ui/panel/bag/BagCell.h"
#include "Classes/ui/panel/bag/BagOpen.h"
#include "Classes/ui/panel/bag/BagPanel.h"
#include "Classes/ui/panel/bag/ItemInfo.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

// Asks the registries for the shop and bag screens by number, then checks the objects they give
// back. The cases go from what is registered, through the hub's panel switching and its pop-up
// factory, to each loader bound against its scene. No case registers the screens before it looks
// them up, so the registrations have to be in place when a case body starts. The registries are
// process-wide and shared by all the cases.
class ShopWiring : public screenstest::ScreenFixture {};

TEST_F(ShopWiring, RegistersPanelsPopupsAndCellsAndAgainWithoutComplaint) {
    for (int type : {PanelType_Macket, PanelType_Package}) {
        EXPECT_TRUE(HubRegistry::hasPanel(type)) << type;
        EXPECT_EQ(HubRegistry::buildRow(type).kind, PanelBuild::Create) << type;
    }
    EXPECT_TRUE(HubRegistry::hasPopup(PopupKind::Card));
    EXPECT_TRUE(HubRegistry::hasPopup(PopupKind::TenDraw));
    for (int kind : {3, 5, 6, 23, 27}) EXPECT_TRUE(ToolkitRegistry::hasCellKind(kind)) << kind;
    EXPECT_TRUE(ToolkitRegistry::hasPopup(ToolkitPopup::ItemInfo));
    // Called last on purpose: the lookups above must succeed without it, and it then shows that
    // registering twice still answers true.
    EXPECT_TRUE(registerShopScreens()) << "a second call finds every registration";
}

TEST_F(ShopWiring, TheHubShowsBothScreensWithoutItsNoPanelToast) {
    EXPECT_NE(screenstest::switchTo<CardsPanel>(PanelType_Macket), nullptr);
    step();
    EXPECT_NE(screenstest::switchTo<BagPanel>(PanelType_Package), nullptr);
    step();
    // Text 577 is the one toast refused here; other toasts may appear, and with none recorded the
    // loop passes.
    for (const std::string& toast : boxes().toasts()) EXPECT_NE(toast, LangMgr::getInstance()->getText(577));
}

TEST_F(ShopWiring, TheMadePopupsAreTheShopsClasses) {
    engine::CCNode* card = HubRegistry::makePopup(PopupKind::Card);
    // One object has to satisfy both casts, so code that knows it only as a CardPort reaches the
    // same card.
    EXPECT_NE(dynamic_cast<CardInfo*>(card), nullptr);
    EXPECT_NE(dynamic_cast<CardPort*>(card), nullptr);
    engine::CCNode* tenDraw = HubRegistry::makePopup(PopupKind::TenDraw);
    EXPECT_NE(dynamic_cast<ShilianchouActionInfo*>(tenDraw), nullptr);
}

TEST_F(ShopWiring, EachClassBindsItsScenesContract) {
    // Loader and scene name are paired by hand, so a further shop scene is covered only once it
    // has a line here.
    screenstest::expectBindsContract<ShopCellLoader>("ShopCell");
    screenstest::expectBindsContract<GiftsCellLoader>("GiftsCell");
    screenstest::expectBindsContract<SaleItemCellLoader>("SaleItemCell");
    screenstest::expectBindsContract<CardsCellLoader>("CardsCell");
    screenstest::expectBindsContract<BagCellLoader>("BagCell");
    screenstest::expectBindsContract<BuyItemInfoLoader>("BuyItemInfo");
    screenstest::expectBindsContract<ItemInfoLoader>("ItemInfo");
    screenstest::expectBindsContract<BagOpenLoader>("BagOpen");
    screenstest::expectBindsContract<ShilianchouLayerLoader>("ShilianchouLayer");
}

}  // namespace
