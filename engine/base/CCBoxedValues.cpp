/*
 * Creates boxes that belong to the autorelease pool, so a caller keeping one must retain it, and
 * hands integer, bool and float boxes to the visitor overload for their own type.
 */
#include "engine/base/CCBoxedValues.h"

#include "engine/base/CCDataVisitor.h"

namespace engine {

CCInteger* CCInteger::create(int v) {
    CCInteger* box = new CCInteger(v);
    box->autorelease();
    return box;
}

void CCInteger::acceptVisitor(CCDataVisitor& visitor) {
    visitor.visit(this);
}

CCBool* CCBool::create(bool v) {
    CCBool* box = new CCBool(v);
    box->autorelease();
    return box;
}

void CCBool::acceptVisitor(CCDataVisitor& visitor) {
    visitor.visit(this);
}

void CCFloat::acceptVisitor(CCDataVisitor& visitor) {
    visitor.visit(this);
}

CCDouble* CCDouble::create(double v) {
    CCDouble* box = new CCDouble(v);
    box->autorelease();
    return box;
}

}  // namespace engine
