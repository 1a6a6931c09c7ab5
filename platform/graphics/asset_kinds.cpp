/*
 * Turns picture and JSON files into textures, sprites, meshes, shaders and materials.
 * RegisterGraphicsAssetKinds ties file extensions to a decoder and a Build function, which takes
 * the decoder's result, reads the fields through the AssetEntry and hands over what it creates
 * with entry.Add. A picture's fields come from entry.settings(), while for the other kinds they
 * are the decoded file itself. The known keys are listed with AllowOnlyKeys before a field is
 * read, so a new field has to be added there too.
 */
#include "platform/graphics/asset_kinds.h"

#include <fmt/core.h>

#include "platform/content/asset_kind.h"
#include "platform/graphics/built_in_shaders.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/sprite.h"

namespace platform {
namespace {

/// What is under `key`, which is of that kind or else missing.
Json Section(const Json& object, std::string_view key, Json::Kind kind) {
    const Json section = object[key];
    // A missing section is passed on as it is, so that callers can loop over its contents without
    // a test of their own.
    if (section.isMissing() || section.kind() == kind) return section;
    throw FormatError(fmt::format("{}: Expected {}", key, kind == Json::Kind::Array ? "a list" : "an object"));
}

// `layout` comes in by value as the set of fallbacks: a key that is absent keeps the value given,
// and the caller's own layout is not touched.
SpriteLayout ReadLayout(AssetEntry& entry, const Json& json, SpriteLayout layout) {
    layout.textureRect = entry.Read(json, "rect", layout.textureRect);
    layout.pivot = entry.Read(json, "pivot", layout.pivot);
    layout.pixelsPerUnit = entry.Read(json, "pixelsPerUnit", layout.pixelsPerUnit);
    layout.border = entry.Read(json, "border", layout.border);
    layout.padding = entry.Read(json, "padding", layout.padding);
    return layout;
}

void BuildPicture(AssetEntry& entry, Bitmap picture) {
    const Json settings = entry.settings();
    AllowOnlyKeys(settings, {"format", "readable", "wrap", "filter", "alphaTexture", "rect", "pivot", "pixelsPerUnit",
                             "border", "padding", "sprites"});
    const Ref<PixelTexture> texture =
        entry.Add(Create<PixelTexture>(picture, entry.Read(settings, "format", PixelFormat::Rgba32)));
    texture->isReadable = entry.Read(settings, "readable", false);
    texture->wrapMode = entry.Read(settings, "wrap", WrapMode::Clamp);
    texture->filterMode = entry.Read(settings, "filter", FilterMode::Bilinear);

    const auto alpha = entry.Read<Ref<PixelTexture>>(settings, "alphaTexture");
    // The fallback for "rect" is the full texture, from zero to its size, which is why the texture
    // has to exist by now.
    const SpriteLayout whole = ReadLayout(entry, settings, {.textureRect = {Vector2::kZero, texture->size()}});
    entry.Add(Create<Sprite>(texture, whole, alpha));
    // The picture as a whole is a sprite even when "sprites" cuts it up. The atlas depends on the
    // key being there, not on its having entries.
    if (!settings.Contains("sprites")) return;

    const Ref<SpriteAtlas> atlas = entry.Add(Create<SpriteAtlas>());
    // Border and padding are not passed down. When the file sets a pivot and a border, a sprite
    // that gives just its "rect" takes over that pivot but starts with the default border.
    const SpriteLayout inherited{
        .textureRect = whole.textureRect, .pivot = whole.pivot, .pixelsPerUnit = whole.pixelsPerUnit, .packed = true};
    for (const auto& [name, json] : Section(settings, "sprites", Json::Kind::Object).members()) {
        AllowOnlyKeys(json, {"rect", "pivot", "pixelsPerUnit", "border", "padding"});
        atlas->sprites.push_back(entry.Add(Create<Sprite>(texture, ReadLayout(entry, json, inherited), alpha), name));
    }
}

std::vector<BoneWeights> ReadBoneWeights(AssetEntry& entry, const Json& json) {
    const auto bones = entry.Read<std::vector<std::vector<int32_t>>>(json, "bones");
    const auto weights = entry.Read<std::vector<std::vector<float>>>(json, "weights");
    const auto require = [](bool condition) {
        if (!condition) throw FormatError("Each vertex needs as many weights as bones, and at most four");
    };
    // Two empty lists pass, as 0 equals 0, and give an empty result.
    require(bones.size() == weights.size());
    std::vector<BoneWeights> influences(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        // Checked before copying, because the target arrays have a fixed size that
        // std::ranges::copy does not look at. With bones [[0, 3], [1]] and weights [[0.7, 0.3],
        // [1]], vertex 0 fills two slots and vertex 1 fills one; the slots behind them keep the
        // values that BoneWeights starts with.
        require(bones[i].size() == weights[i].size() && bones[i].size() <= influences[i].bones.size());
        std::ranges::copy(bones[i], influences[i].bones.begin());
        std::ranges::copy(weights[i], influences[i].weights.begin());
    }
    return influences;
}

void BuildMesh(AssetEntry& entry, Json json) {
    AllowOnlyKeys(json,
                  {"vertices", "normals", "tangents", "colors", "uvs", "triangles", "bones", "weights", "bindPoses"});
    Mesh& mesh = *entry.Add(Create<Mesh>());
    mesh.SetVertices(entry.Read<std::vector<Vector3>>(json, "vertices"));
    mesh.SetNormals(entry.Read<std::vector<Vector3>>(json, "normals"));
    mesh.SetTangents(entry.Read<std::vector<Vector4>>(json, "tangents"));
    mesh.SetColors(entry.Read<std::vector<Color>>(json, "colors"));
    // The place in the list is the number: the second list under "triangles" becomes submesh 1,
    // and the first under "uvs" channel 0.
    int32_t channel = 0, subMesh = 0;
    for (const auto& uvs : entry.Read<std::vector<std::vector<Vector2>>>(json, "uvs")) mesh.SetUvs(channel++, uvs);
    for (const auto& indices : entry.Read<std::vector<std::vector<int32_t>>>(json, "triangles")) {
        mesh.SetTriangles(indices, subMesh++);
    }
    mesh.SetBoneWeights(ReadBoneWeights(entry, json));
    mesh.bindPoses = entry.Read<std::vector<Matrix4x4>>(json, "bindPoses");
    // Comes after SetVertices, since the bounds depend on the vertices.
    mesh.RecomputeBounds();
}

/// A shader's defaults and a material's values are written alike.
std::vector<PropertyDeclaration> ReadProperties(AssetEntry& entry, const Json& json) {
    std::vector<PropertyDeclaration> properties;
    // The second argument is there for its type alone: it picks the T that the section's values
    // are read as.
    const auto readSection = [&]<class T>(std::string_view key, const T&) {
        const Json section = Section(json, key, Json::Kind::Object);
        for (const auto& [name, unused] : section.members()) {
            // A color is stored as a Vector4, so "colors" and "vectors" give properties of the
            // same type and differ in how the file writes them.
            if constexpr (std::same_as<T, Color>) {
                properties.push_back({name, entry.Read<Color>(section, name).ToVector4()});
            } else {
                properties.push_back({name, entry.Read<T>(section, name)});
            }
        }
    };
    // These calls fix the order of the result by type, whatever order the sections have in the
    // file.
    readSection("floats", float());
    readSection("vectors", Vector4());
    readSection("colors", Color());
    readSection("matrices", Matrix4x4());
    readSection("textures", Ref<Texture>());
    return properties;
}

/// One text, or a list of lines.
std::string ReadSource(AssetEntry& entry, const Json& pass, std::string_view key) {
    if (!pass[key].isArray()) return entry.Read<std::string>(pass, key);
    std::string source;
    // The last line is closed as well: ["a", "b"] becomes two lines that both end in a line feed.
    for (const std::string& line : entry.Read<std::vector<std::string>>(pass, key)) source += line + '\n';
    return source;
}

// `pass` arrives as a copy of the shared defaults. The two sources are replaced, the state is
// filled in over the defaults when the file has one, and bindings are added behind those already
// there.
ShaderPass ReadPass(AssetEntry& entry, const Json& json, ShaderPass pass) {
    AllowOnlyKeys(json, {"vertex", "fragment", "state", "bindings"});
    pass.vertex = ReadSource(entry, json, "vertex");
    pass.fragment = ReadSource(entry, json, "fragment");
    if (json.Contains("state")) entry.Fill(BorrowedValue(pass.state), json["state"]);
    const Json bindings = Section(json, "bindings", Json::Kind::Object);
    for (const auto& [field, unused] : bindings.members()) {
        pass.bindings.push_back({FromValue<StateField>(Value(field)), entry.Read<std::string>(bindings, field)});
    }
    return pass;
}

void BuildShader(AssetEntry& entry, Json json) {
    AllowOnlyKeys(json, {"name", "ui", "floats", "vectors", "colors", "matrices", "textures", "keywords", "renderQueue",
                         "needsObjectSpace", "passes"});
    // Without a "name" the shader is called after the path of its file.
    const auto name = entry.Read(json, "name", entry.path());
    std::vector<PropertyDeclaration> properties = ReadProperties(entry, json);
    // Either branch has to give at least one pass, because front() below takes it as the pattern
    // for the file's passes. The plain branch puts in an empty ShaderPass for that purpose.
    ShaderDefinition definition =
        entry.Read(json, "ui", false)
            ? BuiltInShaders::UiDefinition(name, {}, std::move(properties))
            : ShaderDefinition{.name = name, .properties = std::move(properties), .passes = {ShaderPass()}};

    // Added one by one rather than assigned, so that keywords the definition already has are kept.
    for (auto& keyword : entry.Read<std::vector<std::string>>(json, "keywords")) definition.keywords.push_back(keyword);
    definition.renderQueue = entry.Read(json, "renderQueue", definition.renderQueue);
    definition.needsObjectSpace = entry.Read(json, "needsObjectSpace", false);
    // std::exchange leaves the list empty and hands over the old one, whose first pass is copied
    // out before that list is gone. The pass the definition came with is thus a template, and the
    // finished shader holds just the passes read below.
    const ShaderPass defaults = std::exchange(definition.passes, {}).front();
    for (const Json& pass : Section(json, "passes", Json::Kind::Array).items()) {
        definition.passes.push_back(ReadPass(entry, pass, defaults));
    }
    entry.Add(Create<Shader>(std::move(definition)));
}

Ref<Shader> ReadShader(AssetEntry& entry, const Json& json) {
    const auto text = entry.Read<std::string>(json, "shader");
    // A text that HasAssetKind accepts is resolved as another asset; anything else is looked up as
    // a shader's name. Both ways end in the null test below, so a mistyped name is reported with
    // the text as written.
    const Ref<Shader> shader = HasAssetKind(text) ? entry.Resolve<Shader>(text) : Shader::Find(text);
    if (!shader) throw FormatError(fmt::format("There is no shader named \"{}\"", text));
    return shader;
}

void BuildMaterial(AssetEntry& entry, Json json) {
    AllowOnlyKeys(json, {"shader", "floats", "vectors", "colors", "matrices", "textures", "keywords", "renderQueue"});
    const Ref<Material> material = Create<Material>(ReadShader(entry, json));
    // Nameless, it is called after its file rather than its shader.
    material->setName({});
    entry.Add(material);
    // A material's values are read by the same function as a shader's defaults, but set on the
    // material, which already has its shader at this point.
    for (const auto& [id, value] : ReadProperties(entry, json)) material->Set(id, value);
    for (const auto& keyword : entry.Read<std::vector<std::string>>(json, "keywords"))
        material->SetKeyword(keyword, true);
    material->setRenderQueue(entry.Read(json, "renderQueue", Material::kShadersQueue));
}

}  // namespace

// What the second argument returns is what the third one takes: a Bitmap for pictures, Json for
// the other three. A new kind has to keep the two in step.
void RegisterGraphicsAssetKinds() {
    RegisterAssetKind({".png", ".jpg", ".jpeg"}, &Bitmap::Decode, &BuildPicture);
    RegisterAssetKind({".mesh"}, &DecodeJson, &BuildMesh);
    RegisterAssetKind({".shader"}, &DecodeJson, &BuildShader);
    RegisterAssetKind({".mat"}, &DecodeJson, &BuildMaterial);
}

}  // namespace platform
