/*
 * Fills the type registry, renders it as one Markdown page in memory, then either writes that page
 * to the given path or, with `--check`, compares it with what the path holds. Registration has to
 * come before `Describe`, which sees only the modules registered by then. The exit code carries
 * the result, so a build step or test can rely on it.
 */
#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <optional>
#include <string>

#include "platform/core/atomic_file.h"
#include "platform/core/file.h"
#include "platform/reflect/module.h"
#include "platform/register_types.h"
#include "shell/register_types.h"
#include "tools/script_api/script_api.h"

int main(int argc, char** argv) {
    std::string file;
    bool check = false;
    CLI::App commandLine("Writes the page of what scripts can reach, from the client's type registry",
                         "keln-script-api");
    commandLine.add_option("file", file, "The page, docs/script-api.md")->required()->type_name("FILE");
    commandLine.add_flag("--check", check, "Write nothing, and fail unless the page says what it would write");
    CLI11_PARSE(commandLine, argc, argv);
    try {
        // Every layer the client registers at start, in the same order.
        platform::RegisterTypes();
        keln::RegisterShellTypes();
        // The page follows registration order, so swapping the two calls above could reorder its
        // sections and make `--check` fail with no type changed.
        const std::string page = keln::script_api::Describe(platform::Module::All());
        if (!check) {
            platform::WriteFileAtomically(file, page);
            return EXIT_SUCCESS;
        }
        // An empty result is not an error here: it falls through to the mismatch message and the
        // failure exit code.
        const std::optional<platform::Bytes> held = platform::ReadFileIfExists(file);
        // The comparison is byte for byte, so even a difference in white space counts as a
        // mismatch.
        if (held && std::string_view(reinterpret_cast<const char*>(held->data()), held->size()) == page)
            return EXIT_SUCCESS;
        fmt::print(stderr,
                   "keln-script-api: {} does not match the type registry: write it again with "
                   "`cmake --build --preset release --target script-api`\n",
                   file);
        return EXIT_FAILURE;
    } catch (const std::exception& error) {
        fmt::print(stderr, "keln-script-api: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
