#pragma once

#include <span>
#include <string>
#include <string_view>

#include "framework/assets/startup/aot_loader.h"
#include "platform/core/bytes.h"

namespace shell {

/// The supplementary metadata that the code-module loader registers before game code runs: the manifests of the
/// client's own modules that the game code was built against, so that a client lacking one of their types says so at
/// start. Main thread.
namespace HotfixMeta {

/// The module file names, in registration order. The loader reads each from "asm/metadata/" + name without ".dll" +
/// ".bytes": the manifest of the module of that name, and for "keln.dll" that of "assets".
std::span<const std::string> metadatas();

/// Registers `buffer` as the manifest of one of the client's modules, and gives the result code (0 when it holds).
/// A refusal is logged with `meta`, the file it came from, and never thrown.
int32_t load_metadata(platform::Bytes buffer, std::string meta);
/// A new callback bound to `load_metadata`, for the loader.
keln::UpLoadHotfixMetaCallback GetMetaUploader();

}  // namespace HotfixMeta
}  // namespace shell
