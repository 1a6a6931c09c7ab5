#include "platform/modules/code_modules.h"

#include <gmock/gmock.h>

#include "platform/core/routine.h"
#include "platform/math/vector.h"
#include "platform/modules/module_metadata.h"
#include "platform/reflect/conversion.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "tests/support/driven_frames.h"
#include "tests/support/error_of.h"
#include "tests/support/peer.h"
#include "tests/support/test_module.h"
#include "tests/support/test_process.h"

namespace platform {
namespace {

using support::ErrorOf;
using support::TestModule;
using testing::ElementsAre;
using testing::HasSubstr;

class CodeModule : public testing::Test {
protected:
    CodeModule() { support::StartDrivenPlatform(); }

    static const Type& LoadEntry(const std::string& name) {
        return *CodeModules::Load(TestModule(name)).FindType("game.Entry");
    }
};

TEST_F(CodeModule, TwoLoadedInARowEachRunTheirOwnCode) {
    // A code module stays loaded for the life of the process, so each test that loads one has a launch of its own.
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        const Type& alpha = LoadEntry("alpha");
        const Type& beta = LoadEntry("beta");
        EXPECT_EQ(alpha.Call("Who", {}), Value("alpha"));
        EXPECT_EQ(beta.Call("Who", {}), Value("beta"));
        EXPECT_THAT(CodeModules::Loaded(), ElementsAre(Module::Find("alpha"), Module::Find("beta")));
        EXPECT_EQ(Type::Find("game.Entry"), &alpha);
        EXPECT_EQ(ErrorOf([] { LoadEntry("beta"); }), "There is already a module named beta");
    });
}

TEST_F(CodeModule, NameIsReadWithoutRunningIt) {
    const ModuleIdentity identity = ReadModuleIdentity(TestModule("faulty"));
    EXPECT_EQ(identity.name, "faulty");
    EXPECT_EQ(identity.interfaceVersion, kModuleInterfaceVersion);
}

TEST_F(CodeModule, ExportsItsEntryPointOnly) {
    EXPECT_EQ(support::RunPeer({"nm", "-D", "--defined-only", "-j", KELN_MODULE_FOLDER "/alpha.bytes"}),
              "KelnRegisterModule\n");
}

TEST_F(CodeModule, BytesThatAreNoModuleOrForAnotherClientAreRefused) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        const Bytes good = TestModule("beta");
        const auto patched = [&](std::string_view mark, size_t offset, uint8_t value) {
            Bytes image = good;
            image.at(AsText(good).find(mark) + offset) = value;
            return image;
        };
        const std::string_view owner("Keln\0\0\0\0", 8);
        const std::pair<Bytes, const char*> cases[] = {
            {{}, "not a code module"},
            {Bytes(4096, 'x'), "not a code module"},
            {ReadFile("/bin/sh"), "not a code module"},
            {Bytes(good.begin(), good.begin() + 100), "cut short"},
            {Bytes(good.begin(), good.begin() + 2048), "cut short"},
            {patched(owner, 8, 200), "beta was built for interface version 200"},
            {patched(owner, 12, 0), "no valid name"},
            {patched("libkeln_platform.so", 0, 'x'), "beta does not link"},
        };
        for (const auto& [image, message] : cases)
            EXPECT_THAT([&] { CodeModules::Load(image); }, testing::ThrowsMessage<FormatError>(HasSubstr(message)));
        EXPECT_TRUE(CodeModules::Loaded().empty());
        EXPECT_EQ(LoadEntry("beta").Call("Who", {}), Value("beta"));
    });
}

TEST_F(CodeModule, FailedRegistrationLeavesNothingBehind) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        for (int attempt = 0; attempt < 2; ++attempt)
            EXPECT_EQ(ErrorOf([] { CodeModules::Load(TestModule("faulty")); }), "no licence");
        EXPECT_FALSE(Module::Find("faulty"));
        EXPECT_FALSE(Type::Find("game.Score"));
        EXPECT_TRUE(CodeModules::Loaded().empty());

        const Type& score = *CodeModules::Load(TestModule("mended")).FindType("game.Score");
        EXPECT_EQ(score.FindMember("points")->Get(score.CreateDefault()), Value(2));
    });
}

TEST_F(CodeModule, TypesAreTheSameOnBothSides) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        const Type& entry = LoadEntry("alpha");
        Scene::Load("scene");
        const Ref<SceneObject> object = SceneObject::Create("top");
        object->transform()->setPosition({1, 2, 3});

        EXPECT_THAT(entry.FindMethods("Positions")[0]->parameters,
                    ElementsAre(&TypeOf<std::vector<Ref<Transform>>>(), &TypeOf<Vector3>()));
        const Value positions =
            entry.Call("Positions", {}, {{ToValue(std::vector{object->transform()}), ToValue(Vector3::kOne)}});
        EXPECT_THAT(FromValue<std::vector<Vector3>>(positions), ElementsAre(Vector3(2, 3, 4)));

        const Delegate<void(int32_t)> callback = [&](int32_t) {};
        EXPECT_EQ(FromValue<decltype(callback)>(entry.Call("Echo", {}, {{ToValue(callback)}})), callback);

        const Type& spinner = *Type::Find("game.Spinner");
        const Ref<Component> component = object->AddComponent(spinner);
        support::RunFrames(3);
        EXPECT_EQ(spinner.FindMember("turns")->Get(Instantiate(component)), Value(3));

        DestroyImmediate(object);
        EXPECT_EQ(entry.Call("IsMissing", {}, {{object}}), Value(true));
    });
}

TEST_F(CodeModule, RoutinesAndExceptionsCrossTheBoundary) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        std::vector<int32_t> steps;
        const Delegate<void(int32_t)> report = [&](int32_t step) { steps.push_back(step); };
        Routine routine = FromValue<Routine>(LoadEntry("alpha").Call("Count", {}, {{2, ToValue(report)}}));
        EXPECT_TRUE(routine.Step() && routine.Step());
        EXPECT_THAT(steps, ElementsAre(1, 2));
        try {
            routine.Step();
            FAIL();
        } catch (const InvalidOperationError& error) {
            EXPECT_STREQ(error.what(), "counted out");
            EXPECT_THAT(StackOf(error), HasSubstr("game::Count"));
        }
    });
}

TEST_F(CodeModule, MetadataIsCheckedAgainstTheClient) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        using enum MetadataResult;
        EXPECT_EQ(RegisterMetadata(WriteMetadata(*Module::Find("platform"))), Ok);
        EXPECT_EQ(RegisterMetadata(WriteMetadata(CodeModules::Load(TestModule("beta")))), UnknownModule);

        const auto manifest = [](std::string module, uint32_t version, std::string types) {
            return R"({"module":")" + module + R"(","interfaceVersion":)" + std::to_string(version) + R"(,"types":)" +
                   types + "}";
        };
        constexpr uint32_t kOurs = kModuleInterfaceVersion;
        const std::pair<std::string, const char*> cases[] = {
            {manifest("platform", kOurs, R"(["platform.Vector3"])"), "Ok"},
            {"", "BadImage"},
            {"[]", "BadImage"},
            {manifest("platform", kOurs, "[3]"), "BadImage"},
            {manifest("physics", kOurs, "[]"), "UnknownModule"},
            {manifest("platform", kOurs + 1, "[]"), "Mismatch"},
            {manifest("platform", kOurs, R"(["platform.Vector3","game.Entry"])"), "Mismatch"},
        };
        for (const auto& [text, result] : cases) EXPECT_EQ(ToString(RegisterMetadata(AsBytes(text))), result) << text;
    });
}

}  // namespace
}  // namespace platform
