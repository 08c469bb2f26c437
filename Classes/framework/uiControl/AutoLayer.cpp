/*
 * Spreads a layer's bound nodes over a screen that is D higher than its layout, D being the offset
 * from SmartRes. The loader binds the nodes through onAssignCCBMemberVariable; each onEnter then
 * records their original values, if not yet done, and places them. Positions and heights that
 * depend on D start from those recorded values and not from the current ones, so entering again
 * does not add D twice.
 */
#include "Classes/framework/uiControl/AutoLayer.h"

#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/framework/uiControl/ToolkitHooks.h"
#include "extensions/controls/CCScale9Sprite.h"

namespace {

// The nine-slice pieces that grow by D, in the order they are laid out.
constexpr int kGrowingTags[] = {0, 100, 101, 102, 103, 104};

// The pieces that rise, and by which share of D.
struct Rise {
    int tag;
    float share;
};
// With D = 100 the pieces rise by 100, 75 and 25.
constexpr Rise kRisingTags[] = {{1, 1.0f}, {2, 0.75f}, {3, 0.25f}};

float extraHeight() { return SmartRes::getInstance()->positionOffsetY(); }

}  // namespace

AutoLayer* AutoLayer::create() {
    auto* layer = new AutoLayer();
    // A failed init is deleted directly, as the object is not yet in the autorelease pool. On
    // success the caller must retain the layer or add it to a parent to keep it.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

AutoLayer::~AutoLayer() { toolkit::releaseMembers({m_topNode, m_middleNode, m_bottomNode, m_backNode}); }

bool AutoLayer::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) {
    if (target != this) return false;
    // Remembered to notice a replaced node. The top and bottom nodes have no recorded values, so a
    // change there needs no reset.
    engine::CCNode* const middle = m_middleNode;
    engine::CCNode* const back = m_backNode;
    const bool bound = toolkit::bindMember(name, "topNode", "m_topNode", node, m_topNode) ||
                       toolkit::bindMember(name, "middleNode", "m_middleNode", node, m_middleNode) ||
                       toolkit::bindMember(name, "bottomNode", "m_bottomNode", node, m_bottomNode) ||
                       toolkit::bindMember(name, "backNode", "m_backNode", node, m_backNode);
    // Another middle or back node: its layout starts again from its own values.
    if (middle != m_middleNode || back != m_backNode) m_base = Base();
    return bound;
}

bool AutoLayer::init() { return engine::CCLayer::init(); }

void AutoLayer::recordBase() {
    if (m_base.recorded) return;
    // Set even when a node is missing: binding one later changes its pointer, which clears m_base
    // and lets the next onEnter record it.
    m_base.recorded = true;
    if (m_middleNode != nullptr) m_base.middle = m_middleNode->getPosition();
    if (m_backNode == nullptr) return;
    for (int tag : kGrowingTags) {
        auto* piece = dynamic_cast<engine::extension::CCScale9Sprite*>(m_backNode->getChildByTag(tag));
        // Only pieces found here get an entry, and layoutBackNode skips the tags without one.
        if (piece != nullptr) m_base.sizes[tag] = piece->getContentSize();
    }
    for (const Rise& rise : kRisingTags) {
        engine::CCNode* piece = m_backNode->getChildByTag(rise.tag);
        if (piece != nullptr) m_base.positions[rise.tag] = piece->getPosition();
    }
}

void AutoLayer::onEnter() {
    engine::CCLayer::onEnter();
    recordBase();
    const float d = extraHeight();
    // The layer moves first, because the convertToNodeSpace calls below depend on its own
    // position.
    if (getParent() != nullptr) setPosition(getParent()->convertToNodeSpace(engine::CCPoint(320, 480)));
    if (m_topNode != nullptr) m_topNode->setPosition(convertToNodeSpace(getDesignAreaSize()));
    if (m_middleNode != nullptr) {
        // Rises by half of D: from a recorded y of 400 with D = 100 it goes to 450, on each entry
        // alike.
        m_middleNode->setPosition(engine::CCPoint(m_middleNode->getPositionX(), m_base.middle.y + d / 2));
    }
    if (m_bottomNode != nullptr) {
        m_bottomNode->setPosition(convertToNodeSpace(engine::CCPoint(320, toolkit::bottomBarHeight())));
    }
    if (m_backNode != nullptr) layoutBackNode();
}

void AutoLayer::layoutBackNode() {
    const float d = extraHeight();
    for (int tag : kGrowingTags) {
        auto found = m_base.sizes.find(tag);
        if (found == m_base.sizes.end()) continue;
        auto* piece = dynamic_cast<engine::extension::CCScale9Sprite*>(m_backNode->getChildByTag(tag));
        if (piece == nullptr) continue;
        // The width stays and the height is the recorded one plus D, so 300 becomes 400 for D =
        // 100.
        piece->setPreferredSize(engine::CCSize(found->second.width, found->second.height + d));
    }
    for (const Rise& rise : kRisingTags) {
        auto found = m_base.positions.find(rise.tag);
        if (found == m_base.positions.end()) continue;
        engine::CCNode* piece = m_backNode->getChildByTag(rise.tag);
        if (piece == nullptr) continue;
        // Keeps the current x. For tag 2, a recorded y of 200 with D = 100 gives 275.
        piece->setPosition(engine::CCPoint(piece->getPositionX(), found->second.y + d * rise.share));
    }
}

void AutoLayer::onExit() { engine::CCLayer::onExit(); }

// Returns a point in world coordinates, not a size: x 320 at the lower edge of the top bar. A
// screen height of 1136 and a bar of 100 give y 1036.
engine::CCPoint AutoLayer::getDesignAreaSize() {
    return engine::CCPoint(320, SmartRes::getInstance()->getScreenSize().height - toolkit::topBarHeight());
}
