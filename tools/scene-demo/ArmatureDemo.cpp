// The demo "armature": the generated rig ("rig.ExportJson" of the demo assets) playing "swing"
// then "loop" as a looping list, its hat showing the particle display, its badge bone showing
// the nested armature "sub" spinning, and the arm's collider outlines drawn over it.
//
// With --file F.ExportJson it previews any export instead: the armature named by --armature
// (else the one named like the file, else the first the file holds) plays --movement, a name
// or an index (default index 0), looping; --speed scales the playback of either (the rig plays
// at an eighth of its authored speed times S).
#include <cctype>
#include <cstdlib>
#include <string>

#include "engine/base/CCScene.h"
#include "engine/draw_nodes/CCDrawingPrimitives.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/support/CCLog.h"
#include "extensions/studio/Armature/CCArmature.h"
#include "extensions/studio/Armature/CCBone.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "tools/scene-demo/Demos.h"

using namespace engine;
using namespace engine::extension;

namespace scenedemo {
namespace {

constexpr float kRigSpeed = 0.125f;

// Draws the collider contours of an armature that is its sibling under the same parent (the
// contours are kept in the armature's parent space).
class ColliderOutlines : public CCNode {
public:
    explicit ColliderOutlines(CCArmature* armature) : m_armature(armature) {}
    void draw() override {
        ccDrawColor4B(255, 255, 255, 255);
        m_armature->drawColliderContours();
    }

private:
    CCArmature* m_armature;  // a sibling: the parent keeps it alive while this draws
};

// The armature of `file` to preview: `wanted` when given, else the one named like the file,
// else the first it holds; "" when there is none.
std::string armatureToPreview(const std::string& file, const std::string& wanted) {
    CCArmatureDataManager* manager = CCArmatureDataManager::sharedArmatureDataManager();
    if (!wanted.empty()) return wanted;
    std::string stem = file.substr(file.rfind('/') + 1);
    stem = stem.substr(0, stem.find('.'));
    if (manager->getArmatureData(stem.c_str()) != nullptr) return stem;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(manager->getArmatureDatas(), element) { return element->getStrKey(); }
    return std::string();
}

// Plays `movement` (a name, or an index when all digits) looping; false with a log line when
// the armature has no such movement.
bool playMovement(CCArmature* armature, const std::string& movement) {
    CCArmatureAnimation* animation = armature->getAnimation();
    CCAnimationData* data = animation->getAnimationData();
    const int count = data != nullptr ? data->getMovementCount() : 0;
    bool digits = !movement.empty() && movement.size() <= 9;
    for (char c : movement) digits = digits && std::isdigit(static_cast<unsigned char>(c)) != 0;
    if (digits) {
        const int index = std::atoi(movement.c_str());
        if (index >= count) {
            CCLog("scene-demo: --movement %d: the armature has %d movements", index, count);
            return false;
        }
        animation->playWithIndex(index, -1, -1, 1);
        return true;
    }
    if (data == nullptr || data->getMovement(movement.c_str()) == nullptr) {
        CCLog("scene-demo: --movement \"%s\": the armature has no such movement", movement.c_str());
        return false;
    }
    animation->play(movement.c_str(), -1, -1, 1);
    return true;
}

}  // namespace

CCScene* makeArmatureDemo(const DemoContext& context) {
    CCArmatureDataManager* manager = CCArmatureDataManager::sharedArmatureDataManager();
    const bool preview = !context.file.empty();
    const std::string file = preview ? context.file : std::string("rig.ExportJson");
    if (preview && !demoFileReadable(file, "armature")) return nullptr;
    manager->addArmatureFileInfo(file.c_str());
    const std::string name = preview ? armatureToPreview(file, context.armature) : std::string("rig");
    CCArmature* armature = name.empty() ? nullptr : CCArmature::create(name.c_str());
    if (armature == nullptr) {
        CCLog("scene-demo: no armature \"%s\" in \"%s\"", name.c_str(), file.c_str());
        return nullptr;
    }

    CCScene* scene = CCScene::create();
    scene->addChild(CCLayerColor::createWithSize(ccc4(24, 28, 40, 255), context.design.width, context.design.height));
    // The armature and its outlines share a parent scaled up around the middle of the screen.
    CCNode* stage = CCNode::create();
    stage->setPosition(CCPoint(context.design.width / 2, context.design.height / 3));
    stage->setScale(preview ? 1.0f : 4.0f);
    scene->addChild(stage);
    stage->addChild(armature);
    ColliderOutlines* outlines = new ColliderOutlines(armature);
    outlines->init();
    outlines->autorelease();
    stage->addChild(outlines, 1);

    CCArmatureAnimation* animation = armature->getAnimation();
    // The rig's movements are a few frames long: it plays at an eighth of its speed so each pose
    // can be seen (40 frames in, the arm is mid-swing).
    animation->setSpeedScale(preview ? context.speed : context.speed * kRigSpeed);
    if (preview) {
        const std::string movement = context.movement.empty() ? std::string("0") : context.movement;
        if ((animation->getAnimationData() == nullptr || animation->getAnimationData()->getMovementCount() == 0) &&
            context.movement.empty()) {
            CCLog("scene-demo: the armature \"%s\" has no movements", name.c_str());
        } else if (!playMovement(armature, movement)) {
            return nullptr;
        }
        return scene;
    }
    if (!context.movement.empty()) {
        if (!playMovement(armature, context.movement)) return nullptr;
    } else {
        animation->playWithNames({"swing", "loop"}, -1, true);
    }
    // The badge's nested armature spins on its own.
    CCBone* badge = armature->getBone("badge");
    if (badge != nullptr && badge->getChildArmature() != nullptr) {
        badge->getChildArmature()->getAnimation()->play("spin");
    } else {
        CCLog("scene-demo: the rig has no nested armature on \"badge\"");
    }
    return scene;
}

}  // namespace scenedemo
