#pragma once
// The scene-graph node: transform properties, an ordered list of children, a weak link to
// the parent, the scheduler and action manager it talks to, and a component container.
//
// Children are drawn in z order; among equal z orders, those drawn in an earlier frame keep
// their order and come before children added or reordered since.  A node is running between
// onEnter and onExit: only then do its timers, update and actions run.
//
// Data members are protected: subclasses read and write them (the cached transform and its
// dirty flags included; a subclass that overwrites the cached transform keeps it until a
// setter marks it dirty again).  Loops over children re-read the count before each step and
// stop at an empty slot, so callbacks may remove children while a loop runs.
#include <cstdint>

#include "engine/base/CCObject.h"
#include "engine/base/CCProtocols.h"
#include "engine/base/CCSelectors.h"
#include "engine/math/CCAffineTransform.h"
#include "engine/math/CCGeometry.h"

namespace engine {

class CCAction;
class CCActionManager;
class CCArray;
class CCCamera;
class CCComponent;
class CCComponentContainer;
class CCGLProgram;
class CCGridBase;
class CCScheduler;
class CCTouch;

// Node events reported to a script engine.
enum {
    kCCNodeOnEnter = 0,
    kCCNodeOnExit,
    kCCNodeOnEnterTransitionDidFinish,
    kCCNodeOnExitTransitionDidStart,
    kCCNodeOnCleanup,
};

// The tag of a node that has none.
constexpr int kCCNodeTagInvalid = -1;

class CCNode : public CCObject {
public:
    // Takes the director's scheduler and action manager (retained) and makes the component
    // container.
    CCNode();
    ~CCNode() override;
    // An autoreleased node, or null when init fails.
    static CCNode* create();

    // Script handler, then the components (only when the container holds any).
    void update(float dt) override;
    virtual bool init();

    // Z order: setZOrder stores the value and has the parent re-place the node.
    virtual void setZOrder(int z);
    virtual void setZOrderValue(int z);
    virtual int getZOrder() const;
    // Read at every draw; marks nothing dirty.
    virtual void setVertexZ(float z);
    virtual float getVertexZ() const;

    virtual void setScaleX(float sx);
    virtual float getScaleX() const;
    virtual void setScaleY(float sy);
    virtual float getScaleY() const;
    virtual void setScale(float s);
    // Scale X.
    virtual float getScale() const;
    virtual void setScaleXY(float sx, float sy);

    virtual void setPosition(const CCPoint& position);
    virtual const CCPoint& getPosition() const;
    virtual void setPositionXY(float x, float y);
    virtual void getPositionXY(float* x, float* y) const;
    virtual void setPositionX(float x);
    virtual float getPositionX() const;
    virtual void setPositionY(float y);
    virtual float getPositionY() const;

    virtual void setSkewX(float sx);
    virtual float getSkewX() const;
    virtual void setSkewY(float sy);
    virtual float getSkewY() const;

    // Normalised; anchor in points = anchor x content size.
    virtual void setAnchorPoint(const CCPoint& point);
    virtual const CCPoint& getAnchorPoint() const;
    virtual const CCPoint& getAnchorPointInPoints() const;
    virtual void setContentSize(const CCSize& size);
    virtual const CCSize& getContentSize() const;

    virtual void setVisible(bool visible);
    virtual bool isVisible() const;

    // Degrees; positive angles turn clockwise on the screen.  getRotation answers X.
    virtual void setRotation(float rotation);
    virtual float getRotation() const;
    virtual void setRotationX(float rotation);
    virtual float getRotationX() const;
    virtual void setRotationY(float rotation);
    virtual float getRotationY() const;

    virtual void setOrderOfArrival(uint32_t order);
    virtual uint32_t getOrderOfArrival() const;
    virtual void setGLServerState(uint32_t state);
    virtual uint32_t getGLServerState() const;

    virtual void ignoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition() const;

    // Children.  A null child, or one that already has a parent, is refused.
    virtual void addChild(CCNode* child);
    virtual void addChild(CCNode* child, int zOrder);
    virtual void addChild(CCNode* child, int zOrder, int tag);
    // The first child with the tag, or null.
    virtual CCNode* getChildByTag(int tag);
    // Null before the first child.
    virtual CCArray* getChildren();
    virtual unsigned int getChildrenCount() const;
    // Stores the parent (not retained).
    virtual void setParent(CCNode* parent);
    virtual CCNode* getParent();
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(CCNode* child);
    virtual void removeChild(CCNode* child, bool cleanup);
    virtual void removeChildByTag(int tag);
    virtual void removeChildByTag(int tag, bool cleanup);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Marks the children unsorted and gives `child` a new arrival value and z.  Does not
    // check that `child` is a child of this node.
    virtual void reorderChild(CCNode* child, int zOrder);
    // Stable in-place sort by (z, arrival), only when marked unsorted.
    virtual void sortAllChildren();

    virtual CCGridBase* getGrid();
    virtual void setGrid(CCGridBase* grid);
    virtual int getTag() const;
    virtual void setTag(int tag);
    virtual void* getUserData();
    virtual void setUserData(void* data);
    virtual CCObject* getUserObject();
    virtual void setUserObject(CCObject* object);
    virtual CCGLProgram* getShaderProgram();
    virtual void setShaderProgram(CCGLProgram* program);
    // Made on the first call; owned by the node.
    virtual CCCamera* getCamera();
    virtual bool isRunning() const;
    // The node's colour interface, or null when it has none.  Colour actions and the colour
    // cascade ask this instead of casting: nodes that carry colour answer without a cast.
    virtual CCRGBAProtocol* getRGBAProtocol();

    virtual void registerScriptHandler(int handler);
    virtual void unregisterScriptHandler();
    int getScriptHandler() const { return m_nScriptHandler; }

    // Life cycle.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    // Removes the node's actions and timers, then its children's.
    virtual void cleanup();

    // Drawing.  draw draws nothing here; visit draws the subtree in z order.
    virtual void draw();
    virtual void visit();
    // The content rectangle in the parent's space.
    virtual CCRect boundingBox();

    virtual void setActionManager(CCActionManager* actionManager);
    virtual CCActionManager* getActionManager();
    virtual void setScheduler(CCScheduler* scheduler);
    virtual CCScheduler* getScheduler();

    // updateTransform on every child (batched drawing overrides it).
    virtual void updateTransform();

    // Transforms (cached behind dirty flags; the world ones are computed each time).
    virtual CCAffineTransform nodeToParentTransform();
    virtual CCAffineTransform parentToNodeTransform();
    virtual CCAffineTransform nodeToWorldTransform();
    virtual CCAffineTransform worldToNodeTransform();

    // Components.
    virtual bool addComponent(CCComponent* component);
    virtual bool removeComponent(const char* name);
    virtual bool removeComponent(CCComponent* component);
    virtual void removeAllComponents();

    // Applied after the node's own transform, folded in at the next recomputation only.
    void setAdditionalTransform(const CCAffineTransform& additionalTransform);
    // Multiplies the node's transform onto the model-view matrix (and applies its camera).
    void transform();
    // The transform of every ancestor, from the root down.
    void transformAncestors();

    CCPoint convertToNodeSpace(const CCPoint& worldPoint);
    CCPoint convertToWorldSpace(const CCPoint& nodePoint);
    CCPoint convertToNodeSpaceAR(const CCPoint& worldPoint);
    CCPoint convertToWorldSpaceAR(const CCPoint& nodePoint);
    CCPoint convertTouchToNodeSpace(CCTouch* touch);
    CCPoint convertTouchToNodeSpaceAR(CCTouch* touch);

    // Actions.
    CCAction* runAction(CCAction* action);
    void stopAction(CCAction* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    CCAction* getActionByTag(int tag);
    unsigned int numberOfRunningActions();
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // Scheduling; paused while the node is not running.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(SEL_SCHEDULE selector);
    void scheduleWithInterval(SEL_SCHEDULE selector, float interval);
    // `repeat` extra fires; -1 arrives as 4294967295, a counted timer that does not end in
    // practice (only kCCRepeatForever is without end).
    void scheduleWithRepeat(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    void unscheduleAllSelectors();

    CCComponentContainer* getComponentContainer() { return m_pComponentContainer; }
    bool isTransformDirty() const { return m_bTransformDirty; }
    bool isReorderChildDirty() const { return m_bReorderChildDirty; }

    // The next value of the process-wide arrival counter (starts at 1, wraps).
    static uint32_t nextOrderOfArrival();

protected:
    void detachChild(CCNode* child, bool doCleanup);
    void insertChild(CCNode* child, int z);
    void markTransformDirty() { m_bTransformDirty = m_bInverseDirty = true; }

    float m_fRotationX;
    float m_fRotationY;
    float m_fScaleX;
    float m_fScaleY;
    CCPoint m_obPosition;
    float m_fSkewX;
    float m_fSkewY;
    // Beside the placement: a walk over a tree reads both for every node.
    CCArray* m_pChildren;
    float m_fVertexZ;
    CCPoint m_obAnchorPointInPoints;
    CCPoint m_obAnchorPoint;
    CCSize m_obContentSize;
    CCAffineTransform m_sAdditionalTransform;
    CCAffineTransform m_sTransform;
    CCAffineTransform m_sInverse;
    CCCamera* m_pCamera;
    CCGridBase* m_pGrid;
    int m_nZOrder;
    CCNode* m_pParent;
    int m_nTag;
    void* m_pUserData;
    CCObject* m_pUserObject;
    CCGLProgram* m_pShaderProgram;
    uint32_t m_eGLServerState;
    uint32_t m_uOrderOfArrival;
    CCScheduler* m_pScheduler;
    CCActionManager* m_pActionManager;
    bool m_bRunning;
    bool m_bTransformDirty;
    bool m_bInverseDirty;
    bool m_bAdditionalTransformDirty;
    bool m_bVisible;
    bool m_bIgnoreAnchorPointForPosition;
    bool m_bReorderChildDirty;
    int m_nScriptHandler;
    int m_nUpdateScriptHandler;
    int m_eScriptType;
    CCComponentContainer* m_pComponentContainer;
};

// A node with a colour and an opacity, real and displayed.
class CCNodeRGBA : public CCNode, public CCRGBAProtocol {
public:
    CCNodeRGBA();
    static CCNodeRGBA* create();

    // Opacities 255, colours white, no cascading (does not run CCNode's init).
    bool init() override;

    uint8_t getOpacity() override;
    uint8_t getDisplayedOpacity() override;
    void setOpacity(uint8_t opacity) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    bool isCascadeOpacityEnabled() override;
    void setCascadeOpacityEnabled(bool enabled) override;

    const ccColor3B& getColor() override;
    const ccColor3B& getDisplayedColor() override;
    void setColor(const ccColor3B& color) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    bool isCascadeColorEnabled() override;
    void setCascadeColorEnabled(bool enabled) override;

    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override;

    CCRGBAProtocol* getRGBAProtocol() override { return this; }

protected:
    uint8_t _displayedOpacity;
    uint8_t _realOpacity;
    ccColor3B _displayedColor;
    ccColor3B _realColor;
    bool _cascadeColorEnabled;
    bool _cascadeOpacityEnabled;
};

}  // namespace engine
