/*
 * Keeps parameter values by name hash and restores them from the defaults of a controller
 * template. Set binds the template and loads its defaults; both Reset forms need that binding and
 * otherwise do nothing.
 */
#include "framework/entity/machine/rpx_parameter.h"

#include "framework/entity/machine/cpx_template.h"
#include "platform/core/numeric.h"

namespace keln {

int32_t RpxParameter::GetInt(int32_t nameHash) const {
    return SaturatingCast<int32_t>(static_cast<double>(GetFloat(nameHash)));
}

void RpxParameter::Reset() {
    if (!_paramters) return;
    for (const auto& parameter : *_paramters) _hash.Set(parameter->nameHash, parameter->defaultValue);
}

void RpxParameter::Reset(int32_t nameHash) {
    CpxParameter* parameter = nullptr;
    if (_cpx && _cpx->TryGet(nameHash, parameter)) _hash.Set(nameHash, parameter->defaultValue);
}

void RpxParameter::Add(const RpxParameter& other) {
    // Adding a map to itself would write to it while walking it.
    if (&other == this) return;
    for (int32_t i = 0; i < other._hash.Count(); ++i) {
        int32_t key = 0;
        float value = 0;
        other._hash.Get(i, key, value);
        _hash.Set(key, value);
    }
}

void RpxParameter::Clear() {
    _hash.Clear();
    _paramters = nullptr;
    _cpx = nullptr;
}

void RpxParameter::Set(std::shared_ptr<CpxController> cpx) {
    _hash.Clear();
    _cpx = std::move(cpx);
    // Points into the template's own list, so _cpx must be held as long as this pointer is used.
    _paramters = _cpx ? &_cpx->parameters : nullptr;
    Reset();
}

}  // namespace keln
