/*
 * Parses the command line, reads the content manifest and builds one plan in memory, which then
 * goes to the site publisher, the package writer or both. A failure in that work travels up as an
 * exception to `main`, which prints it on the error stream and returns a failing exit code.
 */
#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <filesystem>

#include "platform/core/file.h"
#include "shell/register_types.h"
#include "tools/pack/content_manifest.h"
#include "tools/pack/pack_plan.h"
#include "tools/pack/publish.h"
#include "tools/pack/release_signing.h"

namespace {

namespace fs = std::filesystem;

// An empty path stands for an option that was not given; `Pack` decides by `empty()` what to read
// and what to write.
struct Options {
    fs::path content;
    fs::path package;
    fs::path site;
    fs::path modules;
    fs::path releaseKey;
    fs::path signingKey;
};

void Pack(const Options& options) {
    using namespace keln::pack;
    // Flushed line by line, so that the progress and a failure on the error stream keep their order.
    const Progress progress = [](std::string_view line) {
        fmt::print("keln-pack: {}\n", line);
        std::fflush(stdout);
    };
    const ContentManifest manifest = ReadContentManifest(options.content);
    // The manifests of the client's own modules come from this program's layers, which are the client's.
    if (!manifest.metadata.empty()) keln::RegisterShellTypes();
    // Both keys are read before anything is written.
    const std::string signingKey = options.signingKey.empty()
                                       ? std::string()
                                       : std::string(platform::AsText(platform::ReadFile(options.signingKey)));
    // The returned key is dropped. The call is made here so that an exception from it ends the run
    // before `BuildPlan` starts on the sources.
    if (!signingKey.empty()) ReleaseKeyOf(options.signingKey);
    // Without --modules, the code modules are looked for in the folder "modules" inside the
    // content folder.
    PackPlan plan =
        BuildPlan(manifest, options.modules.empty() ? options.content / "modules" : options.modules, progress);
    if (!options.releaseKey.empty()) plan.releaseKey = ReleaseKeyOf(options.releaseKey);
    if (!signingKey.empty()) plan.signingKey = signingKey;
    // The site comes first: when it already publishes a newer version, or this version with other
    // content, `PublishSite` throws and no package is written either.
    if (!options.site.empty()) PublishSite(plan, options.site, progress);
    if (!options.package.empty()) WritePackage(plan, options.package, progress);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App commandLine("Turns a content folder into an application package and a resource site", "keln-pack");
    commandLine.add_option("content", options.content, "The content folder, which holds content.json")
        ->required()
        ->type_name("FOLDER");
    commandLine.add_option("--package", options.package, "Write the application package here")->type_name("FILE");
    commandLine.add_option("--site", options.site, "Publish the version on the resource site with this root")
        ->type_name("FOLDER");
    commandLine.add_option("--modules", options.modules, "Where the code modules are, as NAME.bytes")
        ->type_name("FOLDER");
    commandLine
        .add_option("--release-key", options.releaseKey,
                    "The package carries this Ed25519 public key (or the public half of this private key), and takes "
                    "only releases signed with it")
        ->type_name("PEM");
    commandLine
        .add_option("--signing-key", options.signingKey, "Sign the published release with this Ed25519 private key")
        ->type_name("PEM");
    // The macro returns from `main` by itself after a parse error or a request for help, so the
    // lines below see a command line that was accepted.
    CLI11_PARSE(commandLine, argc, argv);
    // Each output is optional on its own, so the parser cannot demand that one of the two is
    // there.
    if (options.package.empty() && options.site.empty()) {
        fmt::print(stderr, "keln-pack: nothing to write: give --package, --site or both\n");
        return EXIT_FAILURE;
    }
    try {
        Pack(options);
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        fmt::print(stderr, "keln-pack: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
