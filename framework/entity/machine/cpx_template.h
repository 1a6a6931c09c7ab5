#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/entity/core/bt_work_data.h"
#include "framework/entity/machine/cpx_records.h"
#include "framework/entity/machine/name_hash.h"
#include "framework/foundation/containers/hash_map.h"
#include "framework/foundation/serialize/byte_reader.h"
#include "platform/script/lua_function.h"
#include "platform/script/lua_table.h"

// State-machine templates: what a machine asset decodes into. A template is read once and then shared, read-only,
// by every entity that runs it; per-run state lives in the run-time objects and in pooled work data. A controller
// owns its parameters and machines, a machine its states, a state its transitions and action tree, a transition its
// condition tree; back links do not own. Running code holds templates through `Pin`, which shares ownership of the
// whole controller, so a template stays whole while anything runs it. Main thread, except the work-data pools.

namespace keln {

class CpxController;
class CpxState;
class CpxState_Machine;
class CpxState_Any;
class CpxState_Exit;
class CpxTransition;
class RpxState;

/// The string pool of one machine group, by index.
using CpxStringPool = std::vector<std::string>;

/// The base of every element: the controller it was read for, and its id within that controller.
class CpxCore {
public:
    static constexpr int32_t VERSION = 1;

    virtual ~CpxCore() = default;

    std::string srcFile;
    int64_t uuid = 0;
    /// The controller that holds the element, set while it is read. Null for an element made outside a controller.
    CpxController* owner = nullptr;
};

/// A shared pointer to `element` that keeps its whole controller alive (none for an element outside a controller).
template <class T>
std::shared_ptr<T> Pin(T* element);

enum class CpxParameterType : int32_t { Bool = 0, Float = 1, Int = 2, Trigger = 3 };

/// A typed parameter of a controller. At run time every value is a float.
class CpxParameter final : public CpxCore {
public:
    std::string name;
    int32_t nameHash = 0;
    CpxParameterType type = CpxParameterType::Bool;
    float defaultValue = 0;
};

/// One controller template: its parameters and one machine per layer.
class CpxController final : public std::enable_shared_from_this<CpxController> {
public:
    std::vector<std::shared_ptr<CpxParameter>> parameters;
    /// Index = layer.
    std::vector<std::shared_ptr<class CpxMachine>> machines;
    std::string id;
    /// Carried unchanged.
    std::string baseFile;
    /// Both exist only when there is a parameter; a later duplicate key replaces the earlier one.
    std::unique_ptr<HashMap<int64_t, CpxParameter*>> _param_id_indexer;
    std::unique_ptr<HashMap<int32_t, CpxParameter*>> _param_name_indexer;

    bool TryGet(int32_t nameHash, CpxParameter*& parameter) const;
    bool TryGet(int64_t uuid, CpxParameter*& parameter) const;
    /// Templates go away with their asset.
    void Dispose() {}
};

/// The states of one layer, or of a sub-machine state.
class CpxMachine final : public CpxCore {
public:
    std::vector<std::shared_ptr<CpxState>> states;
    /// The sub-machine state that holds this machine; none for a layer.
    CpxState_Machine* parent = nullptr;
    CpxState* defaultState = nullptr;
    CpxState* enterState = nullptr;
    CpxState_Any* anyState = nullptr;
    CpxState_Exit* exitState = nullptr;
    std::string name;

    /// Among this machine's own states only; the first with exactly that name.
    CpxState* GetStateByName(std::string_view stateName) const;
};

/// A state of a machine, of one of four kinds.
class CpxState : public CpxCore {
public:
    /// The blackboard key under which a forced state change leaves its data.
    static const int32_t TEMP_DATA;

    std::string stateName;
    bool isDefault = false;
    bool isEnter = false;
    int32_t priority = 0;
    /// Left to the payload reader.
    CpxMachine* parent = nullptr;
    std::vector<std::shared_ptr<CpxTransition>> transitions;

    /// The priority it is expected to have once entered, against which a change into it is weighed.
    int32_t forcastPriority() const { return _forcastPriority; }

    /// A run-time state of this kind, from its pool, running this template.
    virtual std::shared_ptr<RpxState> GetRuntime() = 0;
    /// Gives a run-time state back to its pool when it is of exactly that class.
    virtual void BackPool(const std::shared_ptr<RpxState>& runtime) = 0;
    /// Reads the state's body; the decoder has read the kind code.
    virtual void ReadByte(IByteReader& reader, const CpxStringPool& stringPool, const std::string& file) = 0;

    /// Whether `to` lies along transitions from here. Memoised; gives up, answering false, after 102 states.
    bool CanReach(const CpxState* to);

protected:
    int32_t _forcastPriority = 0;
    void ReadTransitions(IByteReader& reader, const CpxStringPool& stringPool, const std::string& file);

private:
    std::unordered_map<const CpxState*, bool> _reachables;
};

class CpxAction;

/// A state that runs a tree of actions.
class CpxState_Action final : public CpxState {
public:
    bool useStatePriority = false;
    /// Passes of the tree before the state completes; 0 means without end.
    int32_t loops = 0;
    std::vector<std::shared_ptr<CpxAction>> actions;

    int32_t treeSize() const { return _stack.treeSize(); }
    std::shared_ptr<BtWorkData> GetWorkData() { return _stack.Get(); }
    void BackWorkData(std::shared_ptr<BtWorkData> workData) { _stack.Back(std::move(workData)); }

    std::shared_ptr<RpxState> GetRuntime() override;
    void BackPool(const std::shared_ptr<RpxState>& runtime) override;
    void ReadByte(IByteReader& reader, const CpxStringPool& stringPool, const std::string& file) override;

private:
    BtWorkDataPool _stack;
};

/// A state that runs a nested machine.
class CpxState_Machine final : public CpxState {
public:
    CpxState_Machine();
    std::shared_ptr<CpxMachine> machine;

    std::shared_ptr<RpxState> GetRuntime() override;
    void BackPool(const std::shared_ptr<RpxState>& runtime) override;
    void ReadByte(IByteReader& reader, const CpxStringPool& stringPool, const std::string& file) override;
};

/// The state whose transitions are tested from every state of its machine.
class CpxState_Any : public CpxState {
public:
    /// The transition is one-way locked and its destiny can reach `to`.
    bool IsOneWayTransition(CpxTransition& transition, const CpxState* to);

    std::shared_ptr<RpxState> GetRuntime() override;
    void BackPool(const std::shared_ptr<RpxState>& runtime) override;
    void ReadByte(IByteReader& reader, const CpxStringPool& stringPool, const std::string& file) override;
};

/// An exit state: it has no run-time behaviour, and a change into it is refused.
class CpxState_Exit final : public CpxState {
public:
    class Runtime;

    std::shared_ptr<RpxState> GetRuntime() override;
    void BackPool(const std::shared_ptr<RpxState>& runtime) override;
    void ReadByte(IByteReader& reader, const CpxStringPool& stringPool, const std::string& file) override;
};

class CpxCondition;

/// A transition from one state to another, guarded by a tree of conditions.
class CpxTransition final : public CpxCore {
public:
    enum class SelectMode : int32_t { Or = 0, And = 1 };
    /// Flags: the phases of the source state in which the transition is tested.
    enum CheckMode : int32_t { Enter = 1, Run = 2, End = 4 };

    CpxState* source = nullptr;
    /// None when it was lost while paired; such a transition is never tested.
    CpxState* destiny = nullptr;
    std::vector<std::shared_ptr<CpxCondition>> conditions;
    int64_t pairSourceId = 0;
    int64_t pairDestinyId = 0;
    SelectMode selectMode = SelectMode::Or;
    bool useDefaultParameter = false;
    bool canTransferToSelf = false;
    bool onewayLock = false;
    int32_t checkMode = 0;
    /// Carried; not used in selection.
    int32_t priority = 0;
    bool force = false;
    CpxController* control = nullptr;
    std::unordered_set<int64_t> _checked;

    bool IsValidate(const TransitionContext& ctx) const;
    /// Conditions call it from `OnRead` for the parameters they test.
    void MarkCheckParameter(int64_t parameterUuid) { _checked.insert(parameterUuid); }

private:
    /// Whether every (`all`) or some considered parameter stands at its default.
    bool DefaultTest(const TransitionContext& ctx, bool all) const;
};

/// A test of a transition. `children` is absent when the record ends after the payload and empty when it holds a
/// count of 0; kinds tell the two apart.
class CpxCondition : public CpxCore {
public:
    using List = std::vector<std::shared_ptr<CpxCondition>>;

    /// The children of a record that holds a count of 0.
    static const List& NoChildren() {
        static const List none;
        return none;
    }

    bool useReplace = false;
    std::string replaceLua;
    CpxTransition* transiton = nullptr;
    std::optional<List> children;
    CpxCondition* parent = nullptr;

    /// After the condition and its children were read.
    virtual void OnRead() {}
    virtual bool CheckValidate(const TransitionContext& ctx) = 0;

    /// `CheckValidate`, or with `useReplace` the Lua module's "isValidateNow".
    bool IsValidate(const TransitionContext& ctx);

    LuaTable _lua;
    LuaFunction _call;
    bool _luafetch = false;

private:
    /// The state in which the replacement was fetched; a reload of the scripts fetches it again.
    std::weak_ptr<LuaState> _fetchedIn;
};

/// A node of an action state's tree. Its run state lives in the work data, in the slot of its `hierarchyId`.
class CpxAction : public CpxCore {
public:
    using List = std::vector<std::shared_ptr<CpxAction>>;

    int32_t priority = 0;
    /// Pre-order index in the state's tree.
    int32_t hierarchyId = 0;
    /// Depth, 0 at the top.
    int32_t indent = 0;
    List children;

    virtual void OnStart(CpxInput& input, CpxOutput& output) = 0;
    virtual BehaviorStatus OnUpdate(CpxInput& input, CpxOutput& output) = 0;
    virtual void OnStop(CpxInput&, CpxOutput&) {}
    /// After the action and its children were read.
    virtual void OnRead() {}

    /// Starts the node when it is IDLE, then updates it; Running raises the output's priority to this one's.
    BehaviorStatus Update(CpxInput& input, CpxOutput& output);
    void Reset(CpxInput& input, CpxOutput& output);
    void Stop(CpxInput& input, CpxOutput& output);
    CompStatus GetStatus(const CpxInput& input) const;
    template <class TC>
    TC& GetContext(const CpxInput& input) const {
        return input.requireWorkData().GetContext<TC>(hierarchyId);
    }
    int32_t numChildren() const { return static_cast<int32_t>(children.size()); }
    /// None outside the children.
    CpxAction* GetChildAt(int32_t index) const;

protected:
    static BehaviorStatus Translate(CompStatus status) { return BehaviorStatusExtension::Get(status); }
};

template <class T>
std::shared_ptr<T> Pin(T* element) {
    if (!element) return nullptr;
    CpxController* controller = nullptr;
    if constexpr (std::is_same_v<T, CpxController>) {
        controller = element;
    } else {
        controller = element->owner;
    }
    std::shared_ptr<CpxController> whole = controller ? controller->weak_from_this().lock() : nullptr;
    return std::shared_ptr<T>(std::move(whole), element);
}

}  // namespace keln
