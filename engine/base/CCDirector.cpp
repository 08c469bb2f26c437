/*
 * Drives the program frame by frame and owns the services a frame needs: scheduler, action
 * manager, input dispatchers and scene stack. mainLoop calls drawScene, which measures the time
 * step, updates the scheduler, switches to a waiting scene, draws, swaps the buffers, and then
 * returns so that the autorelease pool can be popped. Scene changes and end() are recorded as a
 * pointer or flag and carried out at a fixed point of a later step, not inside the call.
 * m_pLastUpdate is the time base shared by the frame, resume and startAnimation, and m_bInvalid
 * tells mainLoop to skip drawing. Teardown runs through purgeDirector, whose final release leads
 * to the destructor.
 */
#include "engine/base/CCDirector.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "engine/actions/CCActionManager.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCConfiguration.h"
#include "engine/base/CCNode.h"
#include "engine/base/CCScene.h"
#include "engine/base/CCScheduler.h"
#include "engine/base/FrameClock.h"
#include "engine/base/PurgeRegistry.h"
#include "engine/keypad/CCKeypadDispatcher.h"
#include "engine/labels/CCLabelAtlas.h"
#include "engine/math/kmGLMatrix.h"
#include "engine/platform/CCAccelerometer.h"
#include "engine/platform/CCApplication.h"
#include "engine/platform/CCEGLViewProtocol.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/platform/GL.h"
#include "engine/platform/GLPendingDraw.h"
#include "engine/shaders/ShaderTime.h"
#include "engine/shaders/ccGLStateCache.h"
#include "engine/shaders/ccQuadQueue.h"
#include "engine/sprites/CCSpriteBatchNode.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/touch/CCTouch.h"
#include "engine/touch/CCTouchDispatcher.h"

namespace engine {
namespace {

// Set by sharedDirector and cleared by the destructor, so it is null before the first use and
// again after a purge.
CCDirector* s_SharedDirector = nullptr;
uint32_t g_drawCalls = 0;

// Takes the pointer by reference and nulls it, so a second call does nothing. The labels and
// border node depend on this: purgeDirector clears them and the destructor goes over them again.
template <typename T>
void releaseAndClear(T*& object) {
    if (object != nullptr) {
        object->release();
        object = nullptr;
    }
}

// The services this library knows; caches of later libraries register themselves when they
// are first made.
void registerKnownPurges() {
    // This only records the functions; they are called when purgeDirector reaches runPurges.
    registerPurge(PurgeRank::FileUtils, &CCFileUtils::purgeFileUtils);
    registerPurge(PurgeRank::Configuration, &CCConfiguration::purgeConfiguration);
    registerPurge(PurgeRank::UserDefaults, &CCUserDefault::purgeSharedUserDefault);
    registerPurge(PurgeRank::NotificationCenter, &CCNotificationCenter::purgeNotificationCenter);
    registerPurge(PurgeRank::GLStateCache, &ccGLInvalidateStateCache);
}

// The shaders' time uniforms: frames drawn times the animation interval, in seconds.
float directorShaderTime() {
    // existingDirector is used so that asking for the time cannot create a director. At an
    // interval of 1/60, 120 frames give 2 seconds.
    CCDirector* director = CCDirector::existingDirector();
    if (director == nullptr) return 0.0f;
    return static_cast<float>(director->getTotalFrames() * director->getAnimationInterval());
}

CCPoint convertWithDirector(const CCPoint& point) {
    CCDirector* director = CCDirector::existingDirector();
    // Without a director or a view there is nothing to convert against, so the point comes back
    // unchanged.
    if (director == nullptr || director->getOpenGLView() == nullptr) return point;
    return director->convertToGL(point);
}

}  // namespace

// Returns a reference, so a caller can reset the counter as well as read it.
uint32_t& drawCallCount() {
    // Quads the renderer holds back are draws already asked for: counted once sent.
    gl::flushPendingDraw();
    return g_drawCalls;
}

CCDirector* CCDirector::sharedDirector() {
    if (s_SharedDirector == nullptr) {
        // The pointer is set before init runs, so code called from init that asks for the director
        // gets this object instead of creating a second one.
        s_SharedDirector = new CCDisplayLinkDirector();
        s_SharedDirector->init();
    }
    return s_SharedDirector;
}

CCDirector* CCDirector::existingDirector() {
    return s_SharedDirector;
}

CCDirector::CCDirector() = default;

bool CCDirector::init() {
    // 1. Defaults from the configuration (no configuration file is loaded: these are the
    //    defaults unless a caller stored values first).
    CCConfiguration* conf = CCConfiguration::sharedConfiguration();
    const double fps = conf->getNumber("engine.fps", 60.0);
    // The setting is frames per second and the field is seconds per frame: the default 60 gives
    // about 0.0167.
    m_dAnimationInterval = 1.0 / fps;
    m_dOldAnimationInterval = m_dAnimationInterval;
    m_bDisplayStats = conf->getBool("engine.display_fps", false);
    const char* projection = conf->getCString("engine.gl.projection", "3d");
    // Set before the comparisons so that an unrecognised text leaves the 3D projection in force.
    m_eProjection = kCCDirectorProjection3D;
    if (projection != nullptr) {
        if (strcmp(projection, "3d") == 0) {
            m_eProjection = kCCDirectorProjection3D;
        } else if (strcmp(projection, "2d") == 0) {
            m_eProjection = kCCDirectorProjection2D;
        } else if (strcmp(projection, "custom") == 0) {
            m_eProjection = kCCDirectorProjectionCustom;
        }
    }
    // The pixel format of textures made from images with alpha; any other text leaves the
    // setting as it is.
    const char* pngFormat = conf->getCString("engine.texture.pixel_format_for_png", "rgba8888");
    if (pngFormat != nullptr) {
        if (strcmp(pngFormat, "rgba8888") == 0) {
            CCTexture2D::setDefaultAlphaPixelFormat(ccPixelFormat::RGBA8888);
        } else if (strcmp(pngFormat, "rgba4444") == 0) {
            CCTexture2D::setDefaultAlphaPixelFormat(ccPixelFormat::RGBA4444);
        } else if (strcmp(pngFormat, "rgba5551") == 0) {
            CCTexture2D::setDefaultAlphaPixelFormat(ccPixelFormat::RGB5A1);
        }
    }
    CCTexture2D::PVRImagesHavePremultipliedAlpha(conf->getBool("engine.texture.pvrv2_has_alpha_premultiplied", false));

    // 2. Plain state.
    m_pBorderNode = nullptr;
    m_pRunningScene = nullptr;
    m_pNextScene = nullptr;
    m_pobScenesStack = new CCArray();
    m_pobScenesStack->init();
    m_pProjectionDelegate = nullptr;
    m_fAccumDt = 0.0f;
    m_fFrameRate = 0.0f;
    m_pFPSLabel = m_pSPFLabel = m_pDrawsLabel = nullptr;
    m_uTotalFrames = m_uFrames = 0;
    m_szFPS.clear();
    m_szFPS.reserve(10);
    // Allocated here because startAnimation, resume and calculateDeltaTime all write through this
    // pointer without testing it.
    m_pLastUpdate = new cc_timeval{0, 0};
    m_bNextDeltaTimeZero = false;
    m_fSecondsPerFrame = 0.0f;
    m_bPaused = false;
    m_bPurgeDirecotorInNextLoop = false;
    m_obWinSizeInPoints = CCSizeZero;
    m_pobOpenGLView = nullptr;
    m_fContentScaleFactor = 1.0f;

    // 3. Scheduler and action manager; the action manager steps first in every frame.
    m_pScheduler = new CCScheduler();
    m_pActionManager = new CCActionManager();
    m_pScheduler->scheduleUpdateForTarget(m_pActionManager, INT_MIN, false);

    // 4. Input.
    m_pTouchDispatcher = new CCTouchDispatcher();
    m_pTouchDispatcher->init();
    m_pKeypadDispatcher = new CCKeypadDispatcher();
    m_pAccelerometer = new CCAccelerometer();

    // 5. The first autorelease pool.
    CCPoolManager::sharedPoolManager()->push();

    registerKnownPurges();
    // The two hooks are free functions that look the director up on every call, so they hold no
    // pointer to this object and still work after it has been destroyed.
    setViewToGLConverter(&convertWithDirector);
    setShaderTimeSource(&directorShaderTime);
    return true;
}

CCDirector::~CCDirector() {
    releaseAndClear(m_pBorderNode);
    releaseAndClear(m_pFPSLabel);
    releaseAndClear(m_pSPFLabel);
    releaseAndClear(m_pDrawsLabel);
    releaseAndClear(m_pRunningScene);
    releaseAndClear(m_pobScenesStack);
    releaseAndClear(m_pScheduler);
    releaseAndClear(m_pActionManager);
    releaseAndClear(m_pTouchDispatcher);
    releaseAndClear(m_pKeypadDispatcher);
    // The accelerometer is owned outright and deleted, unlike the reference-counted members above.
    delete m_pAccelerometer;
    m_pAccelerometer = nullptr;

    // The pools are dealt with after the members, because destructors run by the releases above
    // may still autorelease objects.
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::purgePoolManager();

    delete m_pLastUpdate;
    m_pLastUpdate = nullptr;
    // The test keeps the destruction of some other director from clearing the shared pointer.
    if (s_SharedDirector == this) s_SharedDirector = nullptr;
}

long CCDirector::getClassTypeInfo() {
    // The hash is computed on the first call and kept for later ones.
    static const long id = static_cast<long>(typeNameHash(kTypeName));
    return id;
}

// ---- services ----

CCScheduler* CCDirector::getScheduler() {
    return m_pScheduler;
}

// The new scheduler is retained before the old one is released. The action manager is not moved
// over: init schedules it on the scheduler it creates, so a replacement has to be given it
// separately or actions stop advancing. drawScene and purgeDirector use the scheduler without a
// null test, so one must be in place when they run.
void CCDirector::setScheduler(CCScheduler* scheduler) {
    if (m_pScheduler == scheduler) return;
    if (scheduler != nullptr) scheduler->retain();
    if (m_pScheduler != nullptr) m_pScheduler->release();
    m_pScheduler = scheduler;
}

CCActionManager* CCDirector::getActionManager() {
    return m_pActionManager;
}

// This swaps the reference but does not touch the scheduler, where init registered the first
// action manager for updates.
void CCDirector::setActionManager(CCActionManager* actionManager) {
    if (m_pActionManager == actionManager) return;
    if (actionManager != nullptr) actionManager->retain();
    if (m_pActionManager != nullptr) m_pActionManager->release();
    m_pActionManager = actionManager;
}

CCTouchDispatcher* CCDirector::getTouchDispatcher() {
    return m_pTouchDispatcher;
}

void CCDirector::setTouchDispatcher(CCTouchDispatcher* touchDispatcher) {
    if (m_pTouchDispatcher == touchDispatcher) return;
    if (touchDispatcher != nullptr) touchDispatcher->retain();
    if (m_pTouchDispatcher != nullptr) m_pTouchDispatcher->release();
    m_pTouchDispatcher = touchDispatcher;
}

CCKeypadDispatcher* CCDirector::getKeypadDispatcher() {
    return m_pKeypadDispatcher;
}

void CCDirector::setKeypadDispatcher(CCKeypadDispatcher* keypadDispatcher) {
    // There is no test for the same object here, so the order matters: retaining first keeps the
    // count above zero when the current dispatcher is passed in again.
    if (keypadDispatcher != nullptr) keypadDispatcher->retain();
    if (m_pKeypadDispatcher != nullptr) m_pKeypadDispatcher->release();
    m_pKeypadDispatcher = keypadDispatcher;
}

CCAccelerometer* CCDirector::getAccelerometer() {
    return m_pAccelerometer;
}

void CCDirector::setAccelerometer(CCAccelerometer* accelerometer) {
    // Ownership passes to the director. Without this test, setting the current accelerometer again
    // would delete it and keep a dangling pointer.
    if (m_pAccelerometer != accelerometer) {
        delete m_pAccelerometer;
        m_pAccelerometer = accelerometer;
    }
}

float CCDirector::getDeltaTime() {
    return m_fDeltaTime;
}

// ---- scenes, pause, end ----

void CCDirector::runWithScene(CCScene* scene) {
    CC_REFUSE_IF(scene == nullptr, "runWithScene without a scene");
    m_bSendCleanupToScene = false;
    m_pobScenesStack->addObject(scene);
    // The scene does not start here: setNextScene enters it during the next drawScene.
    // m_pNextScene takes no reference of its own; the running-scene pointer is retained at the
    // switch.
    m_pNextScene = scene;
    startAnimation();
}

void CCDirector::end() {
    // Only a flag is set, so a scene or callback can call this in the middle of a frame without
    // the director being destroyed beneath it.
    m_bPurgeDirecotorInNextLoop = true;
}

void CCDirector::pause() {
    // Without this test a second pause would save the slow interval 0.25 as the old one, and
    // resume would stay at four frames a second.
    if (m_bPaused) return;
    // Must be saved before the next call, which overwrites m_dAnimationInterval.
    m_dOldAnimationInterval = m_dAnimationInterval;
    // Four frames a second: nothing moves, so nothing needs more.
    setAnimationInterval(1 / 4.0);
    m_bPaused = true;
}

void CCDirector::resume() {
    if (!m_bPaused) return;
    setAnimationInterval(m_dOldAnimationInterval);
    // Moves the time base to now, so the paused time is not counted; a clock that fails leaves
    // zero instead.
    if (!frameClock().now(m_pLastUpdate)) *m_pLastUpdate = cc_timeval{0, 0};
    m_bPaused = false;
    m_fDeltaTime = 0;
    // The first frame after a resume steps nothing, whenever it comes.
    m_bNextDeltaTimeZero = true;
}

// ---- the frame ----

void CCDirector::calculateDeltaTime() {
    cc_timeval now{0, 0};
    // When the clock fails, the step is 0 and both m_pLastUpdate and the zero-step flag stay as
    // they are, for the next good reading to use.
    if (!frameClock().now(&now)) {
        m_fDeltaTime = 0;
        return;
    }
    if (m_bNextDeltaTimeZero) {
        m_fDeltaTime = 0;
        m_bNextDeltaTimeZero = false;
    } else {
        // Seconds and microseconds are subtracted separately, and the second part may be negative:
        // from 10 s 900000 us to 11 s 100000 us gives 1 - 0.8 = 0.2.
        m_fDeltaTime = static_cast<float>(now.tv_sec - m_pLastUpdate->tv_sec) +
                       static_cast<float>(now.tv_usec - m_pLastUpdate->tv_usec) / 1000000.0f;
        // A clock that was set back would give a negative step, which is replaced by 0.
        if (!(m_fDeltaTime > 0.0f)) m_fDeltaTime = 0.0f;
    }
    *m_pLastUpdate = now;
}

void CCDirector::drawScene() {
    calculateDeltaTime();
    // A pause stops the scheduler, and with it whatever is driven from there, while the scene
    // below is still drawn.
    if (!m_bPaused) m_pScheduler->update(m_fDeltaTime);

    gl::api().glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Switching after the scheduler update lets a scene requested during that update appear in
    // this same frame, and keeps the old scene in place until the update has finished.
    if (m_pNextScene != nullptr) setNextScene();

    // The matching pop restores the matrix, so changes made while drawing do not carry over into
    // the next frame.
    kmGLPushMatrix();
    if (m_pRunningScene != nullptr) m_pRunningScene->visit();
    if (m_bDisplayStats) showStats();
    drawLetterboxBorder();
    kmGLPopMatrix();
    // The frame's last queued quads, before the swap (which is no GL call).
    ccQuadQueueFlush();

    // Paused frames count too, and directorShaderTime reads this total.
    m_uTotalFrames++;

    if (m_pobOpenGLView != nullptr) m_pobOpenGLView->swapBuffers();

    if (m_bDisplayStats) {
        cc_timeval now{0, 0};
        if (frameClock().now(&now)) {
            // Measured from the time base taken at the start of the frame until after the swap, so
            // it covers update, drawing and swap together.
            m_fSecondsPerFrame = static_cast<float>(now.tv_sec - m_pLastUpdate->tv_sec) +
                                 static_cast<float>(now.tv_usec - m_pLastUpdate->tv_usec) / 1000000.0f;
        }
    }
}

void CCDirector::setNextScene() {
    if (m_pRunningScene != nullptr) {
        m_pRunningScene->onExitTransitionDidStart();
        m_pRunningScene->onExit();
        // runWithScene clears this flag, so a scene replaced that way leaves the stage without
        // cleanup.
        if (m_bSendCleanupToScene) m_pRunningScene->cleanup();
        m_pRunningScene->release();
    }
    m_pRunningScene = m_pNextScene;
    if (m_pRunningScene != nullptr) m_pRunningScene->retain();
    // Cleared before onEnter, so a scene that asks for another one while entering does not have
    // its request wiped out; the next frame handles it.
    m_pNextScene = nullptr;
    if (m_pRunningScene != nullptr) {
        m_pRunningScene->onEnter();
        m_pRunningScene->onEnterTransitionDidFinish();
    }
}

void CCDirector::purgeDirector() {
    // Timers and touch delegates go first, so that they are not called on objects being torn down
    // below.
    m_pScheduler->unscheduleAll();
    m_pTouchDispatcher->removeAllDelegates();

    if (m_pRunningScene != nullptr) {
        m_pRunningScene->onExitTransitionDidStart();
        m_pRunningScene->onExit();
        // Cleanup is unconditional here, whatever m_bSendCleanupToScene says, since the scene will
        // not be run again by this director.
        m_pRunningScene->cleanup();
        m_pRunningScene->release();
    }
    m_pRunningScene = nullptr;
    m_pNextScene = nullptr;
    m_pobScenesStack->removeAllObjects();
    // Every action still held retains its target, and every node retains the manager: a
    // scene that never ran, or a node outside the running scene with actions, would keep
    // itself and the manager alive past the purge.  No action is stopped.
    m_pActionManager->removeAllActions();

    stopAnimation();

    releaseAndClear(m_pFPSLabel);
    releaseAndClear(m_pSPFLabel);
    releaseAndClear(m_pDrawsLabel);
    releaseAndClear(m_pBorderNode);

    // The shared services are purged after the scene, actions and labels have been let go, as the
    // destructors of those may still use them.
    runPurges();

    if (m_pobOpenGLView != nullptr) {
        CCEGLViewProtocol* view = m_pobOpenGLView;
        // The member is cleared before end(), so code that runs during the shutdown of the view
        // sees a director without one.
        m_pobOpenGLView = nullptr;
        view->end();
    }

    // The last reference: the destructor clears the shared pointer.
    release();
}

// ---- sizes ----

CCSize CCDirector::getWinSizeInPixels() const {
    // Points times the scale factor: 480 by 320 at factor 2 gives 960 by 640.
    return CCSize(m_obWinSizeInPoints.width * m_fContentScaleFactor,
                  m_obWinSizeInPoints.height * m_fContentScaleFactor);
}

CCSize CCDirector::getVisibleSize() {
    // Without a view the whole window size counts as visible, matching the zero origin that
    // getVisibleOrigin returns in that case.
    return m_pobOpenGLView != nullptr ? m_pobOpenGLView->getVisibleSize() : getWinSize();
}

CCPoint CCDirector::getVisibleOrigin() {
    return m_pobOpenGLView != nullptr ? m_pobOpenGLView->getVisibleOrigin() : CCPointZero;
}

void CCDirector::setContentScaleFactor(float scaleFactor) {
    // Setting the current value again does nothing, which avoids rebuilding the stats labels.
    if (scaleFactor != m_fContentScaleFactor) {
        m_fContentScaleFactor = scaleFactor;
        createStatsLabel();
    }
}

// ---- the display-link director ----

void CCDisplayLinkDirector::mainLoop() {
    // Tested before m_bInvalid, so a requested end is carried out even when the animation has been
    // stopped.
    if (m_bPurgeDirecotorInNextLoop) {
        m_bPurgeDirecotorInNextLoop = false;
        purgeDirector();  // deletes this: touch nothing after it
        return;
    }
    if (m_bInvalid) return;
    drawScene();
    // Popped once the frame is over, so objects autoreleased while updating and drawing last until
    // the buffers have been swapped.
    CCPoolManager::sharedPoolManager()->pop();
}

void CCDisplayLinkDirector::setAnimationInterval(double interval) {
    m_dAnimationInterval = interval;
    // While stopped, the value is only stored, and startAnimation passes it on later. While
    // running, the restart hands it to the application at once and also resets the time base.
    if (!m_bInvalid) {
        stopAnimation();
        startAnimation();
    }
}

void CCDisplayLinkDirector::startAnimation() {
    // Restarting the time base keeps the time spent stopped out of the next step.
    if (!frameClock().now(m_pLastUpdate)) *m_pLastUpdate = cc_timeval{0, 0};
    m_bInvalid = false;
    CCApplication::sharedApplication()->setAnimationInterval(m_dAnimationInterval);
}

void CCDisplayLinkDirector::stopAnimation() {
    // Just the flag changes: mainLoop may still be called, but it returns before drawing and
    // before popping the pool.
    m_bInvalid = true;
}

}  // namespace engine
