/*
 * Maps the node codes found in tree files to factories and optional field readers. Both maps live
 * in one shared registry under the same code, and Register keeps them in step. The readers of
 * trees then call CreateInstance, with a block when fields are to be read.
 */
#include "framework/assets/trees/tree_factory.h"

#include <unordered_map>

#include "framework/assets/catalogue/script_version.h"
#include "platform/core/log.h"
#include "platform/reflect/type.h"

namespace keln::TreeFactory {
namespace {

struct Registry {
    std::unordered_map<int32_t, NewInstance> s_factory;
    std::unordered_map<int32_t, ReadCall> s_readers;
};

Registry& registry() {
    // Built on first use, so a registration made during static initialisation finds it ready.
    static Registry instance;
    return instance;
}

/// The version that the node's class declares to the type registry; 0 when it declares none or there is no node.
int32_t ScriptVersionOf(const std::shared_ptr<TreeCore>& node) {
    if (!node) return 0;
    const TreeCore& held = *node;
    const Type* type = Type::Find(typeid(held));
    return type ? ScriptVersion::Version(*type) : 0;
}

}  // namespace

void Register(int32_t code, NewInstance newInstance, ReadCall reader) {
    Registry& r = registry();
    if (const auto found = r.s_factory.find(code); found != r.s_factory.end()) {
        // Versions are compared on trial nodes, so a repeated registration runs both factories
        // once. With version 2 registered, an offered 2 is ignored and a 3 replaces it; a null
        // node counts as 0.
        const int32_t registered = ScriptVersionOf(found->second());
        const int32_t offered = ScriptVersionOf(newInstance());
        if (registered >= offered) return;
        r.s_factory.erase(code);
        // Erased as well, or a new class without a reader would inherit the old one's.
        r.s_readers.erase(code);
    }
    r.s_factory.emplace(code, std::move(newInstance));
    if (reader) r.s_readers.emplace(code, std::move(reader));
}

void Reset() {
    registry().s_factory.clear();
    registry().s_readers.clear();
}

bool isInited() { return !registry().s_factory.empty(); }

std::shared_ptr<TreeCore> CreateInstance(int32_t code) {
    const auto found = registry().s_factory.find(code);
    if (found == registry().s_factory.end()) {
        Log::Error(fmt::format("{0} is not exist", code));
        return nullptr;
    }
    return found->second();
}

std::shared_ptr<TreeCore> CreateInstance(int32_t code, IByteReader& reader, StringTable pool) {
    Registry& r = registry();
    const auto found = r.s_factory.find(code);
    // Unlike the overload above, an unknown code is not logged here, and the placeholder tells it
    // apart from a factory that gave null.
    if (found == r.s_factory.end()) return TreeCore::New<TreeIgnore>();
    // The factory may be replaced while it runs; the copy stays valid.
    const NewInstance factory = found->second;
    std::shared_ptr<TreeCore> node = factory();
    if (!node) return nullptr;
    // Looked up only after the factory has run, since that may change the registry; the reader is
    // copied for the same reason.
    if (const auto fields = r.s_readers.find(code); fields != r.s_readers.end()) {
        const ReadCall read = fields->second;
        read(reader, pool, *node);
    }
    return node;
}

std::string GetName(int32_t code) { return std::to_string(code); }

void StartWatch(IRunner*) {}
void StopWatch(IRunner*) {}

}  // namespace keln::TreeFactory
