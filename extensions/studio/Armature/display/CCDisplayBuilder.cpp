/*
 * Turns display records into nodes and keeps the shown node in step with its bone. createDisplay
 * picks a builder by the record's type, and the builder stores the node, plus a collider detector
 * for a sprite with contours, in the decorative display it was given. updateDisplay is the
 * per-frame half: it works on the bone's current render node, steps particle systems and nested
 * armatures by dt, and then hands the node's transform to the collider detector. The class keeps
 * no state of its own.
 */
#include "extensions/studio/Armature/display/CCDisplayBuilder.h"

#include "engine/particles/CCParticleSystemQuad.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"
#include "extensions/studio/Armature/CCArmature.h"
#include "extensions/studio/Armature/CCBone.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "extensions/studio/Armature/display/CCDecorativeDisplay.h"
#include "extensions/studio/Armature/display/CCDisplayManager.h"
#include "extensions/studio/Armature/display/CCSkin.h"
#include "extensions/studio/Armature/physics/CCColliderDetector.h"
#include "extensions/studio/Armature/utils/CCTransformMath.h"

namespace engine {
namespace extension {

// Only the last dot counts: "a.b.png" gives "a.b", ".png" gives an empty string, and a name
// without a dot comes back whole.
std::string CCDisplayBuilder::stripExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

void CCDisplayBuilder::createDisplay(CCBone* bone, CCDecorativeDisplay* decoDisplay) {
    CCDisplayData* data = decoDisplay->getDisplayData();
    if (data == nullptr) return;
    switch (data->displayType) {
    case CS_DISPLAY_SPRITE:
        createSpriteDisplay(bone, decoDisplay);
        break;
    case CS_DISPLAY_ARMATURE:
        createArmatureDisplay(bone, decoDisplay);
        break;
    case CS_DISPLAY_PARTICLE:
        createParticleDisplay(bone, decoDisplay);
        break;
    // An unlisted type leaves the entry without a node, which the display manager shows as
    // nothing.
    default:
        break;
    }
}

void CCDisplayBuilder::createSpriteDisplay(CCBone* bone, CCDecorativeDisplay* decoDisplay) {
    // The type field alone does not prove the record's class, so the cast is checked; a mismatch
    // leaves the entry without a node.
    auto* data = dynamic_cast<CCSpriteDisplayData*>(decoDisplay->getDisplayData());
    if (data == nullptr) return;
    // The file's extension becomes ".png": the name is looked up as a frame of the sheets.
    const std::string name = stripExtension(data->displayName);
    // An empty name gives an untextured skin instead of a lookup of ".png"; "hero.psd" is looked
    // up as "hero.png".
    CCSkin* skin = name.empty() ? CCSkin::create() : CCSkin::createWithSpriteFrameName((name + ".png").c_str());
    decoDisplay->setDisplay(skin);
    if (skin == nullptr) return;

    // The bone has to be set before the skin data: setSkinData ends in updateArmatureTransform,
    // which does nothing while the skin has no bone.
    skin->setBone(bone);
    initSpriteDisplay(bone, decoDisplay, data->displayName.c_str(), skin);
    CCArmature* armature = bone->getArmature();
    if (armature != nullptr) {
        CCArmatureData* armatureData = armature->getArmatureData();
        // From data version 0.3 on, the placement comes from the display record; older data, or an
        // armature without data, takes it from the bone data.
        if (armatureData != nullptr && armatureData->dataVersion >= 0.3f) {
            skin->setSkinData(data->skinData);
        } else {
            skin->setSkinData(*bone->getBoneData());
        }
    }
}

void CCDisplayBuilder::initSpriteDisplay(CCBone* bone, CCDecorativeDisplay* decoDisplay, const char* displayName,
                                         CCSkin* skin) {
    const std::string name = stripExtension(displayName != nullptr ? displayName : "");
    CCTextureData* textureData = CCArmatureDataManager::sharedArmatureDataManager()->getTextureData(name.c_str());
    // Without a texture record the skin keeps the anchor point it has and the entry gets no
    // detector.
    if (textureData == nullptr) return;
    skin->setAnchorPoint(engine::CCPoint(textureData->pivotX, textureData->pivotY));
    if (textureData->contourDataList.count() > 0) {
        // The detector starts inactive; the display manager switches it on when this entry becomes
        // the current one.
        CCColliderDetector* detector = CCColliderDetector::create(bone);
        detector->addContourDataList(&textureData->contourDataList);
        decoDisplay->setColliderDetector(detector);
    }
}

void CCDisplayBuilder::createArmatureDisplay(CCBone* bone, CCDecorativeDisplay* decoDisplay) {
    CCDisplayData* data = decoDisplay->getDisplayData();
    // An armature that shows itself, directly or further down, would be built for ever.
    int depth = 0;
    // Climbs from the bone's armature through the parent bones until an armature has none. With
    // seven enclosing armatures the depth ends at 7 and the new one is built as the eighth; with
    // eight, the count reaches kMaxArmatureNesting and the display is refused.
    for (CCArmature* enclosing = bone->getArmature(); enclosing != nullptr;
         enclosing = enclosing->getParentBone() != nullptr ? enclosing->getParentBone()->getArmature() : nullptr) {
        if (enclosing->getName() == data->displayName || ++depth >= kMaxArmatureNesting) {
            CCLog("armature: display \"%s\" of bone \"%s\" nests an armature in itself or deeper than %d; not shown",
                  data->displayName.c_str(), bone->getName().c_str(), kMaxArmatureNesting);
            return;
        }
    }
    decoDisplay->setDisplay(CCArmature::create(data->displayName.c_str(), bone));
}

void CCDisplayBuilder::createParticleDisplay(CCBone* bone, CCDecorativeDisplay* decoDisplay) {
    CCDisplayData* data = decoDisplay->getDisplayData();
    engine::CCParticleSystemQuad* system = engine::CCParticleSystemQuad::create(data->displayName.c_str());
    if (system == nullptr) return;
    system->removeFromParent();
    // A parent link only, no child entry: the armature draws the system itself.
    if (bone->getArmature() != nullptr) system->setParent(bone->getArmature());
    decoDisplay->setDisplay(system);
}

void CCDisplayBuilder::updateDisplay(CCBone* bone, float dt, bool dirty) {
    engine::CCNode* node = bone->getDisplayRenderNode();
    if (node == nullptr) return;

    switch (bone->getDisplayRenderNodeType()) {
    case CS_DISPLAY_SPRITE:
        if (auto* skin = dynamic_cast<CCSkin*>(node)) {
            // A skin is recomputed only when something moved, while particle systems and nested
            // armatures below are stepped on every call, because time changes them even when the
            // bone stands still.
            if (dirty) skin->updateArmatureTransform();
        } else {
            node->setAdditionalTransform(bone->getNodeToArmatureTransform());
        }
        break;
    case CS_DISPLAY_PARTICLE:
        if (auto* system = dynamic_cast<engine::CCParticleSystem*>(node)) {
            updateParticleDisplay(bone, system, dt);
        } else {
            node->setAdditionalTransform(bone->getNodeToArmatureTransform());
        }
        break;
    case CS_DISPLAY_ARMATURE:
        if (auto* armature = dynamic_cast<CCArmature*>(node)) {
            updateArmatureDisplay(bone, armature, dt);
        } else {
            node->setAdditionalTransform(bone->getNodeToArmatureTransform());
        }
        break;
    default:
        node->setAdditionalTransform(bone->getNodeToArmatureTransform());
        break;
    }

    // The display node may have been switched by a callback of a child armature above.
    CCDecorativeDisplay* current = bone->getDisplayManager()->getCurrentDecorativeDisplay();
    node = bone->getDisplayRenderNode();
    if (dirty && node != nullptr && current != nullptr && current->getColliderDetector() != nullptr) {
        // The matrix keeps its rotation and scale, but its translation is replaced by the position
        // of the anchor point, so contour vertices are measured from the anchor. For an unrotated,
        // unscaled node moved by (10, 20) with its anchor at (5, 5), the translation becomes (15,
        // 25), and a contour vertex at (0, 0) lands there.
        engine::CCAffineTransform t = node->nodeToParentTransform();
        const engine::CCPoint anchor = engine::CCPointApplyAffineTransform(node->getAnchorPointInPoints(), t);
        t.tx = anchor.x;
        t.ty = anchor.y;
        if (bone->getArmature() != nullptr) {
            t = engine::CCAffineTransformConcat(t, bone->getArmature()->nodeToParentTransform());
        }
        current->getColliderDetector()->updateTransform(t);
    }
}

void CCDisplayBuilder::updateParticleDisplay(CCBone* bone, engine::CCParticleSystem* system, float dt) {
    CCBaseData node;
    // The bone's matrix is split into separate values, of which position and scale are set on the
    // system; this happens before the step, so the update runs with the new placement.
    CCTransformMath::matrixToBaseData(bone->getNodeToArmatureTransform(), &node);
    system->setPosition(engine::CCPoint(node.x, node.y));
    system->setScaleX(node.scaleX);
    system->setScaleY(node.scaleY);
    system->update(dt);
}

void CCDisplayBuilder::updateArmatureDisplay(CCBone* /*bone*/, CCArmature* armature, float dt) {
    if (armature == nullptr) return;
    armature->sortAllChildren();
    armature->update(dt);
}

}  // namespace extension
}  // namespace engine
