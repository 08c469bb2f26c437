#pragma once
// The process-wide conductor of the engine: owns the scheduler and the action manager, holds
// the running scene and runs the frame.
#include "engine/base/CCObject.h"
#include "engine/math/CCGeometry.h"

namespace engine {

class CCActionManager;
class CCScene;
class CCScheduler;

class CCDirector : public CCObject {
public:
    // The director, created and initialised on first use.
    static CCDirector* sharedDirector();

    CCDirector();
    ~CCDirector() override;

    // Makes the scheduler and the action manager; the action manager is the scheduler's
    // first update target of every frame.
    virtual bool init();

    // Setters retain the new service and release the old one; the one already held is a
    // no-op.
    virtual CCScheduler* getScheduler();
    virtual void setScheduler(CCScheduler* scheduler);
    virtual CCActionManager* getActionManager();
    virtual void setActionManager(CCActionManager* actionManager);

    CCScene* getRunningScene() { return m_pRunningScene; }
    // Window size in points.
    CCSize getWinSize() const { return m_obWinSizeInPoints; }

    // Releases the services and deletes the shared director; the next sharedDirector makes
    // a fresh one.
    void purgeDirector();

protected:
    CCScheduler* m_pScheduler;
    CCActionManager* m_pActionManager;
    CCScene* m_pRunningScene;
    CCSize m_obWinSizeInPoints;
};

// The director driven by the platform's frame driver.
class CCDisplayLinkDirector : public CCDirector {
public:
    CCDisplayLinkDirector();

protected:
    bool m_bInvalid;
};

}  // namespace engine
