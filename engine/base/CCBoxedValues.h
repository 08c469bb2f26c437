#pragma once
// Boxes for plain values, so that they can sit in containers or ride on notifications (the
// game posts screen types as CCInteger).  Every box is immutable after construction.
#include "engine/base/CCObject.h"

namespace engine {

class CCInteger : public CCObject {
public:
    explicit CCInteger(int v) : m_nValue(v) {}
    // Autoreleased.
    static CCInteger* create(int v);
    int getValue() const { return m_nValue; }
    void acceptVisitor(CCDataVisitor& visitor) override;

private:
    int m_nValue;
};

class CCBool : public CCObject {
public:
    explicit CCBool(bool v) : m_bValue(v) {}
    // Autoreleased.
    static CCBool* create(bool v);
    bool getValue() const { return m_bValue; }
    void acceptVisitor(CCDataVisitor& visitor) override;

private:
    bool m_bValue;
};

// The box the visitor's float operation takes.  The engine itself never makes one.
class CCFloat : public CCObject {
public:
    explicit CCFloat(float v) : m_fValue(v) {}
    float getValue() const { return m_fValue; }
    void acceptVisitor(CCDataVisitor& visitor) override;

private:
    float m_fValue;
};

// A boxed double.  The engine makes none; the configuration's number lookup accepts one.
// It has no visitor operation of its own, so a visitor meets it as a plain object.
class CCDouble : public CCObject {
public:
    explicit CCDouble(double v) : m_dValue(v) {}
    // Autoreleased.
    static CCDouble* create(double v);
    double getValue() const { return m_dValue; }

private:
    double m_dValue;
};

}  // namespace engine
