/*
 * Publishes the logger, clock, file, hash and event services to scripts under their `keln.` names.
 * `RegisterServiceTypes` is the entry point: it runs the local helpers one after another on the
 * same module and then passes that module to `RegisterSceneServiceTypes` for the scene side. Most
 * entries bind a C++ function directly; a lambda stands where the C++ signature does not suit a
 * script, such as an out parameter or a byte span.
 */
#include "framework/foundation/register_types.h"

#include "framework/foundation/runtime/file_hash.h"
#include "framework/foundation/runtime/file_tools.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/runtime/simple_event.h"
#include "framework/foundation/runtime/system_time.h"
#include "platform/reflect/registration.h"

namespace keln {
namespace {

using Line = void (*)(std::string_view);
using LineAbout = void (*)(std::string_view, Ref<Object>);
using ScriptLine = void (*)(bool, std::string_view);

// `Log`, `Warn` and `Error` each have several overloads, and the casts choose the one to bind:
// text, text with an object, or the script flag with text. The overloads of `Error` that take a
// `std::exception` are not bound. `debugInfoCb` is registered with a setter, so a script can
// replace the callback that `DebugInfo` calls.
void RegisterLogger(Module& module) {
    using namespace GlobalLogger;
    RegisterStatic(module, "keln.GlobalLogger")
        .StaticField("HEAD", &HEAD)
        .StaticField("RETURN", &RETURN)
        .StaticProperty("debugInfoCb", &debugInfoCb, &setDebugInfoCb)
        .StaticMethod("Log", static_cast<Line>(&Log))
        .StaticMethod("Log", static_cast<LineAbout>(&Log))
        .StaticMethod("Log", static_cast<ScriptLine>(&Log))
        .StaticMethod("Warn", static_cast<Line>(&Warn))
        .StaticMethod("Warn", static_cast<LineAbout>(&Warn))
        .StaticMethod("Warn", static_cast<ScriptLine>(&Warn))
        .StaticMethod("Error", static_cast<Line>(&Error))
        .StaticMethod("Error", static_cast<LineAbout>(&Error))
        .StaticMethod("Error", static_cast<ScriptLine>(&Error))
        .StaticMethod("Release", &Release)
        .StaticMethod("DebugInfo", static_cast<Line>(&DebugInfo))
        .StaticMethod("DebugInfo", static_cast<LineAbout>(&DebugInfo));
}

// Properties given a getter alone are read-only for scripts; `applicationQuit` is the one here
// with a setter as well. Its value matters beyond the clock: while it is true,
// `SceneObjectPool::Back` destroys instances instead of keeping them.
void RegisterTime(Module& module) {
    using namespace SystemTime;
    RegisterStatic(module, "keln.SystemTime")
        .StaticProperty("engineTime", &engineTime)
        .StaticProperty("engineUnScaleTime", &engineUnScaleTime)
        .StaticProperty("engineDeltaTime", &engineDeltaTime)
        .StaticProperty("timeScale", &timeScale)
        .StaticProperty("applicationQuit", &applicationQuit, &setApplicationQuit)
        .StaticProperty("timeStamp", &timeStamp)
        .StaticMethod("GetTime", &GetTime)
        .StaticMethod("GetTimeStamp", &GetTimeStamp)
        .StaticMethod("GetDelta", &GetDelta)
        .StaticMethod("GetFrame", &GetFrame)
        .StaticMethod("GetServerTime", &GetServerTime)
        .StaticMethod("GetServerDelta", &GetServerDelta)
        .StaticMethod("GetServerStamp", &GetServerStamp)
        .StaticMethod("GetServerBias", &GetServerBias)
        .StaticMethod("SetServerTime", &SetServerTime);
}

void RegisterFiles(Module& module) {
    RegisterEnum<StoragePath>(module, "keln.StoragePath",
                              {{"Persist", StoragePath::Persist}, {"Stream", StoragePath::Stream}});
    {
        using namespace FileTools;
        // `bom` is built by a lambda, so each read gives the script a fresh copy of the bytes. The
        // enclosing block limits the `FileTools` names to this registration.
        RegisterStatic(module, "keln.FileTools")
            .StaticField("Platform", &Platform)
            .StaticProperty("bom", [] { return Bytes(bom.begin(), bom.end()); })
            .StaticMethod("Start", &Start)
            .StaticProperty("started", &started)
            .StaticProperty("dataPath", &dataPath)
            .StaticProperty("streamAssetAssetsPath", &streamAssetAssetsPath)
            .StaticProperty("wwwStreamingAssetsPath", &wwwStreamingAssetsPath)
            .StaticProperty("persistentPath", &persistentPath)
            .StaticProperty("persistentCachePath", &persistentCachePath)
            .StaticProperty("persistentRuntimePath", &persistentRuntimePath)
            .StaticProperty("wwwPersistentCachePath", &wwwPersistentCachePath)
            .StaticMethod("GetPath", &GetPath)
            .StaticMethod("GetFolder", &GetFolder)
            .StaticMethod("GetFileName", &GetFileName)
            .StaticMethod("GetExtension", &GetExtension)
            // Scripts get the content, or nil when there is no such file.
            .StaticMethod("ReadFile",
                          [](const std::string& file) -> std::optional<std::string> {
                              // The buffer dies with this call, so the text is copied into a
                              // string before it is returned. An existing empty file gives an
                              // empty string, which scripts can tell from the nil of a missing
                              // one.
                              Bytes buffer;
                              if (!ReadFile(file, buffer)) return std::nullopt;
                              return std::string(AsText(buffer));
                          })
            .StaticMethod("WriteFile",
                          [](const std::string& file, std::string_view content) { WriteFile(file, content); })
            .StaticMethod("RemoveBom", &RemoveBom)
            .StaticMethod("FileSize", &FileSize);
    }
    RegisterClass<FileMD5>(module, "keln.FileMD5")
        .Constructor<std::string>()
        .Property("done", &FileMD5::done)
        .Method("CalcHash", &FileMD5::CalcHash);
    // The lambdas settle which argument type scripts pass: bytes for `hash_to_string`, text for
    // `ComputeMD5`.
    RegisterStatic(module, "keln.FileHash")
        .StaticMethod("hash_to_string", [](ByteSpan buffer) { return FileHash::hash_to_string(buffer); })
        .StaticMethod("ComputeMD5", [](std::string_view str) { return FileHash::ComputeMD5(str); });
    // `Md5Bytes` works on bytes in C++; the lambda lets a script pass a string, viewed as bytes
    // without conversion of its characters.
    RegisterStatic(module, "keln.Encruption")
        .StaticMethod("Md5", &Encruption::Md5)
        .StaticMethod("Md5Bytes", [](std::string_view str) { return Encruption::Md5Bytes(AsBytes(str)); });
}

// Only the dispatcher without event arguments is registered. It adds no methods of its own here;
// its registered base supplies `RemoveAllListeners`.
void RegisterEvents(Module& module) {
    RegisterClass<IEventInvoker>(module, "keln.IEventInvoker")
        .Method("RemoveAllListeners", &IEventInvoker::RemoveAllListeners);
    RegisterClass<IEventDispatcher<>, IEventInvoker>(module, "keln.IEventDispatcher");
}

}  // namespace

// Defined in register_scene_types.cpp.
void RegisterSceneServiceTypes(Module& module);

void RegisterServiceTypes(Module& module) {
    RegisterLogger(module);
    RegisterTime(module);
    RegisterFiles(module);
    RegisterEvents(module);
    RegisterSceneServiceTypes(module);
}

}  // namespace keln
