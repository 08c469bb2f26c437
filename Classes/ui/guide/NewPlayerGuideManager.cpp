/*
 * Keeps a pointer to the one tutorial overlay and passes step and touch requests on to it, making
 * the overlay on demand. The scene owns the overlay, so the pointer must be dropped when the panel
 * goes: removeGuidePanel and panelDestroyed do that. Creation can fail, so callers test the
 * pointer again after showGuidePanel.
 */
#include "Classes/ui/guide/NewPlayerGuideManager.h"

#include "Classes/ui/guide/NewPlayerGuidePanel.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/support/CCLog.h"

using namespace engine;

int NewPlayerGuideManager::firstStepOfSegment(int segment) {
    static const int kFirstSteps[] = {3, 6, 10, 12, 15, 19, 21, 24, 27, 30, 35};
    // Segment 3 gives entry 2, step 10; segments 0 and 12 give 0.
    if (segment < 1 || segment > 11) return 0;
    return kFirstSteps[segment - 1];
}

void NewPlayerGuideManager::showGuidePanel() {
    if (m_pGuidePanel != nullptr) return;
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    if (scene == nullptr) {
        // Nothing to lay it over: the next call made with a scene builds it.
        CCLog("NewPlayerGuideManager: no running scene, no overlay");
        return;
    }
    NewPlayerGuidePanel* panel = NewPlayerGuidePanel::create();
    if (panel == nullptr) return;
    m_pGuidePanel = panel;
    // setStep finds the overlay again by this tag.
    panel->setTag(NewPlayerGuidePanel::kTag);
    panel->setGuideTouchEnable(false);
    scene->addChild(panel, NewPlayerGuidePanel::kZOrder);
}

void NewPlayerGuideManager::setStep(int step) {
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    // The held panel may belong to another scene, so the running one is searched. A node of
    // another type under the tag counts as absent.
    m_pGuidePanel = scene != nullptr ? dynamic_cast<NewPlayerGuidePanel*>(scene->getChildByTag(NewPlayerGuidePanel::kTag))
                                     : nullptr;
    if (m_pGuidePanel == nullptr) showGuidePanel();
    if (m_pGuidePanel != nullptr) m_pGuidePanel->setStep(step);
}

void NewPlayerGuideManager::jumpStep(int step) {
    if (m_pGuidePanel == nullptr) showGuidePanel();
    if (m_pGuidePanel != nullptr) m_pGuidePanel->jumpStep(step);
}

void NewPlayerGuideManager::setTouchEnable(bool on) {
    if (m_pGuidePanel == nullptr) showGuidePanel();
    if (m_pGuidePanel != nullptr) m_pGuidePanel->setGuideVisible(on);
    CCDirector::sharedDirector()->setDepthTest(on);
}

void NewPlayerGuideManager::removeGuidePanel() {
    if (m_pGuidePanel == nullptr) return;
    NewPlayerGuidePanel* panel = m_pGuidePanel;
    // Cleared before removal, so the panel's destructor finds nothing left to forget.
    m_pGuidePanel = nullptr;
    panel->removeFromParentAndCleanup(true);
}

void NewPlayerGuideManager::setGuideTouchEnable(bool on) {
    if (m_pGuidePanel != nullptr) m_pGuidePanel->setGuideTouchEnable(on);
}

void NewPlayerGuideManager::startSegment(int segment) {
    m_nSegment = segment;
    jumpStep(firstStepOfSegment(segment));
}

void NewPlayerGuideManager::panelDestroyed(NewPlayerGuidePanel* panel) {
    // A late call from an older panel must not clear the pointer to its successor.
    if (m_pGuidePanel == panel) m_pGuidePanel = nullptr;
}
