#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/foundation/vocabulary.h"
#include "platform/core/log.h"
#include "platform/scene/scene_object.h"

namespace keln {

/// Which root a pool keeps its idle instances under, and so how long they live.
enum class LifeMode : int32_t { LongLife = 0, SceneLife = 1 };

/// Something that knows the template it was made from.
class IPrefabSource {
public:
    virtual Ref<SceneObject> prefab() const = 0;

protected:
    ~IPrefabSource() = default;
};

class SceneObjectPool;

/// A note that someone left on a pooled object, for whoever looks at it in a running game. Nothing reads it.
class SceneObjectPoolDebug final : public Component {
public:
    LogType log = LogType::Error;
    std::string message;
};

/// On every instance that a pool makes: it leads the instance back to its pool.
class SceneObjectPoolInfo final : public Component, public IPrefabSource {
public:
    /// The pool that made it; none in a copy made by other means, which `key` still leads back.
    std::shared_ptr<SceneObjectPool> source;
    LifeMode mode = LifeMode::LongLife;
    std::string key;
    /// A returned instance takes the template's layer.
    bool autoLayer = true;

    /// The source pool's template, or none.
    Ref<SceneObject> prefab() const override;
};

/// Instances of templates, kept for reuse: one pool per template name and life mode. Idle instances wait inactive
/// under "LongLive Base" or "Scene Life Base"; the caller parents, places and activates what it takes, and hands it
/// back with `Back`. Main thread only.
///
/// A pool holds its template and its idle instances without keeping them alive: destroyed ones are passed over, and a
/// pool whose template is gone is dropped by the next return to it, `PurgePool`, `ClearPool` or `GetPoolingPrefabs`.
class SceneObjectPool : public std::enable_shared_from_this<SceneObjectPool> {
public:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    /// The pools of one life mode, by template name.
    struct PoolCache {
        LifeMode mode;
        std::unordered_map<std::string, std::shared_ptr<SceneObjectPool>, NameHash, std::equal_to<>> pool;
    };

    /// An idle instance, or a new one at the top of the scene in the template's state; none for a mode other than the
    /// two, or when the template is gone, which is logged.
    static Ref<SceneObject> Get(Ref<SceneObject> prefab, LifeMode mode);
    /// True when a pool of that name exists in the mode, which then gives `go`.
    static bool TryGet(std::string_view name, LifeMode mode, Ref<SceneObject>& go);
    static bool TryGetPrefab(std::string_view name, LifeMode mode, Ref<SceneObject>& prefab);
    /// Fills the pool's idle instances up to `qty`.
    static void PreInstantiate(Ref<SceneObject> prefab, LifeMode mode, int32_t qty);
    /// Returns an instance to its pool, or destroys it when it has none, while the application quits, or when its
    /// pool or the pool's root is gone. `ctx` is the object that log lines are about.
    static void Back(Ref<SceneObject> obj, Ref<Object> ctx = {});

    static bool Contains(LifeMode mode, Ref<SceneObject> prefab);
    static bool Contains(Ref<SceneObject> prefab);
    /// Both exist and came from the same pool.
    static bool IsSamePrefab(Ref<SceneObject> a, Ref<SceneObject> b);
    static bool isUsingPrefab(Ref<SceneObject> a, Ref<SceneObject> prefab);

    /// The templates of the mode's pools, oldest pool first. Pools whose template is gone are logged and dropped.
    static std::vector<Ref<SceneObject>> GetPoolingPrefabs(LifeMode mode);
    /// Destroys the idle instances of every pool of the mode, and drops the pools.
    static void ClearPool(LifeMode mode);
    /// The same for the pools whose template is gone.
    static void PurgePool(LifeMode mode);
    /// "gpool:<mode> count= <pools>\r\n" for each mode.
    static std::string GetStatusInfo();

    Ref<SceneObject> prefab() const { return template_; }

private:
    SceneObjectPool(Ref<SceneObject> prefab, LifeMode mode, uint64_t serial);

    static PoolCache* Cache(LifeMode mode);
    static std::shared_ptr<SceneObjectPool> Find(LifeMode mode, std::string_view name);
    static std::shared_ptr<SceneObjectPool> FindOrMake(Ref<SceneObject> prefab, LifeMode mode);
    /// The mode's pools, oldest first, so that no walk depends on the hash order or sees the map change.
    static std::vector<std::shared_ptr<SceneObjectPool>> InOrder(const PoolCache& cache);
    static void Drop(PoolCache& cache, const SceneObjectPool& pool);

    Ref<SceneObject> Take();
    Ref<SceneObject> Make();
    void Fill(int32_t qty);
    void Accept(Ref<SceneObject> obj, const SceneObjectPoolInfo& info, Ref<Object> ctx);
    void DestroyIdle();

    const Ref<SceneObject> template_;
    const LifeMode _mode;
    const std::string _name;
    const uint64_t serial_;
    Ref<Transform> _root;
    std::vector<Ref<SceneObject>> _stack;
};

}  // namespace keln
