#pragma once

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <map>
#include <sstream>
#include <string>

#include "platform/core/file.h"
#include "tests/support/peer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_process.h"

namespace keln::pack {

/// A small content folder, the real keln-pack, and folders for what it writes. The folders lie below the process's
/// own, so that a launch of the client in a process of its own finds what the test packed.
class PackFixture : public testing::Test {
protected:
    /// Lua modules by file, below the content's "lua" folder.
    std::map<std::string, std::string> lua = {{"Main.lua", "return { answer = 6 * 7 }"},
                                              {"ui/panel.lua", "return 'panel'"},
                                              {"ui/hud/menu.lua", "return 'hud'"},
                                              {"menu/menu.lua", "return 'menu'"}};
    std::string version = "1.0.1";
    bool protect = false;

    /// Writes the content folder: the first scene, a bundle with a template, the Lua modules, a code module, a
    /// manifest of the client's own and a language.
    void WriteContent() const {
        modules.Write("alpha.bytes",
                      std::string(platform::AsText(platform::ReadFile(KELN_MODULE_FOLDER "/alpha.bytes"))));
        content.Write("resources/start.scene", R"({"objects": [{"name": "Start"}]})");
        content.Write("ui/bar.prefab", R"({"name": "Bar"})");
        content.Write("ui/bar.prefab.json", "{}");
        content.Write("ui/notes.txt", "not catalogued");
        for (const auto& [file, source] : lua) content.Write("lua/" + file, source);
        content.Write("lang/en.json", R"({"hello": "Hallo", "bye": "Tschüss"})");
        content.Write("content.json", fmt::format(R"({{
            "version": "{}", "protected": {},
            "resources": "resources", "firstScene": "start.scene",
            "bundles": [{{"file": "bundles/ui.bundle", "folder": "ui"}}],
            "lua": {{"folder": "lua", "mask": 197973}},
            "modules": ["alpha"], "metadata": ["platform"],
            "data": [{{"kind": "Lang", "file": "Assets/Res/Lang/en/data.bytes", "source": "lang/en.json"}}]
        }})",
                                                  version, protect ? "true" : "false"));
    }

    /// What keln-pack prints, both streams, and then "status N".
    std::string Pack(const std::string& arguments) const {
        return support::RunPeer(
            {"sh", "-c",
             "ASAN_OPTIONS=detect_leaks=0 \"$0\" \"$1\" --modules \"$2\" " + arguments + " 2>&1; echo status $?",
             KELN_PACK, content.path(), modules.path()});
    }
    std::string PackSite() const { return Pack("--site " + out.PathOf("site")); }
    std::string PackPackage() const { return Pack("--package " + out.PathOf("app.zip")); }

    /// The site's files below "android/res", each with its modification time, so that rewrites show.
    std::map<std::string, std::string> SiteFiles() const {
        std::map<std::string, std::string> files;
        const std::string listed = support::RunPython(R"(
import os, sys
root = sys.argv[1]
for folder, _, names in os.walk(root):
    for name in names:
        path = os.path.join(folder, name)
        print(os.path.relpath(path, root), os.stat(path).st_mtime_ns)
)",
                                                      {}, {out.PathOf("site/android/res")});
        std::istringstream lines(listed);
        std::string path, stamp;
        while (lines >> path >> stamp) files[path] = stamp;
        return files;
    }

    static std::string Below(std::string_view name) {
        return support::TestProcess::persistentFolder() + "/pack/" + std::string(name);
    }

    support::TempFolder content{Below("content")};
    /// The code modules, as NAME.bytes.
    support::TempFolder modules{Below("modules")};
    support::TempFolder out{Below("out")};
};

}  // namespace keln::pack
