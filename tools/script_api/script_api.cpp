#include "tools/script_api/script_api.h"

#include <fmt/core.h>

#include <algorithm>
#include <vector>

#include "platform/reflect/event_link.h"
#include "platform/reflect/module.h"

namespace keln::script_api {
namespace {

using platform::Member;
using platform::Method;
using platform::Type;
using platform::TypeKind;

/// What a reader searches for: registered types by full name, the rest as scripts see them.
std::string TypeName(const Type& type) {
    switch (type.kind()) {
        case TypeKind::Void:
            return "void";
        case TypeKind::List:
            return TypeName(*type.element()) + "[]";
        case TypeKind::Optional:
            return TypeName(*type.element()) + "?";
        case TypeKind::Reference:
        case TypeKind::Shared:
            return TypeName(*type.element());
        default:
            return type.module() ? type.fullName() : type.name();
    }
}

std::string Listed(const std::vector<const Type*>& types) {
    std::string text;
    for (const Type* type : types) text += (text.empty() ? "" : ", ") + TypeName(*type);
    return text;
}

bool IsEvent(const Type* type) { return type == &platform::TypeOf<platform::EventLink>(); }

std::string EventText(const std::vector<const Type*>& arguments) {
    return fmt::format("event, listeners take ({})", Listed(arguments));
}

std::string MemberLine(const Member& member) {
    const std::string_view scope = member.isStatic ? "static " : "";
    if (IsEvent(member.type))
        return fmt::format("- {}event `{}`: listeners take ({})", scope, member.name, Listed(member.eventArguments));
    std::string notes;
    if (!member.canWrite()) notes += ", read-only";
    if (member.isStored) notes += ", stored";
    return fmt::format("- {}{} `{}`: `{}`{}", scope, member.isProperty ? "property" : "field", member.name,
                       TypeName(*member.type), notes);
}

std::string MethodLine(const Method& method, std::string_view what) {
    const std::string result = IsEvent(method.result) ? EventText(method.eventArguments) : TypeName(*method.result);
    return fmt::format("- {}{} `{}({})` → `{}`", method.isStatic && what == "method" ? "static " : "", what,
                       method.name, Listed(method.parameters), result);
}

std::string KindText(const Type& type) {
    switch (type.kind()) {
        case TypeKind::Enum:
            return type.isFlags() ? "flags" : "enum";
        case TypeKind::Static:
            return "static class";
        default:
            return type.isEngineObject() ? "engine object" : "class";
    }
}

void DescribeType(const Type& type, std::string& page) {
    page += fmt::format("\n### {}\n\n{}", type.fullName(), KindText(type));
    std::string bases;
    for (const Type::Base& base : type.bases()) bases += (bases.empty() ? "" : ", ") + TypeName(*base.type);
    if (!bases.empty()) page += fmt::format("; inherits {}", bases);
    page += "\n\n";
    std::vector<std::string> lines;
    for (const Method& constructor : type.constructors()) lines.push_back(MethodLine(constructor, "constructor"));
    // Instance members before static ones, each kind in the order of registration.
    for (const bool isStatic : {false, true}) {
        for (const Member& member : type.ownMembers()) {
            if (member.isPublic && member.isStatic == isStatic) lines.push_back(MemberLine(member));
        }
        for (const Method& method : type.ownMethods()) {
            if (method.isStatic == isStatic) lines.push_back(MethodLine(method, "method"));
        }
    }
    for (const Type::EnumConstant& constant : type.enumConstants())
        lines.push_back(fmt::format("- value `{}` = {}", constant.name, constant.value));
    if (lines.empty()) lines.push_back("- no members of its own");
    for (const std::string& line : lines) page += line + "\n";
}

}  // namespace

std::string Describe(std::span<platform::Module* const> modules) {
    std::string page =
        "# What scripts can reach\n\n"
        "Written from the type registry by `keln-script-api`; do not edit it by hand. After a change to a\n"
        "register_types.cpp, `cmake --build --preset release --target script-api` writes it again, and the test\n"
        "`ScriptApi.TheCommittedPageMatchesTheRegistry` fails until then.\n\n"
        "Scripts reach each type as `host.<full name>`. A type lists only its own members: those of the types it\n"
        "inherits are theirs. An event is listened to with `AddListener`, `RemoveListener` and `RemoveAllListeners`\n"
        "(`platform.Event`). A stored member is read from templates and copied by `Instantiate`. Integers are\n"
        "written with their C++ type.\n";
    for (const platform::Module* module : modules) {
        page += fmt::format("\n## Module {}\n", module->name());
        for (const Type* type : module->types()) DescribeType(*type, page);
    }
    return page;
}

}  // namespace keln::script_api
