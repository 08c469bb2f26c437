/*
 * Moves one float property of a sound object, such as gain, pan or pitch, along a curve. The
 * caller feeds modify() a progress value; the base takes the matching value from its interpolator
 * and hands it to a subclass hook, which casts the shared target to its own kind and calls the
 * setter. No clock runs here, so a fade advances only when modify() is called.
 */
#include "audio/CDXPropertyModifiers.h"

#include <cmath>

#include "audio/CDAudioManager.h"
#include "audio/CDSoundEngine.h"

namespace audio {
namespace platform {

CDFloatInterpolator::CDFloatInterpolator(int type, float startVal, float endVal)
    : start_(startVal), end_(endVal), interpolationType_(type) {}

float CDFloatInterpolator::interpolate(float t) const {
    // The negated test also catches NaN, which fails every ordered comparison. Values below 0 are
    // not clamped: linear from 0 to 10 at t = -0.5 gives -5.
    if (!(t < 1.0f)) return end_;
    float k;
    switch (interpolationType_) {
        case InterpolationLinear:
            k = t;
            break;
        case InterpolationSCurve: {
            double d = t;
            // Flat at both ends: t = 0.25 gives 0.0625 * 2.5 = 0.15625.
            k = static_cast<float>(d * d * (3.0 - 2.0 * d));
            break;
        }
        case InterpolationExponential:
            // Neither end is reached exactly: the rising curve starts at 0, dips to 2^-10 - 0.001
            // just after it and approaches 0.999; t = 1 lands on `end` above.
            if (end_ > start_) {
                k = t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)) - 0.001f;
            } else {
                // Falls fast first: from 1 to 0 at t = 0.5, k = 1 - 2^-5 = 0.96875, so the value
                // is already 0.03125. Equal start and end also land here, where the zero
                // difference cancels k.
                k = 1.0f - std::pow(2.0f, -10.0f * t);
            }
            break;
        default:
            return 0.0f;
    }
    return start_ + (end_ - start_) * k;
}

CDPropertyModifier::CDPropertyModifier(std::shared_ptr<CDAudioInterruptProtocol> target, int interpolationType,
                                       float startVal, float endVal) {
    init(std::move(target), interpolationType, startVal, endVal);
}

// Calling this again reuses the modifier for another fade. It clears the stop flag, so
// setStopTargetWhenComplete(true) has to come afterwards.
void CDPropertyModifier::init(std::shared_ptr<CDAudioInterruptProtocol> target, int interpolationType,
                              float startVal, float endVal) {
    target_ = std::move(target);
    startValue_ = startVal;
    endValue_ = endVal;
    interpolator_ = std::make_unique<CDFloatInterpolator>(interpolationType, startVal, endVal);
    stopTargetWhenComplete_ = false;
}

void CDPropertyModifier::modify(float t) {
    if (t < 1.0f) {
        _setTargetProperty(interpolator_->interpolate(t));
    } else {
        // Completion is not recorded: each further call with t >= 1 sets the end value and, if
        // asked, stops the target again.
        _setTargetProperty(endValue_);
        if (stopTargetWhenComplete_) _stopTarget();
    }
}

void CDPropertyModifier::setStartValue(float value) {
    startValue_ = value;
    interpolator_->setStart(value);
}

void CDPropertyModifier::setEndValue(float value) {
    // modify() uses this copy from t = 1 on and the interpolator's copy before that, so changing
    // just one would make the fade jump at its end.
    endValue_ = value;
    interpolator_->setEnd(value);
}

namespace {
// Null for an empty target or one of another kind, which the hooks test for. The pointer is
// borrowed; target_ keeps the object alive.
template <typename T>
T* as(const std::shared_ptr<CDAudioInterruptProtocol>& target) {
    return dynamic_cast<T*>(target.get());
}
}  // namespace

void CDSoundSourceFader::_setTargetProperty(float value) {
    if (auto* s = as<CDSoundSource>(target_)) s->setGain(value);
}
float CDSoundSourceFader::_getTargetProperty() {
    auto* s = as<CDSoundSource>(target_);
    return s != nullptr ? s->gain() : 0.0f;
}
void CDSoundSourceFader::_stopTarget() {
    if (auto* s = as<CDSoundSource>(target_)) s->stop();
}
const std::type_info& CDSoundSourceFader::_allowableType() const {
    return typeid(CDSoundSource);
}

void CDSoundSourcePanner::_setTargetProperty(float value) {
    if (auto* s = as<CDSoundSource>(target_)) s->setPan(value);
}
float CDSoundSourcePanner::_getTargetProperty() {
    auto* s = as<CDSoundSource>(target_);
    return s != nullptr ? s->pan() : 0.0f;
}
void CDSoundSourcePanner::_stopTarget() {
    if (auto* s = as<CDSoundSource>(target_)) s->stop();
}
const std::type_info& CDSoundSourcePanner::_allowableType() const {
    return typeid(CDSoundSource);
}

void CDSoundSourcePitchBender::_setTargetProperty(float value) {
    if (auto* s = as<CDSoundSource>(target_)) s->setPitch(value);
}
float CDSoundSourcePitchBender::_getTargetProperty() {
    auto* s = as<CDSoundSource>(target_);
    return s != nullptr ? s->pitch() : 0.0f;
}
void CDSoundSourcePitchBender::_stopTarget() {
    if (auto* s = as<CDSoundSource>(target_)) s->stop();
}
const std::type_info& CDSoundSourcePitchBender::_allowableType() const {
    return typeid(CDSoundSource);
}

void CDSoundEngineFader::_setTargetProperty(float value) {
    if (auto* e = as<CDSoundEngine>(target_)) e->setMasterGain(value);
}
float CDSoundEngineFader::_getTargetProperty() {
    auto* e = as<CDSoundEngine>(target_);
    return e != nullptr ? e->masterGain() : 0.0f;
}
void CDSoundEngineFader::_stopTarget() {
    // Stops all sounds of the engine, since the faded gain is the master gain.
    if (auto* e = as<CDSoundEngine>(target_)) e->stopAllSounds();
}
const std::type_info& CDSoundEngineFader::_allowableType() const {
    return typeid(CDSoundEngine);
}

void CDLongAudioSourceFader::_setTargetProperty(float value) {
    if (auto* s = as<CDLongAudioSource>(target_)) s->setVolume(value);
}
float CDLongAudioSourceFader::_getTargetProperty() {
    auto* s = as<CDLongAudioSource>(target_);
    return s != nullptr ? s->volume() : 0.0f;
}
void CDLongAudioSourceFader::_stopTarget() {
    // Completion pauses a long audio source, where the sound source modifiers call stop().
    if (auto* s = as<CDLongAudioSource>(target_)) s->pause();
}
const std::type_info& CDLongAudioSourceFader::_allowableType() const {
    return typeid(CDLongAudioSource);
}

}  // namespace platform
}  // namespace audio
