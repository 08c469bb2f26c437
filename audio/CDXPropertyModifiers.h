#pragma once
// Fades: a property modifier moves one float property of a sound object from a start value
// to an end value along a curve, driven by a progress value 0..1 that its caller supplies.
#include <memory>
#include <typeinfo>

#include "audio/CDAudioProtocols.h"

namespace audio {
namespace platform {

enum tCDInterpolationType {
    InterpolationLinear = 0,
    InterpolationSCurve = 1,
    InterpolationExponential = 2,
};

class CDFloatInterpolator {
public:
    CDFloatInterpolator(int type, float startVal, float endVal);
    // t >= 1 (or not a number) gives `end`; an unknown type gives 0.
    float interpolate(float t) const;

    float start() const { return start_; }
    void setStart(float value) { start_ = value; }
    float end() const { return end_; }
    void setEnd(float value) { end_ = value; }
    int interpolationType() const { return interpolationType_; }
    void setInterpolationType(int type) { interpolationType_ = type; }

private:
    float start_;
    float end_;
    int interpolationType_;
};

// The base drives the hooks; subclasses bind them to one property of their kind of target.
// Any target is accepted: a target of another kind makes the hooks do nothing.
class CDPropertyModifier {
public:
    CDPropertyModifier(std::shared_ptr<CDAudioInterruptProtocol> target, int interpolationType, float startVal,
                       float endVal);
    virtual ~CDPropertyModifier() = default;
    CDPropertyModifier(const CDPropertyModifier&) = delete;
    CDPropertyModifier& operator=(const CDPropertyModifier&) = delete;

    void init(std::shared_ptr<CDAudioInterruptProtocol> target, int interpolationType, float startVal, float endVal);
    void modify(float t);

    float startValue() const { return startValue_; }
    void setStartValue(float value);
    float endValue() const { return endValue_; }
    void setEndValue(float value);
    int interpolationType() const { return interpolator_->interpolationType(); }
    void setInterpolationType(int type) { interpolator_->setInterpolationType(type); }
    bool stopTargetWhenComplete() const { return stopTargetWhenComplete_; }
    void setStopTargetWhenComplete(bool value) { stopTargetWhenComplete_ = value; }
    const std::shared_ptr<CDAudioInterruptProtocol>& target() const { return target_; }

protected:
    virtual void _setTargetProperty(float) {}
    virtual float _getTargetProperty() { return 0.0f; }
    virtual void _stopTarget() {}
    // The kind of target the modifier is meant for (never consulted).
    virtual const std::type_info& _allowableType() const { return typeid(CDAudioInterruptProtocol); }

    std::unique_ptr<CDFloatInterpolator> interpolator_;
    float startValue_ = 0.0f;
    float endValue_ = 0.0f;
    std::shared_ptr<CDAudioInterruptProtocol> target_;
    bool stopTargetWhenComplete_ = false;
};

class CDSoundSourceFader : public CDPropertyModifier {
public:
    using CDPropertyModifier::CDPropertyModifier;

protected:
    void _setTargetProperty(float value) override;
    float _getTargetProperty() override;
    void _stopTarget() override;
    const std::type_info& _allowableType() const override;
};

class CDSoundSourcePanner : public CDPropertyModifier {
public:
    using CDPropertyModifier::CDPropertyModifier;

protected:
    void _setTargetProperty(float value) override;
    float _getTargetProperty() override;
    void _stopTarget() override;
    const std::type_info& _allowableType() const override;
};

class CDSoundSourcePitchBender : public CDPropertyModifier {
public:
    using CDPropertyModifier::CDPropertyModifier;

protected:
    void _setTargetProperty(float value) override;
    float _getTargetProperty() override;
    void _stopTarget() override;
    const std::type_info& _allowableType() const override;
};

class CDSoundEngineFader : public CDPropertyModifier {
public:
    using CDPropertyModifier::CDPropertyModifier;

protected:
    void _setTargetProperty(float value) override;
    float _getTargetProperty() override;
    void _stopTarget() override;
    const std::type_info& _allowableType() const override;
};

class CDLongAudioSourceFader : public CDPropertyModifier {
public:
    using CDPropertyModifier::CDPropertyModifier;

protected:
    void _setTargetProperty(float value) override;
    float _getTargetProperty() override;
    void _stopTarget() override;
    const std::type_info& _allowableType() const override;
};

}  // namespace platform
}  // namespace audio
