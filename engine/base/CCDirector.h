#pragma once
// The process-wide conductor of the engine: owns the scheduler, the action manager, the
// touch and keypad dispatchers and the accelerometer; holds the running scene; and once per
// frame measures the time step, steps the scheduler, draws the scene, presents it and drains
// the autorelease pool.
//
// The time step reads the frame clock (FrameClock.h, CLOCK_MONOTONIC unless a test installs
// another): a wall-clock change never freezes or bursts timers.  A negative step is 0; there
// is no upper bound, so the frame after a long stall gets the whole gap.
//
// `end` purges at the next main-loop pass: every service is released, the registered shared
// caches are purged in their fixed order (PurgeRegistry.h), the view is ended (which destroys
// the frame driver) and the director deletes itself.  Nothing of the director is touched
// after that inside the pass.  The next sharedDirector makes a fresh one.
//
// Main thread only.
#include <cstdint>
#include <string>

#include "engine/base/CCObject.h"
#include "engine/math/CCGeometry.h"
#include "engine/support/CCTime.h"
#include "engine/support/TypeInfo.h"

namespace engine {

class CCAccelerometer;
class CCActionManager;
class CCArray;
class CCEGLViewProtocol;
class CCKeypadDispatcher;
class CCLabelAtlas;
class CCNode;
class CCSpriteBatchNode;
class CCScene;
class CCScheduler;
class CCTouchDispatcher;

// Projection kinds.
enum ccDirectorProjection {
    kCCDirectorProjection2D = 0,
    kCCDirectorProjection3D = 1,
    kCCDirectorProjectionCustom = 2,
    kCCDirectorProjectionDefault = kCCDirectorProjection3D,
};

// Sets the matrices itself for the custom projection kind.
class CCDirectorDelegate {
public:
    virtual ~CCDirectorDelegate() = default;
    virtual void updateProjection() = 0;
};

// The process-wide count of draw calls: every engine draw call adds 1; the statistics
// display shows and resets it.  Main thread only.
uint32_t& drawCallCount();

class CCDirector : public CCObject, public TypeInfo {
public:
    static constexpr const char kTypeName[] = "N6engine10CCDirectorE";

    // The director, created (as a CCDisplayLinkDirector) and initialised on first use.
    static CCDirector* sharedDirector();
    // The director when one exists, else null (creates nothing).
    static CCDirector* existingDirector();

    CCDirector();
    ~CCDirector() override;
    CCDirector(const CCDirector&) = delete;
    CCDirector& operator=(const CCDirector&) = delete;

    // Defaults from the configuration, the services, the first autorelease pool.  True.
    virtual bool init();
    long getClassTypeInfo() override;

    virtual void setAnimationInterval(double interval) = 0;
    virtual void stopAnimation() = 0;
    virtual void startAnimation() = 0;
    virtual void mainLoop() = 0;

    // Setters retain the new service and release the old one; the one already held is a
    // no-op (scheduler, action manager, touch dispatcher).
    virtual CCScheduler* getScheduler();
    virtual void setScheduler(CCScheduler* scheduler);
    virtual CCActionManager* getActionManager();
    virtual void setActionManager(CCActionManager* actionManager);
    virtual CCTouchDispatcher* getTouchDispatcher();
    virtual void setTouchDispatcher(CCTouchDispatcher* touchDispatcher);
    virtual CCKeypadDispatcher* getKeypadDispatcher();
    virtual void setKeypadDispatcher(CCKeypadDispatcher* keypadDispatcher);
    // The director owns the accelerometer object: a different one deletes the previous.
    virtual CCAccelerometer* getAccelerometer();
    virtual void setAccelerometer(CCAccelerometer* accelerometer);
    virtual float getDeltaTime();

    // Scenes.  runWithScene appends the scene to the stack (retained), makes it the next
    // scene and starts the animation; the switch happens at the next frame.
    void runWithScene(CCScene* scene);
    CCScene* getRunningScene() { return m_pRunningScene; }
    CCScene* getNextScene() { return m_pNextScene; }
    CCArray* getSceneStack() { return m_pobScenesStack; }
    // Purges at the next main-loop pass.
    void end();
    bool isPurgePending() const { return m_bPurgeDirecotorInNextLoop; }
    // Interval 0.25 s and no scheduler steps (frames are still drawn); resume restores the
    // saved interval and makes the next delta 0.  A second pause keeps the first saved
    // interval.
    void pause();
    void resume();
    bool isPaused() const { return m_bPaused; }

    // Draws one frame (the main loop's body).
    void drawScene();
    // Frame delta from the frame clock.
    void calculateDeltaTime();
    // The running scene leaves and the next one enters.
    void setNextScene();
    // Releases everything and deletes the director (see the file comment).
    void purgeDirector();

    // The view and the GL side.
    CCEGLViewProtocol* getOpenGLView() { return m_pobOpenGLView; }
    // Attaches the view (the director owns it from now on; a previous one is deleted).
    void setOpenGLView(CCEGLViewProtocol* openGLView);
    void setGLDefaultValues();
    void setAlphaBlending(bool on);
    void setDepthTest(bool on);
    void setViewport();
    void setProjection(ccDirectorProjection projection);
    ccDirectorProjection getProjection() const { return m_eProjection; }
    CCDirectorDelegate* getDelegate() const { return m_pProjectionDelegate; }
    void setDelegate(CCDirectorDelegate* delegate) { m_pProjectionDelegate = delegate; }
    // A point in view coordinates (design points, origin top left) in GL coordinates.
    // Without a view the call is refused and answers its input; a singular transform also
    // answers the input.
    CCPoint convertToGL(const CCPoint& point);
    float getZEye() const;

    // Statistics: three character-map labels over the built-in digit strip (frames per
    // second, seconds per frame, draw calls), remade whenever a view is attached.  When no
    // texture can be made (no context) there are no labels and the display only counts.
    void createStatsLabel();
    void showStats();
    // Fills the letterbox bars with tiles of the batch node's texture (mirror mode 1 to 4
    // flips every other side; `tilesForTopAndBottom` true draws the tile image upright in
    // top and bottom bars and turned in side bars) and keeps the node; a later call replaces
    // it.  Nothing is kept without bars, for a tile below one pixel, or for more than 16 384
    // tiles (logged).
    void setLetterboxBorder(CCSpriteBatchNode* border, int mirrorMode, bool tilesForTopAndBottom);
    CCSpriteBatchNode* getLetterboxBorder() const { return m_pBorderNode; }
    bool isDisplayStats() const { return m_bDisplayStats; }
    void setDisplayStats(bool displayStats) { m_bDisplayStats = displayStats; }
    float getSecondsPerFrame() const { return m_fSecondsPerFrame; }
    // The statistics labels, or null while there are none (for diagnostics and tests).
    CCLabelAtlas* getFPSLabel() const { return m_pFPSLabel; }
    CCLabelAtlas* getSPFLabel() const { return m_pSPFLabel; }
    CCLabelAtlas* getDrawsLabel() const { return m_pDrawsLabel; }

    // Sizes.
    CCSize getWinSize() const { return m_obWinSizeInPoints; }
    CCSize getWinSizeInPixels() const;
    void setWinSizeInPoints(const CCSize& size) { m_obWinSizeInPoints = size; }
    CCSize getVisibleSize();
    CCPoint getVisibleOrigin();
    float getContentScaleFactor() const { return m_fContentScaleFactor; }
    void setContentScaleFactor(float scaleFactor);

    double getAnimationInterval() const { return m_dAnimationInterval; }
    double getOldAnimationInterval() const { return m_dOldAnimationInterval; }
    uint32_t getTotalFrames() const { return m_uTotalFrames; }
    bool isNextDeltaTimeZero() const { return m_bNextDeltaTimeZero; }
    void setNextDeltaTimeZero(bool zero) { m_bNextDeltaTimeZero = zero; }
    bool isSendCleanupToScene() const { return m_bSendCleanupToScene; }

protected:
    // Frame step 8: the border node over the whole frame, then the design viewport again.
    void drawLetterboxBorder();
    void releaseStatsLabels();

    // Letterbox border: the batch node of the bar tiles, the sizes it was built for and its
    // drawing scale.
    CCSpriteBatchNode* m_pBorderNode = nullptr;
    CCSize m_obBorderFrameSize;
    CCSize m_obBorderDesignSize;
    float m_fBorderScaleX = 1.0f;
    float m_fBorderScaleY = 1.0f;

    // Owned services.
    CCScheduler* m_pScheduler = nullptr;
    CCActionManager* m_pActionManager = nullptr;
    CCTouchDispatcher* m_pTouchDispatcher = nullptr;
    CCKeypadDispatcher* m_pKeypadDispatcher = nullptr;
    CCAccelerometer* m_pAccelerometer = nullptr;

    // Timing.
    float m_fDeltaTime = 0.0f;
    bool m_bPurgeDirecotorInNextLoop = false;
    CCEGLViewProtocol* m_pobOpenGLView = nullptr;
    double m_dAnimationInterval = 0.0;
    double m_dOldAnimationInterval = 0.0;
    bool m_bDisplayStats = false;
    float m_fAccumDt = 0.0f;
    float m_fFrameRate = 0.0f;
    // The statistics labels.
    CCLabelAtlas* m_pFPSLabel = nullptr;
    CCLabelAtlas* m_pSPFLabel = nullptr;
    CCLabelAtlas* m_pDrawsLabel = nullptr;
    bool m_bPaused = false;
    uint32_t m_uTotalFrames = 0;
    uint32_t m_uFrames = 0;
    float m_fSecondsPerFrame = 0.0f;

    // Scenes.
    CCScene* m_pRunningScene = nullptr;
    CCScene* m_pNextScene = nullptr;
    bool m_bSendCleanupToScene = false;
    CCArray* m_pobScenesStack = nullptr;

    // Clock.
    cc_timeval* m_pLastUpdate = nullptr;
    bool m_bNextDeltaTimeZero = false;

    ccDirectorProjection m_eProjection = kCCDirectorProjection3D;
    CCSize m_obWinSizeInPoints;
    float m_fContentScaleFactor = 1.0f;
    std::string m_szFPS;
    CCDirectorDelegate* m_pProjectionDelegate = nullptr;
};

// The director driven by the frame driver (CCDirectorCaller).
class CCDisplayLinkDirector : public CCDirector {
public:
    CCDisplayLinkDirector() = default;

    // Purge when requested; nothing while stopped; else draw and drain the pool.
    void mainLoop() override;
    // Stores the interval; while running, restarts the animation with it.
    void setAnimationInterval(double interval) override;
    // Reads the clock, runs, and hands the interval to the application's frame driver.
    void startAnimation() override;
    // The frame driver keeps firing, but the main loop does nothing.
    void stopAnimation() override;
    bool isInvalid() const { return m_bInvalid; }

protected:
    bool m_bInvalid = false;
};

}  // namespace engine
