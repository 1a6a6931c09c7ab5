#include "platform/modules/code_modules.h"

#include <dlfcn.h>
#include <fmt/core.h>
#include <sys/mman.h>

#include <cerrno>

#include "platform/core/error.h"
#include "platform/core/file_descriptor.h"

namespace platform::CodeModules {
namespace {

using EntryPoint = void (*)(Module&);

struct State {
    std::vector<Module*> modules;
    /// The system knows a library by its path, here the descriptor's number. Were that number used again, the next
    /// load would hand back the old library.
    std::vector<FileDescriptor> images;
};

State& GetState() {
    // Never freed, like the modules.
    static auto& state = *new State;
    return state;
}

void CheckLoadable(const ModuleIdentity& identity) {
    if (identity.interfaceVersion != kModuleInterfaceVersion) {
        throw FormatError(fmt::format("The code module {} was built for interface version {}, and this client has {}",
                                      identity.name, identity.interfaceVersion, kModuleInterfaceVersion));
    }
    if (Module::Find(identity.name))
        throw InvalidOperationError(fmt::format("There is already a module named {}", identity.name));
}

FileDescriptor CopyToMemoryFile(ByteSpan image, const std::string& name) {
    constexpr size_t kMaxLabel = 200;
    FileDescriptor file(memfd_create(name.substr(0, kMaxLabel).c_str(), MFD_CLOEXEC));
    if (!file || !file.WriteAll(image)) ThrowIoError("load the code module", name, errno);
    return file;
}

EntryPoint Link(FileDescriptor image, const std::string& name) {
    void* library = dlopen(fmt::format("/proc/self/fd/{}", image.get()).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) throw FormatError(fmt::format("The code module {} does not link: {}", name, dlerror()));
    GetState().images.push_back(std::move(image));

    void* entry = dlsym(library, "KelnRegisterModule");
    if (!entry) throw FormatError(fmt::format("The code module {} has no entry point", name));
    return reinterpret_cast<EntryPoint>(entry);
}

}  // namespace

Module& Load(ByteSpan image) {
    const ModuleIdentity identity = ReadModuleIdentity(image);
    CheckLoadable(identity);
    Module& module = Module::Create(identity.name, Link(CopyToMemoryFile(image, identity.name), identity.name));
    GetState().modules.push_back(&module);
    return module;
}

std::span<Module* const> Loaded() { return GetState().modules; }

}  // namespace platform::CodeModules
