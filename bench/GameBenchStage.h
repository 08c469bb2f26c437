#pragma once
// The start of a benchmark of the game's screens on the build's bundle, without a surface:
// the bundle as the resource root, a 640 x 960 detached view under the director with the
// client's design size, the language file, every table, the common sheet and the registrations
// of wireGameServices().  GL calls go where the caller's recorder sends them.
#include "Classes/AppWiring.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/utils/GameSheets.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "engine/base/CCDirector.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GLRecorderLimits.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/MainThread.h"

namespace bench {

inline void setUpGameOnBundle(const char* bundle) {
    engine::markMainThread();
    engine::gl::answerPhoneLimits();
    engine::CCFileUtilsLinux::setBundleRoot(bundle);
    engine::CCFileUtils::purgeFileUtils();
    engine::EAGLView::createDetached(640, 960);
    engine::CCDirector::sharedDirector()->setOpenGLView(engine::CCEGLView::sharedOpenGLView());
    engine::CCEGLView::sharedOpenGLView()->setDesignResolutionSize(640, 960, engine::kResolutionShowAll);
    SmartRes::getInstance()->initResolution();
    LangMgr::getInstance()->loadLangFile();
    GameManager::getInstance()->loadAllConfig();
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("image/ui/common/commonUI.plist");
    loadGameSheets();
    wireGameServices();
}

}  // namespace bench
