/*
 * Checks bundles from writing to unloading: the byte layout, opening from files, packages and
 * memory, refusal of damaged data, and the lifetime of loaded objects. It goes on to the resources
 * bundle inside a package and to calls made through reflection. Expected bytes are built by a
 * separate Python script, so the writer is not compared with itself. Tests that need a package run
 * their checks in a process of their own, launched with a freshly written archive.
 */
#include "platform/content/bundle.h"

#include <gtest/gtest.h>

#include "platform/content/resources.h"
#include "platform/content/text_asset.h"
#include "platform/device/device.h"
#include "platform/scene/instantiate.h"
#include "tests/support/bundle_of.h"
#include "tests/support/driven_frames.h"
#include "tests/support/error_of.h"
#include "tests/support/log_capture.h"
#include "tests/support/peer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_process.h"
#include "tests/support/zip_package.h"

namespace platform {
namespace {

using support::BundleBytes;
using support::BundleOf;
using Lines = std::vector<std::string>;

/// A bundle with sound checksums around any index, written from the documented layout.
std::string WrittenByPython(const std::string& index, const std::string& entries) {
    // The header is 8 bytes of text and three little-endian 32-bit numbers, 20 bytes in all: 1,
    // the length of the index and its CRC-32. The index follows, and then the contents read from
    // standard input.
    return support::RunPython(R"(
import struct, sys, zlib
index = sys.argv[1].encode()
header = b'KELNBNDL' + struct.pack('<III', 1, len(index), zlib.crc32(index))
sys.stdout.buffer.write(header + index + sys.stdin.buffer.read()))",
                              entries, {index});
}

class Bundles : public testing::Test {
protected:
    /// Runs `checks` in a launch whose package holds `entries`.
    void InPackage(const std::vector<support::ZipEntry>& entries, const std::function<void()>& checks) {
        // Entries are stored under assets/ in the archive, while the checks reach them as
        // Device::packedPath() plus the rest of the name.
        const std::string package = folder.Write("game.apk", support::ZipPackage(entries));
        support::InOwnProcess({package + "!/assets", package, folder.path()}, checks);
    }

    const support::TempFolder folder{support::TestProcess::persistentFolder() + "/launch"};
    support::LogCapture log;
};

TEST_F(Bundles, WriterFollowsTheDocumentedLayoutInAnyOrder) {
    // Added as b, then a, but the expected index lists a first: the writer orders entries by path,
    // so the order of the calls does not change the bytes.
    BundleWriter writer("ui");
    writer.Add("b.txt", "123456789");
    writer.Add("a.txt", "");
    // 3421780262 is the published check value of CRC-32.
    const std::string index =
        R"({"name":"ui","entries":[{"path":"a.txt","size":0,"crc":0},{"path":"b.txt","size":9,"crc":3421780262}]})";
    EXPECT_EQ(AsText(writer.ToBytes()), WrittenByPython(index, "123456789"));

    // Refused are a path already added, an empty one, one with the # that separates an object's
    // name from its entry, and one that is not valid UTF-8.
    for (const char* path : {"a.txt", "", "a#b.txt", "\xFF.txt"}) EXPECT_THROW(writer.Add(path, "x"), ArgumentError);
    EXPECT_THROW(BundleWriter(""), ArgumentError);
}

TEST_F(Bundles, OpenFromAFileAPackageOrMemory) {
    // Ten bytes: a three-byte UTF-8 byte order mark, "one", a zero and "two". The length is given
    // because the zero would otherwise end the string early.
    const std::string content("\xEF\xBB\xBFone\0two", 10);
    const auto bytesOf = [&](const std::string& name) { return BundleBytes({{"a.bytes", content}}, name); };
    InPackage(
        {{"assets/stored", bytesOf("stored")}, {"assets/deflated", bytesOf("deflated"), support::kZipDeflated}}, [&] {
            const std::vector<Ref<Bundle>> bundles = {
                Bundle::OpenFile(folder.Write("plain.0123", bytesOf("plain"))),
                Bundle::OpenFile(Device::packedPath() + "/stored"),
                Bundle::OpenFile("jar:file://" + Device::packedPath() + "/deflated"),
                Bundle::OpenMemory(AsBytes(bytesOf("memory")))};
            // Open bundles are listed in the order in which they were opened.
            EXPECT_EQ(Bundle::AllOpen(), bundles);
            Lines names;
            for (const Ref<Bundle> bundle : bundles) {
                names.push_back(bundle->name());
                EXPECT_EQ(AsText(bundle->Load<TextAsset>("a.bytes")->bytes()), content);
                // The text drops the byte order mark and keeps the zero in the middle, while the
                // bytes above keep all ten.
                EXPECT_EQ(bundle->Load<TextAsset>("a.bytes")->text(), content.substr(3));
            }
            EXPECT_EQ(names, (Lines{"plain", "stored", "deflated", "memory"}));

            // An absent file, a folder and an absent package entry each give none, and the log
            // line names the path so the failure can be traced.
            for (const std::string& path : {folder.PathOf("absent"), folder.path(), Device::packedPath() + "/absent"}) {
                EXPECT_FALSE(Bundle::OpenFile(path));
                EXPECT_NE(log.lines().back().message.find(path), std::string::npos);
            }
        });
}

TEST_F(Bundles, AnyChangedMissingOrExtraByteOpensAsNone) {
    const std::string sound = BundleBytes({{"a.txt", "one"}, {"b.txt", "two"}});
    // Each position is tried twice: once with its lowest bit flipped, and once with the bundle cut
    // off just before it. This covers the header, the index and the contents alike.
    for (size_t at = 0; at < sound.size(); ++at) {
        std::string changed = sound;
        changed[at] ^= 1;
        EXPECT_FALSE(Bundle::OpenMemory(AsBytes(changed))) << at;
        EXPECT_FALSE(Bundle::OpenMemory(AsBytes(sound).first(at))) << at;
    }
    EXPECT_FALSE(Bundle::OpenMemory(AsBytes(sound + '\0')));
    // One line for each refusal: two for each position and one for the extra byte at the end.
    EXPECT_EQ(log.lines().size(), 2 * sound.size() + 1);
    // The unchanged bytes still open, so the refused attempts have not left the bundle's name
    // taken.
    EXPECT_TRUE(Bundle::OpenMemory(AsBytes(sound)));
}

TEST_F(Bundles, IndexWithASoundChecksumIsStillNotTrusted) {
    // The checksum matches here, so the index itself must be refused: a negative size, one far too
    // large, a repeated path, an entry that is not an object, a missing name and broken JSON.
    for (const char* index : {
             R"({"name":"x","entries":[{"path":"a","size":-1,"crc":0}]})",
             R"({"name":"x","entries":[{"path":"a","size":1e30,"crc":0}]})",
             R"({"name":"x","entries":[{"path":"a","size":0,"crc":0},{"path":"a","size":0,"crc":0}]})",
             R"({"name":"x","entries":[7]})",
             R"({"entries":[]})",
             "[",
         })
        EXPECT_FALSE(Bundle::OpenMemory(AsBytes(WrittenByPython(index, "")))) << index;
}

TEST_F(Bundles, NameIsOpenOnceAndUnloadingTakesTheObjectsButNotTheirCopies) {
    const support::BundleEntries entries = {{"a.txt", "one"}, {"b.prefab", R"({"children": [{"name": "part"}]})"}};
    const Ref<Bundle> first = BundleOf(entries, "ui");
    // A second bundle of the same name gives none and leaves the first one open.
    EXPECT_FALSE(BundleOf({}, "ui"));
    EXPECT_EQ(Bundle::Find("ui"), first);

    const Ref<TextAsset> text = first->Load<TextAsset>("a.txt");
    const Ref<SceneObject> part = first->Load<SceneObject>("b.prefab#part");
    // The copy does not belong to the bundle, so unloading leaves it and its child alive, while
    // the references to the loaded originals read as none.
    const Ref<SceneObject> copy = Instantiate(first->Load<SceneObject>("b.prefab"));
    ASSERT_TRUE(text && part);
    first->Unload();
    EXPECT_FALSE(first || text || part || Bundle::Find("ui"));
    EXPECT_EQ(copy->transform()->childCount(), 1);
    // Unloading frees the name, so the same entries can be opened again and loaded afresh.
    EXPECT_EQ(BundleOf(entries, "ui")->Load<TextAsset>("a.txt")->text(), "one");
}

TEST_F(Bundles, ResourcesLoadFromThePackageWithoutTheirExtension) {
    const std::string resources = BundleBytes({{"fx/spark.json", "data"},
                                               {"fx/spark.odd", ""},
                                               {"fx/spark.prefab", R"({"children": [{"name": "glow"}]})"},
                                               {"fx/spark.2.txt", "another"},
                                               {"fx/spark.d/inner", ""},
                                               {"first.scene", R"({"objects": [{"name": "Starter"}]})"}});
    InPackage({{"assets/resources.bundle", resources, support::kZipDeflated}}, [&] {
        // Several entries share this path without their extension, and the requested type decides:
        // the .json gives a TextAsset and the .prefab a SceneObject.
        EXPECT_EQ(Resources::Load<TextAsset>("fx/spark")->text(), "data");
        // Just the last extension is left out, so spark.2.txt is found as spark.2 and does not
        // compete for spark.
        EXPECT_EQ(Resources::Load<TextAsset>("fx/spark.2")->text(), "another");
        EXPECT_EQ(Resources::Load<SceneObject>("fx/spark"), Resources::Load<SceneObject>("fx/spark.prefab"));
        EXPECT_EQ(Resources::Load<SceneObject>("fx/spark#glow")->name(), "glow");
        // Part of a file name, a folder, an empty path and a scene are not assets, and asking for
        // them logs nothing.
        for (const char* absent : {"fx/spar", "fx", "", "first"})
            EXPECT_FALSE(Resources::Load<Object>(absent)) << absent;
        EXPECT_TRUE(log.lines().empty());

        // Unloads the bundle that the calls above opened, so LoadScene has to open it again.
        Bundle::Find("test")->Unload();
        const Ref<Scene> scene = Resources::LoadScene("first.scene");
        EXPECT_EQ(SceneObject::Find("Starter")->scene(), scene);
    });
}

TEST_F(Bundles, PackageWithoutResourcesGivesNoneQuietlyButNoScene) {
    InPackage({{"assets/other", ""}}, [&] {
        // A package may lack a resources bundle, so loading an asset just gives none. A scene that
        // cannot be loaded throws, with the path of the bundle in the message.
        EXPECT_FALSE(Resources::Load<TextAsset>("a"));
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(support::ErrorOf([] { Resources::LoadScene("first.scene"); }),
                  "Cannot load first.scene: " + Device::packedPath() + "/resources.bundle is missing or damaged");
    });
}

TEST_F(Bundles, ScriptsOpenThemAndLoadScenesByName) {
    const Type& type = *Type::Find("platform.Bundle");
    const std::string bytes = BundleBytes({{"a.txt", "one"}, {"town.scene", "{}"}});
    // The call that opens has no bundle to act on, so its target is empty; the later calls pass
    // the returned bundle as their target.
    const Value bundle = type.Call("OpenMemory", {}, {{bytes}});
    const Value request = type.Call("LoadAsync", bundle, {{"absent.txt", ToValue(&TypeOf<TextAsset>())}});
    // An absent entry leaves nothing to wait for, so the request is done at once, with no frame
    // run in between.
    EXPECT_EQ(request.type()->FindMember("isDone")->Get(request), Value(true));

    const Value text = type.Call("Load", bundle, {{"a.txt", ToValue(&TypeOf<TextAsset>())}});
    EXPECT_EQ(text.type()->FindMember("text")->Get(text), Value("one"));
    type.Call("LoadScene", bundle, {{"town.scene"}});
    EXPECT_EQ(Scene::Active()->name(), "town");
}

}  // namespace
}  // namespace platform
