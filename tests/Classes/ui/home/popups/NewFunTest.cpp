// The new-function pop-up read from the bundle's scene file and its one-step temple guide,
// without GL: each kind's picture, title and line; the frame with its middle button only and
// its priorities; where each kind's button leads (the force flag set around the post only);
// a kind outside the table; the guide's layout on both screen heights, the forced rebuild of
// the main interface before its nodes exist, the button's fade and the finger's bob, the tap,
// and the guide sheet left loaded while another user holds it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/PanelType.h"
#include "Classes/SmartRes.h"
#include "Classes/ui/guide/GuideData.h"
#include "Classes/ui/guide/GuideSheet.h"
#include "Classes/ui/guide/NewFunPanel.h"
#include "Classes/ui/guide/NewFunStep.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCDirector.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/textures/CCTextureCache.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "engine/touch/CCTouchHandler.h"
#include "tests/Classes/ui/home/popups/PopupFixture.h"
#include "tests/support/GameBundle.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::CCNode;
using engine::CCPoint;

// The picture the scene file itself loads. Looking this key up in the texture cache tells whether
// the pop-up dropped it.
const char* const kScenePicture = "image/ui/common/disable/bg_048.jpg";

std::string picturePath(const char* file) {
    return std::string("image/ui/common/disable/") + file;
}

// What an observer of "uiChangePanel" saw at each post.
class ChangeWatch : public engine::CCObject {
public:
    // Values are copied at the moment of the post, because the force flag is cleared straight
    // after it and the step goes on building its nodes.
    struct Seen {
        int type;
        bool forced;
        int lilianPage;
        bool stepBuilt;   // a guide step on the running scene had its clipping node already
        bool stepOnScene;
    };
    std::vector<Seen> seen;
    // Watching starts with construction and ends with destruction, so the place where a case
    // declares the watch decides which posts it counts.
    ChangeWatch() {
        engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
            this, callfuncO_selector(ChangeWatch::onChange), "uiChangePanel", nullptr);
    }
    ~ChangeWatch() override { engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this); }
    // Runs inside the post. A type of -99 marks a post whose object was null or not a CCInteger,
    // so it can't pass for an expected panel.
    void onChange(engine::CCObject* object) {
        auto* type = dynamic_cast<engine::CCInteger*>(object);
        NewFunStep* step = findStep();
        GameInfo* info = GameInfo::getInstance();
        seen.push_back({type != nullptr ? type->getValue() : -99, info->isForcePanelSwitch(), info->getLilianPage(),
                        step != nullptr && step->getClip() != nullptr, step != nullptr});
    }
    // Looks only at the direct children of the running scene, which is where a step is laid, and
    // returns the first one. Null covers no scene, a scene without children, and no step among
    // them.
    static NewFunStep* findStep() {
        engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
        engine::CCArray* children = scene != nullptr ? scene->getChildren() : nullptr;
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            if (auto* step = dynamic_cast<NewFunStep*>(children->objectAtIndex(i))) return step;
        }
        return nullptr;
    }
};

// The screen sizes, the guide flags and the guide sheet's user count are process-wide, so the
// fixture saves or resets each around a case. A case first calls open(), then reads a pop-up with
// readPanel() or lays the guide directly with layStep().
class NewFunTest : public hometest::PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        text(95, "点击按钮");
        // A copy by value, since open() overwrites the singleton's contents and TearDown has to
        // write the old ones back.
        savedRes = *SmartRes::getInstance();
    }
    void TearDown() override {
        // Drops whatever a case that stopped early left behind: sheet users still counted, and the
        // two flags below.
        guide::GuideSheet::resetForTests();
        GameInfo::getInstance()->setNewFunGuide(false);
        GameInfo::getInstance()->setForcePanelSwitch(false);
        *SmartRes::getInstance() = savedRes;
        PopupFixture::TearDown();
    }
    // The scene on a 640-wide screen `height` points tall, with the pop-up's and the guide's
    // files from the build's bundle.
    void open(float height = 960) {
        *SmartRes::getInstance() = SmartRes::designSizeFor(engine::CCSize(640, height));
        const std::string source = enginetest::gameBundleDir();
        for (const char* relative :
             {"ccb/NewFunPanel.ccbi", "image/ui/guide/NewPlayerGuide.plist", "image/ui/guide/NewPlayerGuide.png",
              "image/ui/guide/bg_xinshou_003.png", "image/ui/common/disable/bg_003.png",
              "image/ui/common/disable/bg_075.png"}) {
            put(relative, enginetest::readFile(source + "/" + relative));
        }
        // The kinds' pictures come from the panel's own table, so a new kind's picture is copied
        // along without a change here.
        for (int kind = 0; kind < NewFunPanel::kKindCount; ++kind) {
            const std::string picture = NewFunPanel::kindRow(kind)->picture;
            put(picture, enginetest::readFile(source + "/" + picture));
        }
        // The files are in place before the scene starts, and reading the pop-up comes later
        // still.
        start();
        // Page 1 is the known starting point that the cases compare with to see whether a button
        // changed the page.
        GameInfo::getInstance()->setLilianPage(1);
    }
    // Every call reads the scene file again and gives a fresh panel. A failed read is recorded
    // here and returned as null, so callers assert before using it.
    NewFunPanel* readPanel() {
        auto* panel = dynamic_cast<NewFunPanel*>(read("NewFunPanel", NewFunPanelLoader::loader(), true));
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    // The guide step as the pop-up's button lays it.
    NewFunStep* layStep() {
        NewFunStep* step = NewFunStep::create();
        // The step joins the scene before setStep(0), because that call posts the rebuild and the
        // observers expect to find the step on the scene by then.
        running->scene()->addChild(step, NewFunStep::kZOrder);
        step->setPosition(SmartRes::getInstance()->getCenter());
        step->setStep(0);
        return step;
    }
    // A node's position is given in its parent's space, so the parent does the conversion; the
    // node must have one.
    static CCPoint world(CCNode* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }
    // A lookup only: null means that nothing is cached under the path, which is how the cases
    // recognise a dropped texture.
    static engine::CCTexture2D* texture(const std::string& path) {
        return engine::CCTextureCache::sharedTextureCache()->textureForKey(path.c_str());
    }
    // A frame missing from the cache gives false, so an unloaded sheet fails the expectation
    // instead of passing a null frame on.
    static bool shows(engine::CCSprite* sprite, const char* frame) {
        engine::CCSpriteFrame* cached = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame);
        return cached != nullptr && sprite->isFrameDisplayed(cached);
    }

    SmartRes savedRes;
};

TEST_F(NewFunTest, EachKindShowsItsPictureTitleAndLine) {
    open();
    struct Row {
        int kind;
        const char* line;
        const char* title;
        const char* picture;
    };
    const std::vector<Row> rows = {
        {0, "帮助信徒，获得珍惜装备", "ft_xinshou_007.png", "bg_048.jpg"},
        {1, "击败所有对手，成为仙界霸主", "ft_xinshou_004.png", "bg_041.jpg"},
        {2, "在八卦炉中，可炼制装备，法宝，珍贵道具", "ft_xinshou_005.png", "bg_039.jpg"},
        {3, "征服魔境，消灭妖魔鬼怪", "ft_xinshou_002.png", "bg_037.jpg"},
        {4, "讨伐凶兽，获得大量功德", "ft_xinshou_003.png", "bg_040.jpg"},
        {5, "参加万仙大会，成为最强Kelvoran", "ft_xinshou_006.png", "bg_038.jpg"},
    };
    // Reading a new panel for each kind puts the scene file's picture back into the cache, so the
    // drop can be checked again every time.
    for (const Row& row : rows) {
        NewFunPanel* panel = readPanel();
        ASSERT_NE(panel, nullptr);
        // The file starts on the temple's picture; any other kind drops that texture.
        engine::CCTexture2D* fromFile = panel->getIcon()->getTexture();
        ASSERT_NE(fromFile, nullptr);
        ASSERT_EQ(texture(kScenePicture), fromFile) << row.kind;
        // The null second argument stands for no extra object; the kind alone decides what is
        // shown.
        panel->setFunType(row.kind, nullptr);
        EXPECT_EQ(panel->getFunType(), row.kind);
        EXPECT_EQ(std::string(panel->getDescription()->getString()), row.line) << row.kind;
        EXPECT_TRUE(shows(panel->getTitle(), row.title)) << row.kind;
        engine::CCTexture2D* shown = panel->getIcon()->getTexture();
        ASSERT_NE(shown, nullptr) << row.kind;
        // The sprite must use the very texture cached under the kind's path, not merely some
        // texture.
        EXPECT_EQ(texture(picturePath(row.picture)), shown) << row.kind;
        // Kind 0 uses the same path as the scene file, so finding the key cached proves nothing
        // there. A different texture object is what shows that the picture was dropped and read
        // again.
        if (row.kind != 0) {
            EXPECT_EQ(texture(kScenePicture), nullptr) << "the file's picture is dropped, kind " << row.kind;
        } else {
            EXPECT_NE(shown, fromFile) << "the temple's picture is read again after the drop";
        }
    }
}

TEST_F(NewFunTest, TheFrameHasOnlyTheMiddleButtonAndThePrioritiesStepDown) {
    open();
    NewFunPanel* panel = readPanel();
    ASSERT_NE(panel, nullptr);
    panel->setFunType(1, nullptr);
    show(panel);
    CommonInfo* frame = panel->getInfo();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getPopupSize().width, 584);
    EXPECT_EQ(frame->getPopupSize().height, 758);
    // With mode 1 only button 1, the middle one, is visible; button 3 is the close button and
    // stays hidden, so the player can leave only through the middle.
    EXPECT_EQ(frame->getBtnMode(), 1);
    EXPECT_TRUE(shows(frame->getTitleSprite(), "ft_xinshou_001.png"));
    EXPECT_TRUE(frame->getTitleSprite()->isVisible());
    EXPECT_FALSE(frame->getSubTitleLabel()->isVisible());
    EXPECT_TRUE(shows(frame->getBtnFont(1), "ft_normal_077.png"));
    EXPECT_FALSE(frame->getButton(3)->isVisible()) << "no close button";
    EXPECT_TRUE(frame->getButton(1)->isVisible());
    // Pop-up, frame and menu go down by one each: -1948, -1949, -1950. Lower values are asked
    // first, so the menu sees a touch before the two layers behind it.
    EXPECT_EQ(panel->getTouchPriority(), -1948);
    EXPECT_EQ(panel->getLayerPriority(), -1948);
    EXPECT_EQ(frame->getTouchPriority(), -1949);
    EXPECT_EQ(frame->getMenu()->getTouchPriority(), -1950);
    EXPECT_TRUE(panel->ccTouchBegan(nullptr, nullptr)) << "every touch is swallowed";
    // The scene file's buttons are not bound by name.
    EXPECT_EQ(panel->onResolveCCBCCMenuItemSelector(panel, "onGo"), nullptr);
    EXPECT_EQ(panel->onResolveCCBCCControlSelector(panel, "onGo"), nullptr);
}

TEST_F(NewFunTest, KindsOneToFiveSwitchScreensWithTheForceFlagAroundThePostOnly) {
    open();
    struct Row {
        int kind;
        int type;
        int lilianPage;  // as seen at the post; 1 is the page the case starts on
    };
    // Kind 1 leaves the page alone, and the others set theirs before posting. Kinds 2 to 5 share
    // one panel type, so the page is all that tells their destinations apart.
    const std::vector<Row> rows = {{1, PanelType_PK, 1},
                                   {2, PanelType_Lilian, 2},
                                   {3, PanelType_Lilian, 1},
                                   {4, PanelType_Lilian, 5},
                                   {5, PanelType_Lilian, 19}};
    for (const Row& row : rows) {
        // Kind 3 leads to page 1, the usual starting value. Starting it on 7 shows that the button
        // really sets the page.
        GameInfo::getInstance()->setLilianPage(row.kind == 3 ? 7 : 1);
        NewFunPanel* panel = readPanel();
        ASSERT_NE(panel, nullptr);
        panel->setFunType(row.kind, nullptr);
        show(panel);
        // Declared after the panel is shown and gone at the end of the round, so it counts just
        // this button's post.
        ChangeWatch watch;
        // The frame's middle button, as the menu activates it (held to look at it after).
        panel->retain();
        // Goes through the real menu item, so the link from the frame's button to the panel's
        // handler is tested too. The panel leaves its parent during the call, and the reference
        // taken above keeps it readable.
        panel->getInfo()->getButton(1)->activate();
        ASSERT_EQ(watch.seen.size(), 1u) << row.kind;
        EXPECT_EQ(watch.seen[0].type, row.type) << row.kind;
        EXPECT_TRUE(watch.seen[0].forced) << row.kind;
        EXPECT_EQ(watch.seen[0].lilianPage, row.lilianPage) << row.kind;
        // Only kind 0 lays a guide; these kinds go straight to their screen.
        EXPECT_FALSE(watch.seen[0].stepOnScene) << row.kind;
        EXPECT_FALSE(GameInfo::getInstance()->isForcePanelSwitch()) << "cleared right after the post, kind " << row.kind;
        EXPECT_EQ(panel->getParent(), nullptr) << row.kind;
        panel->release();
        EXPECT_EQ(ChangeWatch::findStep(), nullptr) << row.kind;
    }
    EXPECT_EQ(GameInfo::getInstance()->getLilianPage(), 19) << "kind 5 leaves entry 19 for the screen it builds";
}

TEST_F(NewFunTest, KindZeroLaysTheGuideStepWhichPostsTheRebuild) {
    open();
    NewFunPanel* panel = readPanel();
    ASSERT_NE(panel, nullptr);
    panel->setFunType(0, nullptr);
    show(panel);
    ChangeWatch watch;
    // The button removes the panel, and without this reference the parent check below could read
    // freed memory.
    panel->retain();
    panel->getInfo()->getButton(1)->activate();
    EXPECT_EQ(panel->getParent(), nullptr);
    panel->release();
    // The flag stays set while the guide is up; the tap on the guide's button is what clears it.
    EXPECT_TRUE(GameInfo::getInstance()->isNewFunGuide());
    NewFunStep* step = ChangeWatch::findStep();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->getZOrder(), NewFunStep::kZOrder);
    // The centre of the 640 x 960 screen: 320 and 480. The guide's offsets are measured from
    // there.
    EXPECT_EQ(step->getPosition().x, 320);
    EXPECT_EQ(step->getPosition().y, 480);
    EXPECT_EQ(step->getStep(), 0);
    // The one post is the step's own: it was already on the scene, its view not built yet.
    ASSERT_EQ(watch.seen.size(), 1u);
    EXPECT_EQ(watch.seen[0].type, PanelType_Interface);
    EXPECT_TRUE(watch.seen[0].stepOnScene);
    EXPECT_FALSE(watch.seen[0].stepBuilt);
    // Laying the guide sends no command; the task request waits for the tap.
    EXPECT_TRUE(commands->commands().empty());
}

TEST_F(NewFunTest, AKindOutsideTheTableKeepsTheFileAndItsButtonOnlyCloses) {
    open();
    // -1 and 6 lie just outside the valid kinds 0 to 5 on either side, and 99 lies far beyond.
    for (int kind : {-1, 6, 99}) {
        NewFunPanel* panel = readPanel();
        ASSERT_NE(panel, nullptr);
        engine::CCTexture2D* fromFile = panel->getIcon()->getTexture();
        panel->setFunType(kind, nullptr);
        // An unknown kind has to be rejected before the old picture is dropped, or the sprite
        // would be left without a cached picture to show.
        EXPECT_EQ(texture(kScenePicture), fromFile) << "no texture removed, kind " << kind;
        EXPECT_EQ(panel->getIcon()->getTexture(), fromFile) << kind;
        EXPECT_TRUE(shows(panel->getTitle(), "ft_xinshou_007.png")) << kind;
        EXPECT_EQ(std::string(panel->getDescription()->getString()), "帮助信徒，获得珍惜装备") << kind;
        show(panel);
        ChangeWatch watch;
        panel->retain();
        panel->getInfo()->getButton(1)->activate();
        EXPECT_TRUE(watch.seen.empty()) << kind;
        EXPECT_EQ(panel->getParent(), nullptr) << kind;
        panel->release();
        EXPECT_EQ(ChangeWatch::findStep(), nullptr) << kind;
        EXPECT_FALSE(GameInfo::getInstance()->isNewFunGuide()) << kind;
        // Neither the page nor the guide flag moves, so closing leaves no trace for the next
        // screen.
        EXPECT_EQ(GameInfo::getInstance()->getLilianPage(), 1) << kind;
    }
    EXPECT_TRUE(commands->commands().empty());
}

TEST_F(NewFunTest, TheGuideLiesOverTheTempleEntryOnBothScreenHeights) {
    struct Row {
        float height;
        float buttonY;  // from the centre
        float fingerY;
    };
    // Offsets run from the screen's centre, and the button stays 571 above the bottom: 571 - 480 =
    // 91 on the 960 screen, 571 - 568 = 3 on the 1136 one. The finger is 150 higher, which gives
    // 241 and 153.
    for (const Row& row : std::vector<Row>{{960, 91, 241}, {1136, 3, 153}}) {
        GuideData data;
        // A static calculation that takes the height as an argument, so it runs here before any
        // scene is opened.
        NewFunStep::fillGuideData(&data, 0, row.height);
        EXPECT_EQ(data.buttonPos.x, 0);
        EXPECT_EQ(data.buttonPos.y, row.buttonY) << row.height;
        EXPECT_EQ(data.fingerPos.y, row.fingerY) << row.height;
        EXPECT_EQ(data.holePos.y, row.buttonY) << row.height;
        EXPECT_EQ(data.textPos.x, -300);
        EXPECT_EQ(data.textPos.y, -500);
        EXPECT_EQ(data.scale, 1.f);
        EXPECT_EQ(data.holeScale, 1.f);
        EXPECT_EQ(data.fingerRotation, 0.f);
        EXPECT_EQ(data.text, "我们赶紧去帮助信徒，实现他们的愿望吧");
    }
    open(960);
    // Only the design size changes between rounds; the scene is started once. The step takes its
    // centre and height from SmartRes, so both must follow the new size.
    for (float height : {960.f, 1136.f}) {
        *SmartRes::getInstance() = SmartRes::designSizeFor(engine::CCSize(640, height));
        NewFunStep* step = layStep();
        ASSERT_TRUE(step->isViewBuilt());
        // The button and its hole 571 points above the bottom edge, the finger beside them,
        // 150 points above (721), not at the top edge.
        EXPECT_FLOAT_EQ(world(step->getButton()).x, 320) << height;
        EXPECT_FLOAT_EQ(world(step->getButton()).y, 571) << height;
        ASSERT_EQ(step->getHoles()->getChildrenCount(), 1u) << height;
        // A hole is tagged with its step's number, so step 0 has tag 0.
        CCNode* hole = step->getHoles()->getChildByTag(0);
        ASSERT_NE(hole, nullptr) << height;
        // The holes are the inner clipping node's stencil: drawn in that node's space.
        const CCPoint holeWorld = step->getDim()->getParent()->convertToWorldSpace(hole->getPosition());
        EXPECT_FLOAT_EQ(holeWorld.x, 320) << height;
        EXPECT_FLOAT_EQ(holeWorld.y, 571) << height;
        EXPECT_FLOAT_EQ(world(step->getFinger()).x, 320) << height;
        EXPECT_FLOAT_EQ(world(step->getFinger()).y, 721) << height;
        // The dim covers the whole screen at opacity 102.
        engine::CCLayerColor* dim = step->getDim();
        EXPECT_EQ(dim->getTag(), NewFunStep::kDimTag);
        EXPECT_EQ(dim->getOpacity(), 102);
        EXPECT_FLOAT_EQ(dim->getContentSize().height, height);
        // The dim's parent has its origin on the bottom edge. Together with the height above, this
        // shows the dim reaching from bottom to top even though the step itself sits at the
        // centre.
        EXPECT_FLOAT_EQ(step->getDim()->getParent()->convertToWorldSpace(CCPoint(0, 0)).y, 0) << height;
        // The text box shows the step's line, at its place from the centre.
        EXPECT_TRUE(step->getTextBox()->isVisible());
        EXPECT_EQ(std::string(step->getLabel()->getString()), "我们赶紧去帮助信徒，实现他们的愿望吧");
        EXPECT_FLOAT_EQ(step->getTextBox()->getPositionX(), -300);
        EXPECT_FLOAT_EQ(step->getTextBox()->getPositionY(), -500);
        EXPECT_TRUE(shows(step->getIcon(), NewFunStep::kPortraitFrame));
        // The box lies above the dim and the finger, its line in the warm gold of the guide.
        EXPECT_EQ(step->getTextBox()->getZOrder(), 10);
        EXPECT_EQ(step->getLabel()->getZOrder(), 2);
        const engine::ccColor3B gold = step->getLabel()->getColor();
        EXPECT_EQ((std::vector<int>{gold.r, gold.g, gold.b}), (std::vector<int>{223, 193, 131}));
        // Taken off so that the next height starts without this step on the scene.
        step->removeFromParentAndCleanup(true);
    }
}

TEST_F(NewFunTest, TheMainInterfaceIsRebuiltForcedBeforeTheGuideIsBuilt) {
    open();
    // The watch must exist before the step is laid, since the rebuild is posted during setStep(0).
    ChangeWatch watch;
    NewFunStep* step = layStep();
    ASSERT_EQ(watch.seen.size(), 1u);
    EXPECT_EQ(watch.seen[0].type, PanelType_Interface);
    EXPECT_TRUE(watch.seen[0].forced);
    EXPECT_TRUE(watch.seen[0].stepOnScene);
    EXPECT_FALSE(watch.seen[0].stepBuilt) << "the rebuild comes before the overlay's nodes";
    // The flag is true only while the post runs; left set, it would force later panel switches as
    // well.
    EXPECT_FALSE(GameInfo::getInstance()->isForcePanelSwitch());
    // A later step drops the previous step's hole and adds its own; showing a step again adds
    // a second hole of its tag.  Neither rebuilds the main interface.
    step->setStep(1);
    EXPECT_EQ(step->getHoles()->getChildByTag(0), nullptr) << "the previous step's hole is removed";
    EXPECT_NE(step->getHoles()->getChildByTag(1), nullptr);
    EXPECT_EQ(step->getHoles()->getChildrenCount(), 1u);
    // Showing step 1 again doesn't clear its own hole, only that of the step before, so the count
    // goes from 1 to 2.
    step->setStep(1);
    EXPECT_EQ(step->getHoles()->getChildrenCount(), 2u);
    // Still the single post from step 0, although setStep has run twice more.
    EXPECT_EQ(watch.seen.size(), 1u);
}

TEST_F(NewFunTest, TheButtonFadesOverTwoSecondsAndTheFingerBobsTwentyPoints) {
    open();
    NewFunStep* step = layStep();
    // Taken before any frame runs, so each rise below is measured from the finger's resting place.
    const CCPoint finger = step->getFinger()->getPosition();
    struct Sample {
        double at;
        int opacity;
        float rise;
    };
    double now = 0;
    // One cycle lasts two seconds: opacity goes from 0 to 255 in the first and back in the second,
    // while the finger goes up 20 points and down again. Halfway up, at 0.5 s, that makes about
    // 128 and 10.
    for (const Sample& s : std::vector<Sample>{{0.5, 128, 10}, {1.0, 255, 20}, {1.5, 128, 10}, {2.0, 0, 0}}) {
        // Runs only the frames since the previous sample: 0.5 s x 30 = 15. The added 0.5 rounds to
        // the nearest whole frame, so a product that falls just short of 15 isn't cut to 14.
        frames(static_cast<int>((s.at - now) * 30 + 0.5), 1.0 / 30);
        now = s.at;
        // One frame changes the opacity by 255 / 30 = 8.5, so a tolerance of 12 allows one frame's
        // difference but not two. For the finger a frame is about 0.67 points, and 1.5 allows two.
        EXPECT_NEAR(step->getButton()->getOpacity(), s.opacity, 12) << s.at;
        EXPECT_NEAR(step->getFinger()->getPositionY() - finger.y, s.rise, 1.5) << s.at;
        EXPECT_FLOAT_EQ(step->getFinger()->getPositionX(), finger.x) << s.at;
    }
}

TEST_F(NewFunTest, TheTapClearsTheFlagSendsOneTaskRequestAndTheSheetStaysForAnotherUser) {
    open();
    for (bool otherUser : {false, true}) {
        // The extra acquire plays a second user of the sheet, so the count reaches 2 once the step
        // holds it as well.
        if (otherUser) guide::GuideSheet::acquire();
        commands->clear();
        // Set by hand, because layStep() skips the pop-up's button that normally sets it;
        // otherwise the check after the tap would hold without the tap doing anything.
        GameInfo::getInstance()->setNewFunGuide(true);
        NewFunStep* step = layStep();
        frames(1);
        // Swallowing behind the button's menu.
        engine::CCTouchDispatcher* touches = engine::CCDirector::sharedDirector()->getTouchDispatcher();
        engine::CCTouchHandler* handler = touches->findHandler(step);
        ASSERT_NE(handler, nullptr);
        // The layer takes touches one place after its menu, -46001 against -46002, so the button
        // is tried first and everything else is swallowed.
        EXPECT_EQ(handler->getPriority(), -46001);
        EXPECT_EQ(step->getMenu()->getTouchPriority(), -46002);
        EXPECT_TRUE(step->ccTouchBegan(nullptr, nullptr));

        // Keeps the step alive past its removal, which separates two moments: leaving the scene,
        // and the destruction that gives up the sheet.
        step->retain();
        step->getButton()->activate();
        EXPECT_FALSE(GameInfo::getInstance()->isNewFunGuide()) << otherUser;
        // The list was cleared at the start of the round, so this means exactly one request for
        // the tap.
        EXPECT_EQ(commands->commands(), std::vector<std::string>{"GetCurrentTempleTask"}) << otherUser;
        EXPECT_EQ(step->getParent(), nullptr) << otherUser;
        EXPECT_EQ(guide::GuideSheet::users(), otherUser ? 2 : 1) << "held until the layer goes";
        // This drops the last reference. The step's hold on the sheet ends here, so the cache is
        // looked at only after this line.
        step->release();
        EXPECT_EQ(ChangeWatch::findStep(), nullptr) << otherUser;
        engine::CCSpriteFrameCache* cache = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
        if (otherUser) {
            // With one user left the frames must stay cached, or that user's sprites would lose
            // their source.
            EXPECT_NE(cache->spriteFrameByName("bg_xinshou_001.png"), nullptr) << "the other user still draws from it";
            EXPECT_EQ(guide::GuideSheet::users(), 1);
            // Pairs with the acquire at the top of the round and brings the user count back down.
            guide::GuideSheet::release();
        } else {
            EXPECT_EQ(cache->spriteFrameByName("bg_xinshou_001.png"), nullptr) << "gone with its last user";
            EXPECT_EQ(guide::GuideSheet::users(), 0);
        }
    }
}

}  // namespace
