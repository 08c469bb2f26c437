/*
 * Implements a scene-graph node: placement values, an array of children, and the scheduler and
 * action manager that drive it. Setters of position, scale, rotation and skew store the value and
 * mark the cached transforms stale without recomputing them. Adding or reordering a child marks
 * the array unsorted, and visit sorts it before drawing, so several changes between two frames
 * share one sort. onEnter and onExit walk down the tree, switch the running flag, and resume or
 * pause timers and actions, which are registered paused while that flag is off. Removing a child
 * runs its exit callbacks, then the optional cleanup, then unlinks it.
 */
#include "engine/base/CCNode.h"

#include <cmath>

#include "engine/actions/CCAction.h"
#include "engine/actions/CCActionManager.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCCamera.h"
#include "engine/base/CCComponentContainer.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScheduler.h"
#include "engine/base/CCScriptSupport.h"
#include "engine/effects/CCGrid.h"
#include "engine/math/kmGLMatrix.h"
#include "engine/shaders/CCGLProgram.h"
#include "engine/support/CCAssert.h"
#include "engine/touch/CCTouch.h"

namespace engine {

namespace {

// Hands out arrival values: starts at 1 and wraps silently.  Main thread only.
uint32_t s_globalOrderOfArrival = 1;


// May be null when no script engine is set, so callers test the result before they use it.
CCScriptEngineProtocol* scriptEngine() { return CCScriptEngineManager::sharedManager()->getScriptEngine(); }

// The child at `index`, or null past the end or at an empty slot.  Loops over children call
// this before every step, so they never read at or past a count that a callback reduced.
inline CCNode* childAt(CCArray* children, unsigned int index) {
    if (children == nullptr || index >= children->data->num) return nullptr;
    // The cast is unchecked: the array must hold nodes and nothing else.
    return static_cast<CCNode*>(children->data->arr[index]);
}

}  // namespace

// Returns the value before the increment: 1, then 2, and so on. Fresh values thus start above the
// 0 that visit gives to a node it has drawn.
uint32_t CCNode::nextOrderOfArrival() { return s_globalOrderOfArrival++; }

CCNode::CCNode()
    : m_fRotationX(0.0f),
      m_fRotationY(0.0f),
      m_fScaleX(1.0f),
      m_fScaleY(1.0f),
      m_obPosition(0.0f, 0.0f),
      m_fSkewX(0.0f),
      m_fSkewY(0.0f),
      m_pChildren(nullptr),
      m_fVertexZ(0.0f),
      m_obAnchorPointInPoints(0.0f, 0.0f),
      m_obAnchorPoint(0.0f, 0.0f),
      m_obContentSize(0.0f, 0.0f),
      m_sAdditionalTransform(CCAffineTransformIdentity),
      m_sTransform(CCAffineTransformIdentity),
      m_sInverse(CCAffineTransformIdentity),
      m_pCamera(nullptr),
      m_pGrid(nullptr),
      m_nZOrder(0),
      m_pParent(nullptr),
      m_nTag(kCCNodeTagInvalid),
      m_pUserData(nullptr),
      m_pUserObject(nullptr),
      m_pShaderProgram(nullptr),
      m_eGLServerState(0),
      m_uOrderOfArrival(0),
      m_pScheduler(nullptr),
      m_pActionManager(nullptr),
      m_bRunning(false),
      m_bTransformDirty(true),
      m_bInverseDirty(true),
      m_bAdditionalTransformDirty(false),
      m_bVisible(true),
      m_bIgnoreAnchorPointForPosition(false),
      m_bReorderChildDirty(false),
      m_nScriptHandler(0),
      m_nUpdateScriptHandler(0),
      m_eScriptType(kScriptTypeNone),
      m_pComponentContainer(nullptr) {
    // Both services are retained because the node calls them until its destructor ends, even if
    // the director changes its own. Either may be null, and later uses test for that.
    CCDirector* director = CCDirector::sharedDirector();
    m_pActionManager = director->getActionManager();
    if (m_pActionManager != nullptr) m_pActionManager->retain();
    m_pScheduler = director->getScheduler();
    if (m_pScheduler != nullptr) m_pScheduler->retain();
    if (CCScriptEngineProtocol* engine = scriptEngine()) m_eScriptType = engine->getScriptType();
    m_pComponentContainer = new CCComponentContainer(this);
}

CCNode::~CCNode() {
    // In a destructor a virtual call runs this class's version, so a subclass override of
    // unregisterScriptHandler is not reached from here.
    unregisterScriptHandler();
    if (m_nUpdateScriptHandler != 0) {
        if (CCScriptEngineProtocol* engine = scriptEngine()) engine->removeScriptHandler(m_nUpdateScriptHandler);
        m_nUpdateScriptHandler = 0;
    }
    // The components go first: removing them unschedules this node's update through the
    // scheduler, which must still be held.
    m_pComponentContainer->removeAll();
    delete m_pComponentContainer;
    m_pComponentContainer = nullptr;

    if (m_pActionManager != nullptr) m_pActionManager->release();
    if (m_pScheduler != nullptr) m_pScheduler->release();
    delete m_pCamera;
    if (m_pGrid != nullptr) m_pGrid->release();
    if (m_pShaderProgram != nullptr) m_pShaderProgram->release();
    if (m_pUserObject != nullptr) m_pUserObject->release();

    // Children get no exit or cleanup calls: only their parent link goes.
    for (unsigned int i = 0; CCNode* child = childAt(m_pChildren, i); ++i) child->m_pParent = nullptr;
    // A child retained elsewhere outlives this node, which is why the parent links were cleared
    // before the array lets go of its children.
    if (m_pChildren != nullptr) m_pChildren->release();
}

CCNode* CCNode::create() {
    CCNode* node = new CCNode();
    if (!node->init()) {
        // The node has not been autoreleased yet, so a plain delete is the only release it gets.
        delete node;
        return nullptr;
    }
    // The caller does not own the result: it must retain the node or add it to a parent before the
    // autorelease pool drains.
    node->autorelease();
    return node;
}

bool CCNode::init() { return true; }

void CCNode::update(float dt) {
    // Components get their time step from here, so they advance only while this node's update is
    // scheduled or something calls update directly.
    if (!m_pComponentContainer->isEmpty()) m_pComponentContainer->visit(dt);
}

// ---- plain accessors ----

void CCNode::setZOrder(int z) {
    // Stored here as well because a node without a parent has nobody to call reorderChild for it.
    // With a parent, even an unchanged z gives a new arrival value, so the node moves behind its
    // siblings of equal z.
    setZOrderValue(z);
    if (m_pParent != nullptr) m_pParent->reorderChild(this, z);
}
// Does not mark the parent's children unsorted: used alone, the new z takes effect only once
// something else marks them.
void CCNode::setZOrderValue(int z) { m_nZOrder = z; }
int CCNode::getZOrder() const { return m_nZOrder; }
void CCNode::setVertexZ(float z) { m_fVertexZ = z; }
float CCNode::getVertexZ() const { return m_fVertexZ; }

void CCNode::setScaleX(float sx) {
    m_fScaleX = sx;
    markTransformDirty();
}
float CCNode::getScaleX() const { return m_fScaleX; }
void CCNode::setScaleY(float sy) {
    m_fScaleY = sy;
    markTransformDirty();
}
float CCNode::getScaleY() const { return m_fScaleY; }
void CCNode::setScale(float s) {
    m_fScaleX = m_fScaleY = s;
    markTransformDirty();
}
float CCNode::getScale() const { return m_fScaleX; }
void CCNode::setScaleXY(float sx, float sy) {
    m_fScaleX = sx;
    m_fScaleY = sy;
    markTransformDirty();
}

void CCNode::setPosition(const CCPoint& position) {
    m_obPosition = position;
    markTransformDirty();
}
// A reference to the live member, so what the caller sees changes with the next setPosition. Copy
// it to keep an old position.
const CCPoint& CCNode::getPosition() const { return m_obPosition; }
// This and the single-axis setters go through the virtual setPosition, so a subclass that
// overrides it sees each of these changes too.
void CCNode::setPositionXY(float x, float y) { setPosition(CCPoint(x, y)); }
void CCNode::getPositionXY(float* x, float* y) const {
    *x = m_obPosition.x;
    *y = m_obPosition.y;
}
void CCNode::setPositionX(float x) { setPosition(CCPoint(x, m_obPosition.y)); }
float CCNode::getPositionX() const { return m_obPosition.x; }
void CCNode::setPositionY(float y) { setPosition(CCPoint(m_obPosition.x, y)); }
float CCNode::getPositionY() const { return m_obPosition.y; }

void CCNode::setSkewX(float sx) {
    m_fSkewX = sx;
    markTransformDirty();
}
float CCNode::getSkewX() const { return m_fSkewX; }
void CCNode::setSkewY(float sy) {
    m_fSkewY = sy;
    markTransformDirty();
}
float CCNode::getSkewY() const { return m_fSkewY; }

void CCNode::setAnchorPoint(const CCPoint& point) {
    // Skipping is correct because the anchor in points is refreshed both here and in
    // setContentSize, so it already matches an unchanged anchor.
    if (point.equals(m_obAnchorPoint)) return;
    m_obAnchorPoint = point;
    // For example, a size of 200 x 100 with anchor (0.5, 0.5) gives (100, 50).
    m_obAnchorPointInPoints =
        CCPoint(m_obContentSize.width * m_obAnchorPoint.x, m_obContentSize.height * m_obAnchorPoint.y);
    markTransformDirty();
}
const CCPoint& CCNode::getAnchorPoint() const { return m_obAnchorPoint; }
const CCPoint& CCNode::getAnchorPointInPoints() const { return m_obAnchorPointInPoints; }

void CCNode::setContentSize(const CCSize& size) {
    if (size.equals(m_obContentSize)) return;
    m_obContentSize = size;
    // The anchor in points depends on the size as well: with anchor x 0.5, widening from 200 to
    // 400 moves it from 100 to 200. Without this step the node would turn and scale about the old
    // point.
    m_obAnchorPointInPoints =
        CCPoint(m_obContentSize.width * m_obAnchorPoint.x, m_obContentSize.height * m_obAnchorPoint.y);
    markTransformDirty();
}
const CCSize& CCNode::getContentSize() const { return m_obContentSize; }

// Read by visit only: hiding a node does not pause its timers or actions, nor those of its
// children.
void CCNode::setVisible(bool visible) { m_bVisible = visible; }
bool CCNode::isVisible() const { return m_bVisible; }

void CCNode::setRotation(float rotation) {
    m_fRotationX = m_fRotationY = rotation;
    markTransformDirty();
}
float CCNode::getRotation() const { return m_fRotationX; }
void CCNode::setRotationX(float rotation) {
    m_fRotationX = rotation;
    markTransformDirty();
}
float CCNode::getRotationX() const { return m_fRotationX; }
void CCNode::setRotationY(float rotation) {
    m_fRotationY = rotation;
    markTransformDirty();
}
float CCNode::getRotationY() const { return m_fRotationY; }

void CCNode::setOrderOfArrival(uint32_t order) { m_uOrderOfArrival = order; }
uint32_t CCNode::getOrderOfArrival() const { return m_uOrderOfArrival; }
void CCNode::setGLServerState(uint32_t state) { m_eGLServerState = state; }
uint32_t CCNode::getGLServerState() const { return m_eGLServerState; }

void CCNode::ignoreAnchorPointForPosition(bool ignore) {
    // An unchanged flag leaves the cached transforms valid, so they are not marked stale for
    // nothing.
    if (ignore == m_bIgnoreAnchorPointForPosition) return;
    m_bIgnoreAnchorPointForPosition = ignore;
    markTransformDirty();
}
bool CCNode::isIgnoreAnchorPointForPosition() const { return m_bIgnoreAnchorPointForPosition; }

CCGridBase* CCNode::getGrid() { return m_pGrid; }
void CCNode::setGrid(CCGridBase* grid) {
    // Retain before release: if the same grid is set again and this node holds the last reference,
    // the other order would destroy it before it is stored. The user object and the shader program
    // follow the same order.
    if (grid != nullptr) grid->retain();
    if (m_pGrid != nullptr) m_pGrid->release();
    m_pGrid = grid;
}
int CCNode::getTag() const { return m_nTag; }
void CCNode::setTag(int tag) { m_nTag = tag; }
void* CCNode::getUserData() { return m_pUserData; }
// A raw pointer the node neither owns nor frees; the caller must keep it valid for as long as it
// is used. setUserObject is the retained alternative.
void CCNode::setUserData(void* data) { m_pUserData = data; }
CCObject* CCNode::getUserObject() { return m_pUserObject; }
void CCNode::setUserObject(CCObject* object) {
    if (object != nullptr) object->retain();
    if (m_pUserObject != nullptr) m_pUserObject->release();
    m_pUserObject = object;
}
CCGLProgram* CCNode::getShaderProgram() { return m_pShaderProgram; }
void CCNode::setShaderProgram(CCGLProgram* program) {
    if (program != nullptr) program->retain();
    if (m_pShaderProgram != nullptr) m_pShaderProgram->release();
    m_pShaderProgram = program;
}
CCCamera* CCNode::getCamera() {
    if (m_pCamera == nullptr) m_pCamera = new CCCamera();
    return m_pCamera;
}
bool CCNode::isRunning() const { return m_bRunning; }

// A node class that takes the colour interface some other way than through CCNodeRGBA is
// still found.
CCRGBAProtocol* CCNode::getRGBAProtocol() { return dynamic_cast<CCRGBAProtocol*>(this); }

// ---- children ----

void CCNode::addChild(CCNode* child) {
    // Tested here as well as in the full overload, because the next line already reads the child's
    // z and tag.
    CC_REFUSE_IF(child == nullptr, "addChild: null child");
    addChild(child, child->m_nZOrder, child->m_nTag);
}

void CCNode::addChild(CCNode* child, int zOrder) {
    CC_REFUSE_IF(child == nullptr, "addChild: null child");
    addChild(child, zOrder, child->m_nTag);
}

void CCNode::addChild(CCNode* child, int zOrder, int tag) {
    CC_REFUSE_IF(child == nullptr, "addChild: null child");
    // Keeps a node in one child array at a time. To move a node, remove it from its old parent
    // first.
    CC_REFUSE_IF(child->m_pParent != nullptr, "addChild: child already has a parent");
    CC_REFUSE_IF(child == this, "addChild: a node cannot be its own child");
    if (m_pChildren == nullptr) m_pChildren = new CCArray(4);
    // The child is in the array, with its parent, tag and arrival value set, before any callback
    // runs, so onEnter can already use getParent or remove the node again.
    insertChild(child, zOrder);
    child->m_nTag = tag;
    child->setParent(this);
    child->setOrderOfArrival(nextOrderOfArrival());
    // Under a parent that is not running, the child waits: the parent's own onEnter will reach it
    // later.
    if (m_bRunning) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Appends without looking for the right place; the next sort finds it. The arrival value is not
// set here, so the caller has to do that, as addChild does.
void CCNode::insertChild(CCNode* child, int z) {
    m_bReorderChildDirty = true;
    m_pChildren->addObject(child);
    child->setZOrderValue(z);
}

CCNode* CCNode::getChildByTag(int tag) {
    // A linear search in array order. When several children share a tag, which one comes first can
    // change after a sort.
    for (unsigned int i = 0; CCNode* child = childAt(m_pChildren, i); ++i) {
        if (child->m_nTag == tag) return child;
    }
    return nullptr;
}

CCArray* CCNode::getChildren() { return m_pChildren; }
unsigned int CCNode::getChildrenCount() const { return m_pChildren != nullptr ? m_pChildren->count() : 0; }
void CCNode::setParent(CCNode* parent) { m_pParent = parent; }
CCNode* CCNode::getParent() { return m_pParent; }

void CCNode::removeFromParent() { removeFromParentAndCleanup(true); }
void CCNode::removeFromParentAndCleanup(bool cleanup) {
    // The parent may hold the last reference, so this node may be destroyed when the call returns.
    // Nothing may touch its members after this line.
    if (m_pParent != nullptr) m_pParent->removeChild(this, cleanup);
}
void CCNode::removeChild(CCNode* child) { removeChild(child, true); }
void CCNode::removeChild(CCNode* child, bool cleanup) {
    if (m_pChildren == nullptr || child == nullptr) return;
    // A node that is not a child of this one is silently left alone, so its link to its real
    // parent stays intact.
    if (m_pChildren->containsObject(child)) detachChild(child, cleanup);
}
void CCNode::removeChildByTag(int tag) { removeChildByTag(tag, true); }
void CCNode::removeChildByTag(int tag, bool cleanup) {
    // Removes one child per call, even if others carry the same tag.
    if (CCNode* child = getChildByTag(tag)) removeChild(child, cleanup);
}
void CCNode::removeAllChildren() { removeAllChildrenWithCleanup(true); }

// With cleanup false, the children keep their actions and timers, paused by onExit, and carry on
// when added to a running parent again. With true, these are removed for good.
void CCNode::removeAllChildrenWithCleanup(bool cleanup) {
    if (m_pChildren == nullptr || m_pChildren->count() == 0) return;
    for (unsigned int i = 0; CCNode* child = childAt(m_pChildren, i); ++i) {
        // Held across the callbacks, which may remove it from this node.
        child->retain();
        if (m_bRunning) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->setParent(nullptr);
        child->release();
    }
    // The array is emptied in one go after the loop, so the indices do not shift under the loop
    // through its own work.
    m_pChildren->removeAllObjects();
}

// The order matters: the exit callbacks and cleanup run while the child still has its parent, and
// only then are the link and the array entry dropped. The caller must have checked that the child
// is in the array.
void CCNode::detachChild(CCNode* child, bool doCleanup) {
    // Held across the callbacks, which may remove it from this node.
    child->retain();
    if (m_bRunning) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (doCleanup) child->cleanup();
    child->setParent(nullptr);
    m_pChildren->removeObject(child);
    // Ends the hold taken above; if nobody else retains the child, it is destroyed here.
    child->release();
}

void CCNode::reorderChild(CCNode* child, int zOrder) {
    CC_REFUSE_IF(child == nullptr, "reorderChild: null child");
    m_bReorderChildDirty = true;
    // A fresh arrival value places the child after siblings of equal z that have been drawn since
    // they arrived, as those carry 0.
    child->setOrderOfArrival(nextOrderOfArrival());
    // Must not be setZOrder, which calls back into the parent's reorderChild and would recurse
    // without end.
    child->setZOrderValue(zOrder);
}

void CCNode::sortAllChildren() {
    if (!m_bReorderChildDirty) return;
    if (m_pChildren != nullptr) {
        // Stable insertion sort in place: cheap on the nearly sorted arrays of a game.
        CCObject** arr = m_pChildren->data->arr;
        // Signed on purpose: the inner index has to reach -1 when an item belongs in the first
        // slot.
        const int count = static_cast<int>(m_pChildren->data->num);
        for (int i = 1; i < count; ++i) {
            CCNode* item = static_cast<CCNode*>(arr[i]);
            int j = i - 1;
            while (j >= 0) {
                CCNode* other = static_cast<CCNode*>(arr[j]);
                // For example, with (z, arrival) pairs A(0, 0), B(1, 0) and C(0, 5), C passes B
                // because 0 < 1, then stops at A because 5 < 0 is false. The result is A, C, B.
                const bool before = item->m_nZOrder < other->m_nZOrder ||
                                    (item->m_nZOrder == other->m_nZOrder &&
                                     item->m_uOrderOfArrival < other->m_uOrderOfArrival);
                // Full ties stop here too, which keeps the sort stable: siblings already drawn all
                // have arrival 0 and rely on this to keep their order.
                if (!before) break;
                arr[j + 1] = arr[j];
                --j;
            }
            // The loop ended one slot left of the gap, or at -1, so the item goes to j + 1.
            // Pointers are only permuted, so no reference count changes.
            arr[j + 1] = item;
        }
    }
    m_bReorderChildDirty = false;
}

// ---- life cycle ----

void CCNode::onEnter() {
    // Set before the loop, so a child that a callback adds here is entered at once by addChild.
    m_bRunning = true;
    for (unsigned int i = 0; CCNode* child = childAt(m_pChildren, i); ++i) {
        // Such a child is running by the time the loop reaches it; the test keeps it from entering
        // twice.
        if (!child->isRunning()) child->onEnter();
    }
    // Runs after the children have entered, and starts whatever was scheduled or run on this node
    // while it was paused.
    if (m_pScheduler != nullptr) m_pScheduler->resumeTarget(this);
    if (m_pActionManager != nullptr) m_pActionManager->resumeTarget(this);
}

void CCNode::onEnterTransitionDidFinish() {
    for (unsigned int i = 0; CCNode* child = childAt(m_pChildren, i); ++i) child->onEnterTransitionDidFinish();
}

void CCNode::onExitTransitionDidStart() {
    for (unsigned int i = 0; CCNode* child = childAt(m_pChildren, i); ++i) child->onExitTransitionDidStart();
}

void CCNode::onExit() {
    // Pauses rather than removes: timers and actions survive an exit and resume at the next
    // onEnter. Only cleanup drops them.
    if (m_pScheduler != nullptr) m_pScheduler->pauseTarget(this);
    if (m_pActionManager != nullptr) m_pActionManager->pauseTarget(this);
    // Cleared before the children exit, so a child added by one of their callbacks is not entered
    // under a node that is leaving.
    m_bRunning = false;
    for (unsigned int i = 0; CCNode* child = childAt(m_pChildren, i); ++i) child->onExit();
}

// The children stay attached; only the actions and timers of the whole subtree go.
void CCNode::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    for (unsigned int i = 0; CCNode* child = childAt(m_pChildren, i); ++i) child->cleanup();
}

// ---- drawing ----

void CCNode::draw() {}

void CCNode::visit() {
    // Returns before the children are reached, so hiding a node hides its whole subtree.
    if (!m_bVisible) return;
    // Paired with the pop at the end: siblings visited later must not inherit this node's
    // transform.
    kmGLPushMatrix();
    const bool gridActive = m_pGrid != nullptr && m_pGrid->isActive();
    if (gridActive) m_pGrid->beforeDraw();
    transform();
    if (m_pChildren != nullptr && m_pChildren->count() > 0) {
        sortAllChildren();
        unsigned int i = 0;
        for (; CCNode* child = childAt(m_pChildren, i); ++i) {
            // Splits the sorted children around the node itself: with z values -1, 0 and 2, the
            // order is child -1, this node, child 0, child 2. The index is kept, so the second
            // loop goes on where this one stopped.
            if (child->m_nZOrder >= 0) break;
            child->visit();
        }
        draw();
        // The count is read again after each child: children added meanwhile are visited.
        for (; i < m_pChildren->count(); ++i) {
            if (CCNode* child = childAt(m_pChildren, i)) child->visit();
        }
    } else {
        draw();
    }
    // Runs after the parent has sorted, so it counts from the parent's next sort. Siblings drawn
    // in this frame then tie at 0 and keep their order, while one added later with, say, 7 goes
    // behind those of equal z.
    m_uOrderOfArrival = 0;
    if (m_pGrid != nullptr && m_pGrid->isActive()) m_pGrid->afterDraw(this);
    kmGLPopMatrix();
}

CCRect CCNode::boundingBox() {
    // Only the node's own content size counts; children that reach beyond it do not enlarge the
    // box.
    const CCRect rect(0.0f, 0.0f, m_obContentSize.width, m_obContentSize.height);
    return CCRectApplyAffineTransform(rect, nodeToParentTransform());
}

void CCNode::updateTransform() {
    for (unsigned int i = 0; CCNode* child = childAt(m_pChildren, i); ++i) child->updateTransform();
}

// ---- services ----

void CCNode::setActionManager(CCActionManager* actionManager) {
    if (actionManager == m_pActionManager) return;
    // Must run before the swap: the running actions are registered with the old manager, and
    // afterwards the call would go to the new one. They are stopped, not moved across.
    stopAllActions();
    if (actionManager != nullptr) actionManager->retain();
    if (m_pActionManager != nullptr) m_pActionManager->release();
    m_pActionManager = actionManager;
}
CCActionManager* CCNode::getActionManager() { return m_pActionManager; }

void CCNode::setScheduler(CCScheduler* scheduler) {
    if (scheduler == m_pScheduler) return;
    // As with the action manager, timers are dropped from the old scheduler first and not carried
    // over; callers have to schedule them again on the new one.
    unscheduleAllSelectors();
    if (scheduler != nullptr) scheduler->retain();
    if (m_pScheduler != nullptr) m_pScheduler->release();
    m_pScheduler = scheduler;
}
CCScheduler* CCNode::getScheduler() { return m_pScheduler; }

// ---- script hooks ----

void CCNode::registerScriptHandler(int handler) {
    // A node holds one handler at a time, so the old one is given back to the engine before its
    // number is overwritten.
    unregisterScriptHandler();
    m_nScriptHandler = handler;
}

void CCNode::unregisterScriptHandler() {
    // Zero means no handler, which makes repeated calls harmless, the one from the destructor
    // included.
    if (m_nScriptHandler == 0) return;
    if (CCScriptEngineProtocol* engine = scriptEngine()) engine->removeScriptHandler(m_nScriptHandler);
    m_nScriptHandler = 0;
}

// ---- components ----

bool CCNode::addComponent(CCComponent* component) { return m_pComponentContainer->add(component); }
// No null test is needed in these calls: the container is made in the constructor and lives until
// the destructor deletes it.
bool CCNode::removeComponent(const char* name) { return m_pComponentContainer->removeByName(name); }
bool CCNode::removeComponent(CCComponent* component) { return m_pComponentContainer->remove(component); }
void CCNode::removeAllComponents() { m_pComponentContainer->removeAll(); }

// ---- actions ----

CCAction* CCNode::runAction(CCAction* action) {
    CC_REFUSE_IF_RET(action == nullptr, "runAction: null action", nullptr);
    CC_REFUSE_IF_RET(m_pActionManager == nullptr, "runAction: no action manager", nullptr);
    // The last argument is the paused flag: an action run before the node has entered the scene
    // waits, and onEnter starts it.
    m_pActionManager->addAction(action, this, !m_bRunning);
    return action;
}

void CCNode::stopAction(CCAction* action) {
    if (m_pActionManager != nullptr) m_pActionManager->removeAction(action);
}

void CCNode::stopAllActions() {
    if (m_pActionManager != nullptr) m_pActionManager->removeAllActionsFromTarget(this);
}

void CCNode::stopActionByTag(int tag) {
    if (m_pActionManager != nullptr) m_pActionManager->removeActionByTag(tag, this);
}

CCAction* CCNode::getActionByTag(int tag) {
    return m_pActionManager != nullptr ? m_pActionManager->getActionByTag(tag, this) : nullptr;
}

unsigned int CCNode::numberOfRunningActions() {
    return m_pActionManager != nullptr ? m_pActionManager->numberOfRunningActionsInTarget(this) : 0;
}

void CCNode::pauseSchedulerAndActions() {
    // Affects this node alone; children keep their own timers and actions going.
    if (m_pScheduler != nullptr) m_pScheduler->pauseTarget(this);
    if (m_pActionManager != nullptr) m_pActionManager->pauseTarget(this);
}

void CCNode::resumeSchedulerAndActions() {
    if (m_pScheduler != nullptr) m_pScheduler->resumeTarget(this);
    if (m_pActionManager != nullptr) m_pActionManager->resumeTarget(this);
}

// ---- scheduling ----

void CCNode::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void CCNode::scheduleUpdateWithPriority(int priority) {
    // Registers paused while the node is not running, so updates begin with onEnter.
    if (m_pScheduler != nullptr) m_pScheduler->scheduleUpdateForTarget(this, priority, !m_bRunning);
}

void CCNode::unscheduleUpdate() {
    if (m_pScheduler != nullptr) m_pScheduler->unscheduleUpdateForTarget(this);
    // The script update handler goes too, so scheduling the update again does not bring it back.
    if (m_nUpdateScriptHandler != 0) {
        if (CCScriptEngineProtocol* engine = scriptEngine()) engine->removeScriptHandler(m_nUpdateScriptHandler);
        m_nUpdateScriptHandler = 0;
    }
}

void CCNode::schedule(SEL_SCHEDULE selector) { scheduleWithRepeat(selector, 0.0f, kCCRepeatForever, 0.0f); }

void CCNode::scheduleWithInterval(SEL_SCHEDULE selector, float interval) {
    // Repeats until unscheduled, with no initial delay.
    scheduleWithRepeat(selector, interval, kCCRepeatForever, 0.0f);
}

void CCNode::scheduleWithRepeat(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    CC_REFUSE_IF(selector == nullptr, "schedule: null selector");
    // The repeat count comes on top of the first call: 3 means four calls in all. The last
    // argument keeps the timer paused until the node is running.
    if (m_pScheduler != nullptr) m_pScheduler->scheduleSelector(selector, this, interval, repeat, delay, !m_bRunning);
}

// Zero repeats leave just the first call: with a delay of 2.0, the selector fires once, after two
// seconds of running time.
void CCNode::scheduleOnce(SEL_SCHEDULE selector, float delay) { scheduleWithRepeat(selector, 0.0f, 0, delay); }

void CCNode::unschedule(SEL_SCHEDULE selector) {
    // A null selector is ignored here, while scheduling one is refused.
    if (selector == nullptr || m_pScheduler == nullptr) return;
    m_pScheduler->unscheduleSelector(selector, this);
}

void CCNode::unscheduleAllSelectors() {
    if (m_pScheduler != nullptr) m_pScheduler->unscheduleAllForTarget(this);
}

}  // namespace engine
