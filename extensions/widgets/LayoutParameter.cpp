/*
 * Builds and clones the placement data that layouts read from their widgets. A clone runs in two
 * virtual steps: createCloneInstance makes an empty object of the right class, then copyProperties
 * fills it, base margin first. A new subclass must override both, or its clones lose their type or
 * their own values.
 */
#include "extensions/widgets/LayoutParameter.h"

namespace engine {
namespace ui {

namespace {

// The reference from new goes to the autorelease pool, so a caller that keeps the parameter must
// retain it.
template <class T>
T* createAutoreleased() {
    T* parameter = new T();
    parameter->autorelease();
    return parameter;
}

}  // namespace

LayoutParameter* LayoutParameter::create() { return createAutoreleased<LayoutParameter>(); }

LayoutParameter* LayoutParameter::clone() {
    LayoutParameter* copy = createCloneInstance();
    copy->copyProperties(this);
    return copy;
}

LayoutParameter* LayoutParameter::createCloneInstance() { return create(); }

void LayoutParameter::copyProperties(LayoutParameter* model) { m_margin = model->m_margin; }

LinearLayoutParameter* LinearLayoutParameter::create() { return createAutoreleased<LinearLayoutParameter>(); }

LayoutParameter* LinearLayoutParameter::createCloneInstance() { return create(); }

void LinearLayoutParameter::copyProperties(LayoutParameter* model) {
    LayoutParameter::copyProperties(model);
    // The kind check guards the cast; a model of another kind passes on only its margin.
    if (model->getLayoutType() == kLayoutParameterLinear) {
        m_gravity = static_cast<LinearLayoutParameter*>(model)->m_gravity;
    }
}

RelativeLayoutParameter* RelativeLayoutParameter::create() {
    return createAutoreleased<RelativeLayoutParameter>();
}

LayoutParameter* RelativeLayoutParameter::createCloneInstance() { return create(); }

void RelativeLayoutParameter::copyProperties(LayoutParameter* model) {
    LayoutParameter::copyProperties(model);
    if (model->getLayoutType() == kLayoutParameterRelative) {
        auto* relative = static_cast<RelativeLayoutParameter*>(model);
        m_relativeAlign = relative->m_relativeAlign;
        m_relativeLayoutName = relative->m_relativeLayoutName;
        m_relativeWidgetName = relative->m_relativeWidgetName;
    }
}

}  // namespace ui
}  // namespace engine
