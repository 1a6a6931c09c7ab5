/*
 * Reuses scene objects through one pool per template name and life mode. `Get` and
 * `PreInstantiate` find or make the pool, while `TryGet` only finds it; instances come from the
 * pool's `_stack` or, when that is empty, from `Make`. `Make` stamps each new instance with the
 * mode and key by which `Back` later finds the pool again. The pools sit in the two static caches
 * of `bank`, and each instance also holds its pool, so a pool can outlive its cache entry. Nothing
 * here locks, so all calls belong on one thread.
 */
#include "framework/foundation/runtime/scene_object_pool.h"

#include <fmt/core.h>

#include <algorithm>

#include "framework/foundation/runtime/scene_object_utils.h"
#include "framework/foundation/runtime/system_time.h"
#include "platform/core/log.h"
#include "platform/scene/instantiate.h"

namespace keln {
namespace {

// `Cache` relies on this order: index 0 is `LongLife`, index 1 is `SceneLife`.
std::array<SceneObjectPool::PoolCache, 2>& bank() {
    static std::array<SceneObjectPool::PoolCache, 2> caches = {
        SceneObjectPool::PoolCache{LifeMode::LongLife, {}},
        SceneObjectPool::PoolCache{LifeMode::SceneLife, {}},
    };
    return caches;
}

std::string ModeName(LifeMode mode) {
    switch (mode) {
        case LifeMode::LongLife:
            return "LongLife";
        case LifeMode::SceneLife:
            return "SceneLife";
    }
    // A value outside the enum prints as its number, so 7 gives "7".
    return std::to_string(static_cast<int32_t>(mode));
}

Ref<Transform> RootOf(LifeMode mode) {
    const Ref<SceneObject> root =
        mode == LifeMode::LongLife ? SceneObjectUtils::longLiveObject() : SceneObjectUtils::sceneLifeObject();
    return root->transform();
}

}  // namespace

Ref<SceneObject> SceneObjectPoolInfo::prefab() const { return source ? source->prefab() : nullptr; }

// The name is read once, so the key in the cache and on the instances stays the same if the
// template is renamed or destroyed later.
SceneObjectPool::SceneObjectPool(Ref<SceneObject> prefab, LifeMode mode, uint64_t serial)
    : template_(prefab), _mode(mode), _name(prefab->name()), serial_(serial), _root(RootOf(mode)) {}

SceneObjectPool::PoolCache* SceneObjectPool::Cache(LifeMode mode) {
    switch (mode) {
        case LifeMode::LongLife:
            return &bank()[0];
        case LifeMode::SceneLife:
            return &bank()[1];
    }
    // A value outside the enum has no cache; lookups then find nothing and the bulk operations
    // return early.
    return nullptr;
}

std::shared_ptr<SceneObjectPool> SceneObjectPool::Find(LifeMode mode, std::string_view name) {
    const PoolCache* cache = Cache(mode);
    if (!cache) return nullptr;
    const auto found = cache->pool.find(name);
    return found == cache->pool.end() ? nullptr : found->second;
}

// The name is the key, not the object: a second template with the same name and mode gets the pool
// of the first.
std::shared_ptr<SceneObjectPool> SceneObjectPool::FindOrMake(Ref<SceneObject> prefab, LifeMode mode) {
    PoolCache* cache = Cache(mode);
    if (!cache) return nullptr;
    // Throws for a missing template, before anything changes.
    const std::string& name = prefab->name();
    // For a new name this inserts an empty pointer, which is filled just below through the same
    // reference.
    std::shared_ptr<SceneObjectPool>& pool = cache->pool[name];
    if (!pool) {
        // Counts across both modes, starting at 1, and records the order of creation for
        // `InOrder`.
        static uint64_t serials = 0;
        pool.reset(new SceneObjectPool(prefab, mode, ++serials));
    }
    return pool;
}

// The result holds shared pointers of its own, so callers can erase entries from the cache while
// they walk it, and a dropped pool lives until the walk ends.
std::vector<std::shared_ptr<SceneObjectPool>> SceneObjectPool::InOrder(const PoolCache& cache) {
    std::vector<std::shared_ptr<SceneObjectPool>> pools;
    pools.reserve(cache.pool.size());
    for (const auto& [name, pool] : cache.pool) pools.push_back(pool);
    std::ranges::sort(pools, {}, [](const auto& pool) { return pool->serial_; });
    return pools;
}

// Compares the pool itself as well as the name, so a newer pool that has taken over the name stays
// in the cache.
void SceneObjectPool::Drop(PoolCache& cache, const SceneObjectPool& pool) {
    const auto found = cache.pool.find(pool._name);
    if (found != cache.pool.end() && found->second.get() == &pool) cache.pool.erase(found);
}

Ref<SceneObject> SceneObjectPool::Get(Ref<SceneObject> prefab, LifeMode mode) {
    const std::shared_ptr<SceneObjectPool> pool = FindOrMake(prefab, mode);
    return pool ? pool->Take() : nullptr;
}

// The result tells whether the pool exists, not whether an instance was obtained: with no idle
// instance and a destroyed template it is true while `go` is null.
bool SceneObjectPool::TryGet(std::string_view name, LifeMode mode, Ref<SceneObject>& go) {
    const std::shared_ptr<SceneObjectPool> pool = Find(mode, name);
    go = pool ? pool->Take() : nullptr;
    return pool != nullptr;
}

bool SceneObjectPool::TryGetPrefab(std::string_view name, LifeMode mode, Ref<SceneObject>& prefab) {
    const std::shared_ptr<SceneObjectPool> pool = Find(mode, name);
    prefab = pool ? pool->template_ : nullptr;
    return pool != nullptr;
}

void SceneObjectPool::PreInstantiate(Ref<SceneObject> prefab, LifeMode mode, int32_t qty) {
    if (const std::shared_ptr<SceneObjectPool> pool = FindOrMake(prefab, mode)) pool->Fill(qty);
}

// An object that cannot be pooled is destroyed: during shutdown, without a `SceneObjectPoolInfo`,
// or when its pool or template is gone. The exception is an empty key, which is logged and leaves
// the object as it is. `Accept` runs only once the template is known to exist, because it reads
// the template's layer.
void SceneObjectPool::Back(Ref<SceneObject> obj, Ref<Object> ctx) {
    if (!obj) return;
    if (SystemTime::applicationQuit()) return SceneObjectUtils::DestroyImmediate(obj);

    const Ref<SceneObjectPoolInfo> info = obj->GetComponent<SceneObjectPoolInfo>();
    if (!info) return SceneObjectUtils::DestroyImmediate(obj);
    if (info->key.empty()) {
        Log::Error(fmt::format("go {0} SceneObjectPoolInfo.key is null", obj->name()), ctx);
        return;
    }

    const std::shared_ptr<SceneObjectPool> pool = Find(info->mode, info->key);
    if (!pool) return SceneObjectUtils::DestroyImmediate(obj);
    if (!pool->template_) {
        SceneObjectUtils::DestroyImmediate(obj);
        // Its idle instances would otherwise wait under the root for good.
        pool->DestroyIdle();
        Drop(*Cache(info->mode), *pool);
        return;
    }
    pool->Accept(obj, *info, ctx);
}

// Matches by name, so another object with the template's name counts as contained.
bool SceneObjectPool::Contains(LifeMode mode, Ref<SceneObject> prefab) { return prefab && Find(mode, prefab->name()); }

bool SceneObjectPool::Contains(Ref<SceneObject> prefab) {
    return Contains(LifeMode::LongLife, prefab) || Contains(LifeMode::SceneLife, prefab);
}

// Compares the pools, not the templates: instances of one template taken from the `LongLife` and
// the `SceneLife` pool are not the same.
bool SceneObjectPool::IsSamePrefab(Ref<SceneObject> a, Ref<SceneObject> b) {
    if (!a || !b) return false;
    const Ref<SceneObjectPoolInfo> first = a->GetComponent<SceneObjectPoolInfo>();
    const Ref<SceneObjectPoolInfo> second = b->GetComponent<SceneObjectPoolInfo>();
    return first && second && first->source && first->source == second->source;
}

bool SceneObjectPool::isUsingPrefab(Ref<SceneObject> a, Ref<SceneObject> prefab) {
    if (!a) return false;
    const Ref<SceneObjectPoolInfo> info = a->GetComponent<SceneObjectPoolInfo>();
    return info && info->source && info->source->template_ == prefab;
}

// Besides listing the living templates in order of creation, this logs each pool whose template is
// gone and removes it, so the next call does not report it again.
std::vector<Ref<SceneObject>> SceneObjectPool::GetPoolingPrefabs(LifeMode mode) {
    PoolCache* cache = Cache(mode);
    if (!cache) return {};
    std::vector<Ref<SceneObject>> prefabs;
    std::vector<std::shared_ptr<SceneObjectPool>> lost;
    for (const std::shared_ptr<SceneObjectPool>& pool : InOrder(*cache)) {
        if (pool->template_) {
            prefabs.push_back(pool->template_);
        } else {
            Log::Error(fmt::format("{0} in cache pool but prefab lost", pool->_name));
            lost.push_back(pool);
        }
    }
    for (const std::shared_ptr<SceneObjectPool>& pool : lost) {
        pool->DestroyIdle();
        Drop(*cache, *pool);
    }
    return prefabs;
}

void SceneObjectPool::ClearPool(LifeMode mode) {
    PoolCache* cache = Cache(mode);
    if (!cache) return;
    // Only idle instances are destroyed. One still in use survives, and `Back` destroys it later
    // if no pool has its key by then.
    for (const std::shared_ptr<SceneObjectPool>& pool : InOrder(*cache)) pool->DestroyIdle();
    cache->pool.clear();
}

void SceneObjectPool::PurgePool(LifeMode mode) {
    PoolCache* cache = Cache(mode);
    if (!cache) return;
    for (const std::shared_ptr<SceneObjectPool>& pool : InOrder(*cache)) {
        if (pool->template_) continue;
        pool->DestroyIdle();
        Drop(*cache, *pool);
    }
}

// Counts pools, not instances: three long-life pools give "gpool:LongLife count= 3", however many
// objects they hold.
std::string SceneObjectPool::GetStatusInfo() {
    std::string status;
    for (const PoolCache& cache : bank()) {
        status += fmt::format("gpool:{0} count= {1}\r\n", ModeName(cache.mode), cache.pool.size());
    }
    return status;
}

// Last in, first out. Idle instances that were destroyed in the meantime are discarded on the way.
// A reused instance comes out as `Accept` or `Fill` left it, inactive and under the root;
// activating and placing it is up to the caller.
Ref<SceneObject> SceneObjectPool::Take() {
    while (!_stack.empty()) {
        const Ref<SceneObject> idle = _stack.back();
        _stack.pop_back();
        if (idle) return idle;
    }
    return Make();
}

Ref<SceneObject> SceneObjectPool::Make() {
    if (!template_) {
        Log::Error(fmt::format("gamepool[{0}, {1}] instantiate fail, the prefab is nil", _name, ModeName(_mode)));
        return nullptr;
    }
    const Ref<SceneObject> instance = platform::Instantiate(template_);
    instance->setName(template_->name());
    const Ref<SceneObjectPoolInfo> info = instance->AddComponent<SceneObjectPoolInfo>();
    // This shared pointer keeps the pool alive for as long as the instance's info holds it, even
    // after `ClearPool`.
    info->source = shared_from_this();
    info->key = _name;
    info->mode = _mode;
    info->autoLayer = true;
    return instance;
}

// `qty` is the number of idle instances to reach, not to add: with 2 waiting, 5 makes 3 more and 2
// makes none. `std::ssize` keeps the comparison signed, so a negative `qty` also makes none. The
// loop stops when `Make` fails, as it would otherwise not end.
void SceneObjectPool::Fill(int32_t qty) {
    if (!_root) _root = RootOf(_mode);
    while (std::ssize(_stack) < qty) {
        const Ref<SceneObject> instance = Make();
        if (!instance) return;
        instance->SetActive(false);
        instance->transform()->SetParent(_root, Keep::Local);
        _stack.push_back(instance);
    }
}

void SceneObjectPool::Accept(Ref<SceneObject> obj, const SceneObjectPoolInfo& info, Ref<Object> ctx) {
    // With the root destroyed there is nowhere to park the instance. `Fill` is what looks the root
    // up again.
    if (!_root) return SceneObjectUtils::DestroyImmediate(obj);
    // Returning an instance twice in a row finds it on top of the stack; the second call warns and
    // changes nothing.
    if (!_stack.empty() && _stack.back() == obj) {
        Log::Warning(fmt::format("instance already in pool :{0}, at poll[{1}]", obj->ToString(), _stack.size()), ctx);
        return;
    }
    obj->transform()->SetParent(_root, Keep::Local);
    // Undoes layer changes made while the instance was in use; clearing `autoLayer` on the
    // instance keeps them.
    if (info.autoLayer) SceneObjectUtils::SetLayerRecusive(obj->transform(), template_->layer);
    obj->SetActive(false);
    _stack.push_back(obj);
}

// Instances in use are not in `_stack` and are not touched. The pool stays usable afterwards, and
// the next `Take` makes a new instance.
void SceneObjectPool::DestroyIdle() {
    for (const Ref<SceneObject>& idle : _stack) SceneObjectUtils::DestroyImmediate(idle);
    _stack.clear();
}

}  // namespace keln
