#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/foundation/containers/hash_map.h"
#include "framework/foundation/vocabulary.h"

namespace keln {

class CpxController;
class CpxParameter;

/// The parameter values of one root controller, by name hash. Every value is a float: a Bool is 1 or 0, an Int a
/// whole float, a Trigger a counter. Hashes never set read as 0. Main thread.
class RpxParameter {
public:
    RpxParameter() : _hash(8) {}

    void SetFloat(int32_t nameHash, float value) { _hash.Set(nameHash, value); }
    float GetFloat(int32_t nameHash) const { return _hash[nameHash]; }
    void SetInt(int32_t nameHash, int32_t value) { SetFloat(nameHash, static_cast<float>(value)); }
    /// Truncated toward zero, saturating.
    int32_t GetInt(int32_t nameHash) const;
    void SetBool(int32_t nameHash, bool value) { SetFloat(nameHash, value ? 1.0f : 0.0f); }
    /// True when the value truncated toward zero is exactly 1.
    bool GetBool(int32_t nameHash) const { return GetInt(nameHash) == 1; }
    /// Adds 1 to the count.
    void SetTrigger(int32_t nameHash) { SetFloat(nameHash, GetFloat(nameHash) + 1.0f); }
    int32_t GetTrigger(int32_t nameHash) const { return GetInt(nameHash); }

    /// Every template parameter back to its default; other keys keep their values.
    void Reset();
    /// That parameter back to its default, when the template has it.
    void Reset(int32_t nameHash);
    /// Copies every key and value of `other`, overwriting.
    void Add(const RpxParameter& other);
    /// Removes every value and forgets the template.
    void Clear();
    /// Forgets every value, then stores each parameter's default, in stored order.
    void Set(std::shared_ptr<CpxController> cpx);

    int32_t Count() const { return _hash.Count(); }

private:
    HashMap<int32_t, float> _hash;
    const std::vector<std::shared_ptr<CpxParameter>>* _paramters = nullptr;
    std::shared_ptr<CpxController> _cpx;
};

}  // namespace keln
