#include "Classes/standins/uitoolkit/UIEffectsManager.h"

#include "engine/support/CCLog.h"

UIEffectsManager* UIEffectsManager::getInstance() {
    static UIEffectsManager* const instance = new UIEffectsManager();
    return instance;
}

void UIEffectsManager::playEffect(int type, engine::CCNode* parent, bool loop) {
    if (m_calls.empty()) CCLog("ui effects: stand-in, effects are not played");
    m_calls.push_back({type, parent, loop});
}
