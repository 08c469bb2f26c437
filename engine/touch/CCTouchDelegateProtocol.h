#pragma once
// The interfaces between the view, the touch dispatcher and the objects that take touches.
namespace engine {

class CCTouch;
class CCSet;

// The event that rides along with every touch call.  Nothing fills it: it is always null.
class CCEvent {};

// Receives the view's sets of touches.  The touch dispatcher implements it; the view holds
// one.
class EGLTouchDelegate {
public:
    virtual ~EGLTouchDelegate() = default;
    virtual void touchesBegan(CCSet* touches, CCEvent* event) = 0;
    virtual void touchesMoved(CCSet* touches, CCEvent* event) = 0;
    virtual void touchesEnded(CCSet* touches, CCEvent* event) = 0;
    virtual void touchesCancelled(CCSet* touches, CCEvent* event) = 0;
};

// Implemented by everything that takes touches; such an object is always also a CCObject.
// Targeted handlers get the single-touch operations, standard handlers the set operations.
class CCTouchDelegate {
public:
    virtual ~CCTouchDelegate() = default;

    // Answers whether this delegate claims the touch; only claimed touches are followed.
    virtual bool ccTouchBegan(CCTouch* touch, CCEvent* event);
    virtual void ccTouchMoved(CCTouch* touch, CCEvent* event);
    virtual void ccTouchEnded(CCTouch* touch, CCEvent* event);
    virtual void ccTouchCancelled(CCTouch* touch, CCEvent* event);

    virtual void ccTouchesBegan(CCSet* touches, CCEvent* event);
    virtual void ccTouchesMoved(CCSet* touches, CCEvent* event);
    virtual void ccTouchesEnded(CCSet* touches, CCEvent* event);
    virtual void ccTouchesCancelled(CCSet* touches, CCEvent* event);
};

// A delegate meant for targeted registration; the same defaults.
class CCTargetedTouchDelegate : public CCTouchDelegate {
public:
    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;
};

}  // namespace engine
