/*
 * Provides neutral component defaults: enabled, no owner, empty update, enter and exit hooks, and
 * success from init and serialize, so a subclass overrides only what it needs.
 */
#include "engine/base/CCComponent.h"

namespace engine {

CCComponent::CCComponent() : m_pOwner(nullptr), m_bEnabled(true) {}

CCComponent::~CCComponent() = default;

CCComponent* CCComponent::create() {
    CCComponent* component = new CCComponent();
    if (!component->init()) {
        // Not autoreleased yet, so plain delete is enough.
        delete component;
        return nullptr;
    }
    component->autorelease();
    return component;
}

void CCComponent::update(float) {}

bool CCComponent::init() { return true; }

void CCComponent::onEnter() {}

void CCComponent::onExit() {}

bool CCComponent::serialize(void*) { return true; }

bool CCComponent::isEnabled() const { return m_bEnabled; }

void CCComponent::setEnabled(bool enabled) { m_bEnabled = enabled; }

}  // namespace engine
