#include "framework/runtime/ticker/time_scale.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "framework/foundation/containers/list_pool.h"
#include "framework/foundation/runtime/system_time.h"
#include "platform/core/error.h"
#include "platform/device/frame_time.h"

namespace keln {
namespace {

struct GlobalScale {
    float timeScale = 1;
    std::vector<TimeScalar> entries;
};

GlobalScale& Global() {
    static GlobalScale global;
    return global;
}

/// The float hash that the pair has always used: the bits, with every zero and every NaN alike.
uint32_t FloatHash(float value) {
    auto bits = std::bit_cast<uint32_t>(value);
    if (((bits - 1) & 0x7FFFFFFFu) >= 0x7F800000u) bits &= 0x7F800000u;
    return bits;
}

}  // namespace

float TimeScalar::timeScale() { return Global().timeScale; }

void TimeScalar::setTimeScale(float scale) { Global().timeScale = scale; }

void TimeScalar::Add(TimeScalar scalar) {
    if (!(scalar.scalar >= 0)) throw ArgumentError(fmt::format("A time scale cannot be {0}", scalar.scalar));
    Global().entries.push_back(scalar);
    Update(SystemTime::GetTime());
}

void TimeScalar::Update(double now) {
    GlobalScale& global = Global();
    float a = 1;
    for (size_t index = global.entries.size(); index-- > 0;) {
        const TimeScalar& entry = global.entries[index];
        if (now >= entry.duetime) {
            global.entries.erase(global.entries.begin() + static_cast<ptrdiff_t>(index));
        } else {
            a = std::min(a, entry.scalar);
        }
    }
    if (std::abs(Time::timeScale() - a) > 0.01f) {
        Time::setTimeScale(a);
        global.timeScale = a;
    }
}

const TimeScale TimeScale::zero{0, 0};
const TimeScale TimeScale::one{1, 1};

TimeScale TimeScale::Min(TimeScale a, TimeScale b) { return {std::min(a.c0, b.c0), std::min(a.c1, b.c1)}; }

bool TimeScale::Equals(TimeScale other) const {
    return std::abs(c0 - other.c0) < 1e-6f && std::abs(c1 - other.c1) < 1e-6f;
}

int32_t TimeScale::GetHashCode() const { return static_cast<int32_t>(FloatHash(c0) ^ (FloatHash(c1) << 2)); }

std::string TimeScale::ToString() const { return fmt::format("TimeScale({0}:{1})", c0, c1); }

float TimeScale::GetScale(TimeScaleType type) const {
    if (Has(type, TimeScaleType::Animation)) return c0;
    if (Has(type, TimeScaleType::BulletFly)) return c1;
    return 1;
}

TimeScale TimeScale::SetScale(TimeScaleType type, float scale) {
    if (Has(type, TimeScaleType::Animation)) c0 = scale;
    if (Has(type, TimeScaleType::BulletFly)) c1 = scale;
    return *this;
}

double TimeScale::CalcTime(double now, TimeScaleType type, double& prevTime, double& totalPass) const {
    float delta = 0;
    CalcTime(now, type, prevTime, totalPass, delta);
    return delta;
}

void TimeScale::CalcTime(double now, TimeScaleType type, double& prevTime, double& totalPass, float& delta) const {
    delta = GetScale(type) * static_cast<float>(now - prevTime);
    prevTime = now;
    totalPass += delta;
}

TimeScaleList::TimeScaleList() : _list(ListPool<TimeScaleData>::Get()) {}

void TimeScaleList::Add(TimeScaleData value) {
    const std::lock_guard lock(_root);
    if (_list) _list->push_back(value);
}

void TimeScaleList::Clear() {
    const std::lock_guard lock(_root);
    if (_list) _list->clear();
}

void TimeScaleList::Pop() {
    const std::lock_guard lock(_root);
    if (_list && !_list->empty()) _list->pop_back();
}

TimeScale TimeScaleList::GetScale(double now, int64_t frame) {
    const std::lock_guard lock(_root);
    if (!_list) return TimeScale::one;
    if (_cached && frame == _frame) return _scale;
    _cached = true;
    _frame = frame;
    _scale = TimeScale::one;
    for (size_t index = _list->size(); index-- > 0;) {
        const TimeScaleData& entry = (*_list)[index];
        if (now >= entry.duetime) {
            _list->erase(_list->begin() + static_cast<ptrdiff_t>(index));
        } else {
            _scale = TimeScale::Min(_scale, entry.scale);
        }
    }
    return _scale;
}

void TimeScaleList::Dispose() {
    const std::lock_guard lock(_root);
    if (std::exchange(_disposed, true)) return;
    ListPool<TimeScaleData>::Release(std::exchange(_list, nullptr));
}

}  // namespace keln
