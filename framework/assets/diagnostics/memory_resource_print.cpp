#include "framework/assets/diagnostics/memory_resource_print.h"

#include <fmt/format.h>

#include <unordered_map>

#include "platform/core/log.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/texture.h"
#include "platform/reflect/type.h"

namespace keln::MemoryResourcePrint {
namespace {

struct Histories {
    std::optional<History> materials, textures, meshs;
};

Histories& H() {
    static Histories histories;
    return histories;
}

template <class T>
void Count(std::string_view fallbackName, std::optional<History>& history) {
    std::vector<std::string> names;
    for (const Ref<T>& object : AllObjects<T>()) names.push_back(object->name());
    const Type* type = Type::Find(typeid(T));
    PrintKind(type ? std::string_view(type->fullName()) : fallbackName, names, history);
}

History Tally(const std::vector<std::string>& names) {
    History current;
    std::unordered_map<std::string_view, size_t> index;
    for (const std::string& name : names) {
        const auto [at, added] = index.emplace(name, current.hash.size());
        if (added) current.hash.emplace_back(name, 0);
        ++current.hash[at->second].second;
    }
    current.count = static_cast<int32_t>(names.size());
    return current;
}

}  // namespace

void PrintKind(std::string_view typeName, const std::vector<std::string>& names, std::optional<History>& history) {
    History current = Tally(names);
    Log::Info(fmt::format("-------- count of <{0}> current:{1} ,history:{2}--------", typeName, current.count,
                          history ? history->count : 0));
    if (history) {
        std::unordered_map<std::string_view, int32_t> before;
        for (const auto& [name, count] : history->hash) before.emplace(name, count);
        std::string message = fmt::format("dif<{0}>--------------\r\n", typeName);
        std::unordered_map<std::string_view, bool> now;
        for (const auto& [name, count] : current.hash) {
            now.emplace(name, true);
            const auto found = before.find(name);
            if (found == before.end()) {
                message += fmt::format("{0} add {1}\r\n", name, count);
            } else if (count > found->second) {
                message += fmt::format("{0} {1}=>{2} +{3}\r\n", name, count, found->second, count - found->second);
            } else if (count < found->second) {
                message += fmt::format("{0} {1}=>{2} -{3}\r\n", name, count, found->second, found->second - count);
            }
        }
        for (const auto& [name, count] : history->hash) {
            if (!now.contains(name)) message += fmt::format("{0} delete {1}\r\n", name, count);
        }
        Log::Info(message);
    }
    history = std::move(current);
}

void Print() {
    Histories& h = H();
    Count<Material>("Material", h.materials);
    Count<Texture>("Texture", h.textures);
    Count<Mesh>("Mesh", h.meshs);
}

void PrintUnloadingElement(std::string_view, Ref<Object>) {}

}  // namespace keln::MemoryResourcePrint
