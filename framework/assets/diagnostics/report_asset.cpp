#include "framework/assets/diagnostics/report_asset.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_set>

#include "framework/assets/startup/hotfix_dll.h"
#include "framework/foundation/runtime/file_tools.h"
#include "framework/runtime/tasks/coroutine_task.h"
#include "platform/core/log.h"
#include "platform/core/scope_exit.h"
#include "platform/core/text.h"
#include "platform/device/clock.h"
#include "platform/reflect/member.h"
#include "platform/reflect/module.h"
#include "platform/reflect/type.h"
#include "platform/reflect/value.h"
#include "platform/script/lua_function.h"
#include "platform/script/lua_table.h"

namespace keln::ReportAsset {
namespace {

bool& Running() {
    static bool running = false;
    return running;
}

/// Counts the snapshots started, so that one that ends leaves the flag to a later one.
uint64_t& Started() {
    static uint64_t started = 0;
    return started;
}

/// The client's own layers above the engine: what the framework's name "keln" stands for.
constexpr std::string_view kFrameworkModules[] = {"foundation", "runtime", "assets", "ui", "entity", "shell"};

bool Holds(std::string_view text, std::initializer_list<std::string_view> words) {
    for (std::string_view word : words) {
        if (text.find(word) != std::string_view::npos) return true;
    }
    return false;
}

std::string ShortName(const Type* type) { return type ? type->name() : "null"; }

std::string MemberLabel(const Member& member) {
    return member.isProperty ? fmt::format("[P]{0} ({1})", member.name, ShortName(member.type))
                             : fmt::format("[F]{0} ({1})", member.name, ShortName(member.type));
}

std::string ObjectLabel(const Value& value, const Type* type) {
    if (const Ref<Object>* object = value.ifObject()) {
        std::string name = "ENGINE_NO_NAME";
        if (*object) name = (*object)->name();
        return fmt::format("[O]{0}[{1}]", name, ShortName(type));
    }
    return fmt::format("[O]{0}[{1}]", value.Describe(), ShortName(type));
}

/// What a value is known by within one type's walk.
const void* Identity(const Value& value) {
    if (const Ref<Object>* object = value.ifObject()) return object->get();
    if (const Value::Instance* instance = value.ifInstance()) return instance->pointer.get();
    if (const Value::List* list = value.ifList()) return list;
    return nullptr;
}

/// A value whose kind is text, a number or a flag: a plain value, which the walk leaves alone.
bool IsPlain(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Bool:
        case Value::Kind::Integer:
        case Value::Kind::Float:
        case Value::Kind::String:
            return true;
        default:
            return false;
    }
}

/// A member's declared type: a record held by value, or a list of such records, is a copy when read, so that the
/// walk could neither find the original nor tell that it met it before.
bool IsCheckableMember(const Type* type) {
    if (!type) return true;
    const Type* held = type->kind() == TypeKind::List && type->element() ? type->element() : type;
    if (held->kind() == TypeKind::Class && !held->isEngineObject()) return false;
    return IsCheckable(type) && IsCheckable(held);
}

/// A path as a link to its parent's, so that a deep graph shares its prefixes instead of copying them at each step.
struct PathLink {
    PathLink(std::string label, std::shared_ptr<const PathLink> parent)
        : label(std::move(label)), parent(std::move(parent)), depth(this->parent ? this->parent->depth + 1 : 1) {}
    PathLink(const PathLink&) = delete;
    PathLink& operator=(const PathLink&) = delete;
    /// Lets go of the links that only this one holds one at a time, not by recursion.
    ~PathLink() {
        std::shared_ptr<const PathLink> next = std::move(parent);
        while (next && next.use_count() == 1) next = std::move(next->parent);
    }

    std::string label;
    mutable std::shared_ptr<const PathLink> parent;
    size_t depth;
};
using Path = std::shared_ptr<const PathLink>;

Path Extend(const Path& parent, std::string label) {
    return std::make_shared<const PathLink>(std::move(label), parent);
}

std::vector<std::string> Labels(const Path& path) {
    std::vector<std::string> labels(path ? path->depth : 0);
    size_t at = labels.size();
    for (const PathLink* link = path.get(); link; link = link->parent.get()) labels[--at] = link->label;
    return labels;
}

struct Pending {
    Value value;
    Path path;
};

/// Depth first, in the order of the members, as a recursive search would go, but on a stack of its own.
class Search {
public:
    explicit Search(UsageMap& usage) : usage_(usage) {}

    void Run(Value root, Path path) {
        stack_.push_back({std::move(root), std::move(path)});
        while (!stack_.empty()) {
            Pending next = std::move(stack_.back());
            stack_.pop_back();
            Visit(next);
        }
    }

private:
    void Visit(const Pending& item) {
        const Value& value = item.value;
        if (value.isNull() || IsPlain(value) || value.ifFunction() || value.ifScript()) return;
        const Type* type = value.type();
        if (!value.ifList() && !IsCheckable(type)) return;
        if (const Ref<Object>* object = value.ifObject()) {
            if (!*object) return;
            usage_.At(*object)._pathList.push_back(Labels(item.path));
        }
        if (!searched_.insert(Identity(value)).second) return;

        std::vector<Pending> children;
        try {
            if (const Value::List* list = value.ifList()) {
                for (const Value& element : *list) {
                    if (element.isNull()) continue;
                    if (IsPlain(element) || (!element.ifList() && !IsCheckable(element.type()))) break;
                    children.push_back({element, item.path});
                }
            } else if (type) {
                const Path parent = Extend(item.path, ObjectLabel(value, type));
                const std::vector<const Member*> members = type->Members();
                for (const bool properties : {false, true}) {
                    for (const Member* member : members) {
                        if (member->isStatic || member->isProperty != properties || !IsCheckableMember(member->type)) {
                            continue;
                        }
                        Value field = member->Get(value);
                        if (field.isNull()) continue;
                        children.push_back({std::move(field), Extend(parent, MemberLabel(*member))});
                    }
                }
            }
        } catch (const std::exception&) {
            // A member that cannot be read ends this value's search; what was read before it is still searched.
        }
        for (auto child = children.rbegin(); child != children.rend(); ++child) stack_.push_back(std::move(*child));
    }

    UsageMap& usage_;
    std::vector<Pending> stack_;
    std::unordered_set<const void*> searched_;
};

Routine Snap(SnapUpdate onUpdate, SnapComplete onComplete) {
    // However it ends, by a callback's error too, a snapshot is no longer running.
    const ScopeExit ended([started = Started()] {
        if (Started() == started) Running() = false;
    });
    UsageMap usage;
    for (const Module* module : Module::All()) {
        if (!Running()) break;
        if (!IsSearched(*module)) continue;
        const std::span<const Type* const> types = module->types();
        for (size_t i = 0; i < types.size() && Running(); ++i) {
            const Type& type = *types[i];
            if (!IsCheckable(&type)) continue;
            if (onUpdate) onUpdate(type.fullName(), static_cast<float>(i) / static_cast<float>(types.size()));
            UsageMap walked;
            WalkType(type, walked);
            usage.Merge(std::move(walked));
            if (!Running()) co_return;
            co_yield Wait::Frame();
        }
    }
    if (onUpdate) onUpdate("write file", 0.5f);
    const std::string path = fmt::format("{0}/memory_snap/{1}.mem", FileTools::persistentRuntimePath(),
                                         Clock::localNow().Format("yy-MM-dd_HH-mm"));
    FileTools::WriteFile(path, Render(usage));
    if (onComplete) onComplete();
    Running() = false;
    Log::Info("snap mem complete:" + path);
}

}  // namespace

UsaStack& UsageMap::At(const Ref<Object>& object) {
    const auto [at, added] = index_.emplace(object.get(), records_.size());
    if (added) records_.push_back({object, {}});
    return records_[at->second];
}

void UsageMap::Merge(UsageMap&& other) {
    for (UsaStack& record : other.records_) {
        auto& paths = At(record.obj)._pathList;
        for (auto& path : record._pathList) paths.push_back(std::move(path));
    }
}

bool running() { return Running(); }

void Stop() { Running() = false; }

void SnapMemory(SnapUpdate onUpdate, SnapComplete onComplete) {
    ++Started();
    Running() = true;
    CoroutineTask::StartCoroutine(Snap(std::move(onUpdate), std::move(onComplete)));
}

void SnapMemory(const LuaTable& tb) {
    SnapUpdate onUpdate;
    SnapComplete onComplete;
    if (tb) {
        onUpdate = tb.GetFunction("onUpdate").As<SnapUpdate>();
        onComplete = tb.GetFunction("onComplete").As<SnapComplete>();
    }
    SnapMemory(std::move(onUpdate), std::move(onComplete));
}

bool IsCheckable(const Type* type) {
    if (!type) return true;
    switch (type->kind()) {
        case TypeKind::Void:
        case TypeKind::Bool:
        case TypeKind::Integer:
        case TypeKind::Float:
        case TypeKind::String:
        case TypeKind::Enum:
            return false;
        default:
            break;
    }
    const std::string& fullName = type->fullName();
    if (fullName.empty()) return true;
    if (fullName == "keln.GlobalLogger" || fullName == "keln.utils.memory.ReportAsset") return false;
    const std::string lower = ToLower(fullName);
    const size_t dot = lower.rfind('.');
    const std::string_view space =
        dot == std::string::npos ? std::string_view() : std::string_view(lower).substr(0, dot);
    return !Holds(space, {"edit", "protobuf", "cpp", "thread", "wrap"}) && !Holds(lower, {"thread", "wrap"});
}

bool IsSearched(const Module& module) {
    const std::string& name = module.name();
    if (Holds(ToLower(name), {"edit"})) return false;
    // The client's modules and the game's code modules have names of their own: the framework's layers stand for
    // "keln", and what start-up loaded for the game's code.
    return Holds(name, {"Assembly", "game", "keln"}) ||
           std::ranges::find(kFrameworkModules, name) != std::end(kFrameworkModules) ||
           std::ranges::find(HotfixDll::hotAssemblies(), &module) != HotfixDll::hotAssemblies().end();
}

void WalkType(const Type& type, UsageMap& usage) {
    if (!IsCheckable(&type)) return;
    Search search(usage);
    const std::string root = "[C]" + type.name();
    for (const bool properties : {false, true}) {
        try {
            for (const Member& member : type.ownMembers()) {
                if (!member.isStatic || member.isProperty != properties || !IsCheckableMember(member.type)) continue;
                search.Run(member.Get(), Extend(Extend(nullptr, root), MemberLabel(member)));
            }
        } catch (const std::exception&) {
            // A static member that cannot be read ends that kind of member for this type.
        }
    }
}

std::string Render(const UsageMap& usage) {
    std::string text;
    for (const UsaStack& record : usage.records()) {
        text += fmt::format("usage: {0}\r\n", ObjectLabel(Value(record.obj), Value(record.obj).type()));
        for (const std::vector<std::string>& path : record._pathList) {
            std::string indent;
            for (const std::string& label : path) {
                indent += '\t';
                text += fmt::format("{0}{1}\r\n", indent, label);
            }
        }
    }
    return text;
}

}  // namespace keln::ReportAsset
