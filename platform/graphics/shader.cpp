/*
 * Checks shader definitions and keeps two tables by name: definitions to build from, and
 * references to shaders already built. Each construction enters the new shader in the second
 * table. `Find` looks there first and builds from a definition only when no live shader has the
 * name, so later calls get that same shader while it lives.
 */
#include "platform/graphics/shader.h"

#include <fmt/core.h>

#include <algorithm>
#include <map>

#include "platform/core/error.h"
#include "platform/graphics/built_in_shaders.h"

namespace platform {
namespace {

constexpr size_t kMaxKeywords = 32;

struct Library {
    // Built-in definitions go in unchecked; the constructor validates one when `Find` builds it.
    Library() {
        for (const ShaderDefinition& definition : BuiltInShaders::All()) definitions[definition.name] = definition;
    }

    std::map<std::string, ShaderDefinition, std::less<>> definitions;
    /// The shaders made under each name, oldest first. Some may have been destroyed since.
    std::map<std::string, std::vector<Ref<Shader>>, std::less<>> made;
};

Library& GetLibrary() {
    static Library library;
    return library;
}

// Compares against ASCII ranges, so the locale has no influence: `_Tint2` passes, `2Tint` and an
// empty name fail. The test for emptiness must come first, since `front()` needs a character.
bool IsIdentifier(std::string_view name) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto fits = [&](char c) {
        return c == '_' || isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    };
    return !name.empty() && !isDigit(name.front()) && std::ranges::all_of(name, fits);
}

// Returns a pointer into the definition's own list, valid only as long as that list is. Of several
// equal ids the first is found, which `Validate` relies on.
const PropertyValue* FindDefault(const ShaderDefinition& definition, PropertyId id) {
    const auto found = std::ranges::find(definition.properties, id, &PropertyDeclaration::id);
    return found == definition.properties.end() ? nullptr : &found->fallback;
}

void Validate(const ShaderDefinition& definition) {
    const auto require = [&](bool condition, std::string_view fault, std::string_view subject = {}) {
        if (!condition) throw ArgumentError(fmt::format("The shader \"{}\" {}{}", definition.name, fault, subject));
    };
    require(!definition.passes.empty(), "has no pass");
    require(definition.keywords.size() <= kMaxKeywords, "has too many keywords");
    for (const std::string& keyword : definition.keywords) {
        require(IsIdentifier(keyword), "has a keyword that is no identifier: ", keyword);
    }
    for (const PropertyDeclaration& property : definition.properties) {
        const std::string& name = property.id.name();
        require(IsIdentifier(name), "has a property that is no identifier: ", name);
        // A repeated id finds the earlier entry's default, whose address differs from its own.
        // With ids A, B, A the third entry finds the first one's default and throws.
        require(FindDefault(definition, property.id) == &property.fallback, "declares a property twice: ", name);
    }
    for (const ShaderPass& pass : definition.passes) {
        for (const StateBinding& binding : pass.bindings) {
            // `get_if` answers null for a null pointer as well as for another kind of value, so
            // this one test refuses both undeclared and non-float properties.
            require(std::get_if<float>(FindDefault(definition, binding.property)) != nullptr,
                    "binds its state to what is not one of its float properties: ", binding.property.name());
        }
    }
}

}  // namespace

Shader::Shader(ShaderDefinition definition) : definition_(std::move(definition)) {
    // Must precede the entry into the library, so that a refused definition leaves no reference
    // behind. It reads the member because the parameter has been moved from.
    Validate(definition_);
    setName(definition_.name);
    std::vector<Ref<Shader>>& namesakes = GetLibrary().made[definition_.name];
    // Drops references to destroyed shaders, so the list does not grow when shaders of one name
    // are made and destroyed repeatedly.
    std::erase(namesakes, nullptr);
    namesakes.emplace_back(this);
}

void Shader::Register(ShaderDefinition definition) {
    Validate(definition);
    const std::string name = definition.name;
    // Without this, `Find` would go on returning a live shader made from the previous definition.
    GetLibrary().made.erase(name);
    GetLibrary().definitions[name] = std::move(definition);
}

Ref<Shader> Shader::Find(std::string_view name) {
    const Library& library = GetLibrary();
    if (const auto made = library.made.find(name); made != library.made.end()) {
        for (const Ref<Shader> shader : made->second) {
            if (shader) return shader;
        }
    }
    const auto registered = library.definitions.find(name);
    return registered == library.definitions.end() ? nullptr : Create<Shader>(registered->second);
}

const PropertyValue* Shader::DefaultOf(PropertyId id) const { return FindDefault(definition_, id); }

}  // namespace platform
