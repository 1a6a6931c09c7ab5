/*
 * Checks shaders and materials: how a shader is found by name and refused when its definition is
 * faulty, and how a material resolves values, keywords, render queue and blend state against the
 * shader that it currently has. The tests share one definition, Glow(), which each call builds
 * afresh, so a test may alter its own. Shaders are looked up in a table that the whole process
 * shares, so the test that registers one runs in a process of its own.
 */
#include "platform/graphics/material.h"

#include <gmock/gmock.h>

#include "platform/graphics/built_in_shaders.h"
#include "platform/reflect/conversion.h"
#include "platform/register_types.h"
#include "tests/support/error_of.h"
#include "tests/support/test_process.h"

namespace platform {
namespace {

using Declare = PropertyDeclaration;

// Tests rely on the details. The pass reads its source blend from "_Source", so setting that
// number changes the state. A keyword's place gives its bit: SOFT is 1 and RIM is 2.
ShaderDefinition Glow() {
    return {.name = "Test/Glow",
            .properties = {Declare::Float("_Power", 2), Declare::Float("_Source", 5), Declare::Colour("_TintColor")},
            .keywords = {"SOFT", "RIM"},
            .renderQueue = 3100,
            .passes = {{.bindings = {{StateField::SourceBlend, "_Source"}}}}};
}

TEST(Shader, IsFoundByNameAndMadeAgainOnceDestroyed) {
    // A registered shader stays so for the life of the process.
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        // A shader made with Create is found only while it lives.
        EXPECT_FALSE(Shader::Find("Test/Glow"));
        const Ref<Shader> loaded = Create<Shader>(Glow());
        EXPECT_EQ(Shader::Find("Test/Glow"), loaded);
        DestroyImmediate(loaded);
        EXPECT_FALSE(Shader::Find("Test/Glow"));

        // A registered definition outlives the shader made from it: Find gives the same shader
        // until that is destroyed, and then makes another.
        Shader::Register(Glow());
        const Ref<Shader> first = Shader::Find("Test/Glow");
        EXPECT_EQ(Shader::Find("Test/Glow"), first);
        DestroyImmediate(first);
        EXPECT_TRUE(Shader::Find("Test/Glow"));

        // Even a built-in material must recover when its shader is destroyed under it.
        DestroyImmediate(BuiltInShaders::UiMaterial()->shader);
        EXPECT_TRUE(BuiltInShaders::SupportsStencil(*BuiltInShaders::UiMaterial()));
    });
}

TEST(Shader, RefusesADefinitionThatCannotWork) {
    const std::pair<void (*)(ShaderDefinition&), std::string> faults[] = {
        {[](ShaderDefinition& d) { d.passes.clear(); }, "has no pass"},
        {[](ShaderDefinition& d) { d.keywords.push_back("A\nB"); }, "has a keyword that is no identifier: A\nB"},
        {[](ShaderDefinition& d) { d.properties.push_back(Declare::Vector("_Power")); },
         "declares a property twice: _Power"},
        {[](ShaderDefinition& d) { d.passes[0].bindings[0].property = "_TintColor"; },
         "binds its state to what is not one of its float properties: _TintColor"}};
    // Each fault spoils a fresh definition in one place, so the message can come from that fault
    // alone.
    for (const auto& [spoil, message] : faults) {
        ShaderDefinition definition = Glow();
        spoil(definition);
        EXPECT_EQ(support::ErrorOf([&] { Create<Shader>(definition); }), "The shader \"Test/Glow\" " + message);
    }
    // A refused shader must not stay behind under its name. This holds only while nothing in this
    // process registers Glow().
    EXPECT_FALSE(Shader::Find("Test/Glow"));
}

TEST(Material, FallsBackOnItsShaderAndKeepsValuesForALaterOne) {
    const Ref<Material> material = Create<Material>(Shader::Find(BuiltInShaders::kUnlit));
    // The unlit shader declares neither "_Source" nor RIM. The material stores both but reports
    // neither until a shader that knows them arrives.
    material->SetInt("_Source", 1);
    material->SetKeyword("RIM", true);
    EXPECT_FALSE(material->HasProperty("_Source"));
    EXPECT_EQ(material->color(), Color::kWhite);
    EXPECT_EQ(material->renderQueue(), RenderQueue::kOpaque);
    EXPECT_EQ(material->keywordBits(), 0u);

    material->shader = Create<Shader>(Glow());
    // Never set on the material, so the shader's default of 2 shows through. Reading the same
    // float as a vector gives zero, not a conversion.
    EXPECT_EQ(material->GetFloat(PropertyId("_Power").number()), 2);
    EXPECT_EQ(material->GetVector("_Power"), Vector4::kZero);
    EXPECT_EQ(material->renderQueue(), 3100);
    EXPECT_EQ(material->keywordBits(), 2u);
    // The 1 stored under the earlier shader now drives the blend and beats the shader's default of
    // 5.
    EXPECT_EQ(material->StateOf(0).sourceBlend, BlendFactor::One);

    PropertyBlock overrides;
    overrides.SetInt("_Source", 2);
    EXPECT_EQ(material->StateOf(0, &overrides).sourceBlend, BlendFactor::DstColor);
    // A number that yields no usable factor falls back on the default state.
    overrides.SetInt("_Source", 11);
    EXPECT_EQ(material->StateOf(0, &overrides).sourceBlend, RenderState().sourceBlend);
}

TEST(Material, CopyGoesItsOwnWay) {
    const Ref<Material> original = Create<Material>(Create<Shader>(Glow()));
    original->SetFloat("_Power", 7);
    original->SetKeyword("SOFT", true);
    original->setRenderQueue(10);
    const Ref<Material> copy = Create<Material>(original);
    // Changed after the copy was made, so shared storage would show up as 8 and a disabled
    // keyword.
    original->SetFloat("_Power", 8);
    original->SetKeyword("SOFT", false);
    EXPECT_EQ(copy->GetFloat("_Power"), 7);
    EXPECT_TRUE(copy->IsKeywordEnabled("SOFT"));
    EXPECT_EQ(copy->renderQueue(), 10);
}

TEST(Material, ScriptsNameAPropertyByItsTextOrItsNumber) {
    RegisterTypes();
    const Type& type = *Type::Find("platform.Material");
    const Value material = type.Construct(std::vector{ToValue(Create<Shader>(Glow()))});
    type.Call("SetFloat", material, std::vector<Value>{"_Power", 3});
    // PropertyId is called without an instance, hence the empty value. Its number then stands in
    // for the text.
    const Value id = Type::Find("platform.Shader")->Call("PropertyId", {}, std::vector<Value>{"_Power"});
    EXPECT_EQ(FromValue<float>(type.Call("GetFloat", material, std::vector{id})), 3);
}

}  // namespace
}  // namespace platform
