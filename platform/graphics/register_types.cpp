/*
 * Describes the graphics classes and enums to a module under names that begin with "platform.", so
 * that scripts can reach their members. RegisterGraphicsTypes is the way in and runs one function
 * for each group. Within a group, enums come first and a base class comes before those derived
 * from it. Members go in as pointers where their signature will do, and as lambdas where an
 * argument may be left out or a type has to be adapted.
 */
#include "platform/register_types.h"

#include "platform/graphics/asset_kinds.h"
#include "platform/graphics/blit.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/property_id_conversion.h"
#include "platform/graphics/screen.h"
#include "platform/graphics/sprite.h"
#include "platform/reflect/registration.h"

namespace platform {
namespace {

template <class T>
using List = const std::vector<T>&;

void RegisterTextures(Module& module) {
    // Each pair ties a text to an enumerator, so a new enumerator has no name here until a pair is
    // added.
    RegisterEnum<WrapMode>(module, "platform.WrapMode", {{"Repeat", WrapMode::Repeat}, {"Clamp", WrapMode::Clamp}});
    RegisterEnum<FilterMode>(module, "platform.FilterMode",
                             {{"Point", FilterMode::Point}, {"Bilinear", FilterMode::Bilinear}});
    RegisterEnum<PixelFormat>(module, "platform.PixelFormat",
                              {{"Rgba32", PixelFormat::Rgba32}, {"Alpha8", PixelFormat::Alpha8}});
    // Built with braces from the four numbers, so the order of the arguments is the order of the
    // members: 8, 0, 16, 32 starts at x 8 and is 16 wide.
    RegisterClass<PixelRect>(module, "platform.PixelRect")
        .Constructor([](int32_t x, int32_t y, int32_t width, int32_t height) {
            return PixelRect{x, y, width, height};
        })
        .Field("x", &PixelRect::x)
        .Field("y", &PixelRect::y)
        .Field("width", &PixelRect::width)
        .Field("height", &PixelRect::height);
    RegisterClass<Texture, Object>(module, "platform.Texture")
        .Field("wrapMode", &Texture::wrapMode)
        .Field("filterMode", &Texture::filterMode)
        .Property("width", &Texture::width)
        .Property("height", &Texture::height)
        .Method("EncodePng", &Texture::EncodePng);
    // SetPixels goes through a lambda that fixes its second parameter as a list of colours. Decode
    // first makes a bitmap from the file's bytes and then a new texture from that, so each call
    // gives a separate object.
    RegisterClass<PixelTexture, Texture>(module, "platform.PixelTexture")
        .Constructor<int32_t, int32_t>()
        .Constructor<int32_t, int32_t, PixelFormat>()
        .Field("isReadable", &PixelTexture::isReadable)
        .Property("format", &PixelTexture::format)
        .Method("GetPixel", &PixelTexture::GetPixel)
        .Method("SetPixel", &PixelTexture::SetPixel)
        .Method("SampleBilinear", &PixelTexture::SampleBilinear)
        .Method("GetPixels", &PixelTexture::GetPixels)
        .Method("SetPixels",
                [](PixelTexture& self, PixelRect area, List<Color> colors) { self.SetPixels(area, colors); })
        .Method("Apply", &PixelTexture::Apply)
        .StaticMethod("White", &PixelTexture::White)
        .StaticMethod("Decode", [](ByteSpan file) { return Create<PixelTexture>(Bitmap::Decode(file)); });
    RegisterClass<RenderTexture, Texture>(module, "platform.RenderTexture").Constructor<int32_t, int32_t>();
    RegisterStatic(module, "platform.Blit")
        .StaticMethod("CopyRegion", &Blit::CopyRegion)
        .StaticMethod("Draw", [](Ref<Texture> source, Ref<RenderTexture> target, std::optional<Ref<Material>> material,
                                 std::optional<int32_t> pass, std::optional<Rect> area) {
            // With the last three arguments left out, this draws with a null material, every
            // shader pass and the whole target.
            Blit::Draw(source, target, material.value_or(nullptr), pass.value_or(RenderPass::kEveryShaderPass),
                       area.value_or(Blit::kWholeTarget));
        });
}

void RegisterSprites(Module& module) {
    // A plain set of values: a script makes one with the defaults of SpriteLayout, fills in the
    // fields and hands it to a Sprite constructor.
    RegisterClass<SpriteLayout>(module, "platform.SpriteLayout")
        .Constructor<>()
        .Field("textureRect", &SpriteLayout::textureRect)
        .Field("pivot", &SpriteLayout::pivot)
        .Field("pixelsPerUnit", &SpriteLayout::pixelsPerUnit)
        .Field("border", &SpriteLayout::border)
        .Field("padding", &SpriteLayout::padding)
        .Field("packed", &SpriteLayout::packed);
    // Every property here has a getter only, so a script that wants another layout makes another
    // sprite. The constructors are listed one by one because a list of parameter types carries no
    // default arguments.
    RegisterClass<Sprite, Object>(module, "platform.Sprite")
        .Constructor<Ref<PixelTexture>>()
        .Constructor<Ref<PixelTexture>, SpriteLayout>()
        .Constructor<Ref<PixelTexture>, SpriteLayout, Ref<PixelTexture>>()
        .Property("texture", &Sprite::texture)
        .Property("alphaTexture", &Sprite::alphaTexture)
        .Property("rect", &Sprite::rect)
        .Property("textureRect", &Sprite::textureRect)
        .Property("pivot", &Sprite::pivot)
        .Property("pixelsPerUnit", &Sprite::pixelsPerUnit)
        .Property("border", &Sprite::border)
        .Property("padding", &Sprite::padding)
        .Property("packed", &Sprite::packed)
        .Property("minSize", &Sprite::minSize)
        .Property("outerUv", &Sprite::outerUv)
        .Property("innerUv", &Sprite::innerUv);
    RegisterClass<SpriteAtlas, Object>(module, "platform.SpriteAtlas")
        .Field("sprites", &SpriteAtlas::sprites)
        .Method("GetSprite", &SpriteAtlas::GetSprite);
}

void RegisterMesh(Module& module) {
    using Index = std::optional<int32_t>;
    // The vertex lists are properties whose setters take a whole list. Texture coordinates and
    // triangles are methods because they also need a channel or a sub-mesh. When reading, that
    // number may be left out and counts as 0. SetUvs takes the channel first and requires it,
    // while SetTriangles takes the sub-mesh last, so giving it indices alone fills sub-mesh 0.
    RegisterClass<Mesh, Object>(module, "platform.Mesh")
        .Constructor<>()
        .Field("bounds", &Mesh::bounds)
        .Property("vertexCount", &Mesh::vertexCount)
        .Property("subMeshCount", &Mesh::subMeshCount)
        .Property("vertices", &Mesh::vertices, [](Mesh& mesh, List<Vector3> values) { mesh.SetVertices(values); })
        .Property("normals", &Mesh::normals, [](Mesh& mesh, List<Vector3> values) { mesh.SetNormals(values); })
        .Property("tangents", &Mesh::tangents, [](Mesh& mesh, List<Vector4> values) { mesh.SetTangents(values); })
        .Property("colors", &Mesh::colors, [](Mesh& mesh, List<Color> values) { mesh.SetColors(values); })
        .Method("uvs", [](Mesh& mesh, Index channel) { return mesh.uvs(channel.value_or(0)); })
        .Method("SetUvs", [](Mesh& mesh, int32_t channel, List<Vector2> values) { mesh.SetUvs(channel, values); })
        .Method("triangles", [](Mesh& mesh, Index subMesh) { return mesh.triangles(subMesh.value_or(0)); })
        .Method("SetTriangles", [](Mesh& mesh, List<int32_t> indices,
                                   Index subMesh) { mesh.SetTriangles(indices, subMesh.value_or(0)); })
        .Method("Clear", &Mesh::Clear)
        .Method("RecomputeBounds", &Mesh::RecomputeBounds)
        .Method("RecomputeNormals", &Mesh::RecomputeNormals)
        .Method("RecomputeTangents", &Mesh::RecomputeTangents);
}

void RegisterStateEnums(Module& module) {
    // Materials can hold these as numbers, and SetStateField takes 0 to 10 for a blend factor:
    // SrcAlpha is 5 and OneMinusSrcAlpha, the last, is 10.
    RegisterEnum<BlendFactor>(module, "platform.BlendFactor",
                              {{"Zero", BlendFactor::Zero},
                               {"One", BlendFactor::One},
                               {"DstColor", BlendFactor::DstColor},
                               {"SrcColor", BlendFactor::SrcColor},
                               {"OneMinusDstColor", BlendFactor::OneMinusDstColor},
                               {"SrcAlpha", BlendFactor::SrcAlpha},
                               {"OneMinusSrcColor", BlendFactor::OneMinusSrcColor},
                               {"DstAlpha", BlendFactor::DstAlpha},
                               {"OneMinusDstAlpha", BlendFactor::OneMinusDstAlpha},
                               {"SrcAlphaSaturate", BlendFactor::SrcAlphaSaturate},
                               {"OneMinusSrcAlpha", BlendFactor::OneMinusSrcAlpha}});
    // One set of names serves both the depth test and the stencil test. Off is 0 and Always is 8;
    // LessEqual, which is 4, is the depth test of a fresh RenderState.
    RegisterEnum<Comparison>(module, "platform.Comparison",
                             {{"Off", Comparison::Off},
                              {"Never", Comparison::Never},
                              {"Less", Comparison::Less},
                              {"Equal", Comparison::Equal},
                              {"LessEqual", Comparison::LessEqual},
                              {"Greater", Comparison::Greater},
                              {"NotEqual", Comparison::NotEqual},
                              {"GreaterEqual", Comparison::GreaterEqual},
                              {"Always", Comparison::Always}});
    RegisterEnum<StencilOperation>(
        module, "platform.StencilOperation",
        {{"Keep", StencilOperation::Keep}, {"Zero", StencilOperation::Zero}, {"Replace", StencilOperation::Replace}});
    RegisterEnum<CullMode>(module, "platform.CullMode",
                           {{"Off", CullMode::Off}, {"Front", CullMode::Front}, {"Back", CullMode::Back}});
    // A new field needs an enumerator, a pair here and a case in SetStateField; without the case,
    // a number set for it changes nothing.
    RegisterEnum<StateField>(module, "platform.StateField",
                             {{"SourceBlend", StateField::SourceBlend},
                              {"DestinationBlend", StateField::DestinationBlend},
                              {"Cull", StateField::Cull},
                              {"DepthTest", StateField::DepthTest},
                              {"DepthWrite", StateField::DepthWrite},
                              {"ColorMask", StateField::ColorMask},
                              {"StencilReference", StateField::StencilReference},
                              {"StencilTest", StateField::StencilTest},
                              {"StencilOperation", StateField::StencilOperation},
                              {"StencilReadMask", StateField::StencilReadMask},
                              {"StencilWriteMask", StateField::StencilWriteMask}});
}

void RegisterRenderState(Module& module) {
    RegisterStateEnums(module);
    // Has a constructor, so a script can build one and assign it whole to the stencil field of a
    // RenderState.
    RegisterClass<StencilState>(module, "platform.StencilState")
        .Constructor<>()
        .Field("reference", &StencilState::reference)
        .Field("test", &StencilState::test)
        .Field("operation", &StencilState::operation)
        .Field("readMask", &StencilState::readMask)
        .Field("writeMask", &StencilState::writeMask);
    RegisterClass<RenderState>(module, "platform.RenderState")
        .Field("sourceBlend", &RenderState::sourceBlend)
        .Field("destinationBlend", &RenderState::destinationBlend)
        .Field("cull", &RenderState::cull)
        .Field("depthTest", &RenderState::depthTest)
        .Field("depthWrite", &RenderState::depthWrite)
        .Field("colorMask", &RenderState::colorMask)
        .Field("stencil", &RenderState::stencil);
}

void RegisterMaterials(Module& module) {
    // No constructor is registered, so scripts obtain a shader through Find. PropertyId turns a
    // text into its number, which a script can keep and pass to the block methods below to save
    // the look-up: "_Color" gives 3, the same as kColorProperty.
    RegisterClass<Shader, Object>(module, "platform.Shader")
        .Property("passCount", &Shader::passCount)
        .StaticMethod("Find", &Shader::Find)
        .StaticMethod("PropertyId", [](std::string_view name) { return PropertyId(name).number(); });
    // A property may be given as text or as a number, by way of the PropertyId conversion whose
    // header is included above. A getter must match the kind that was set, though some share one:
    // after SetInt with 7, GetFloat gives 7, and after SetColor, GetVector gives the colour's four
    // numbers but GetFloat gives 0. The general Set and Find are not registered.
    RegisterClass<PropertyBlock>(module, "platform.PropertyBlock")
        .Constructor<>()
        .Property("isEmpty", &PropertyBlock::isEmpty)
        .Method("Clear", &PropertyBlock::Clear)
        .Method("SetFloat", &PropertyBlock::SetFloat)
        .Method("SetInt", &PropertyBlock::SetInt)
        .Method("SetVector", &PropertyBlock::SetVector)
        .Method("SetColor", &PropertyBlock::SetColor)
        .Method("SetMatrix", &PropertyBlock::SetMatrix)
        .Method("SetTexture", &PropertyBlock::SetTexture)
        .Method("GetFloat", &PropertyBlock::GetFloat)
        .Method("GetInt", &PropertyBlock::GetInt)
        .Method("GetVector", &PropertyBlock::GetVector)
        .Method("GetColor", &PropertyBlock::GetColor)
        .Method("GetMatrix", &PropertyBlock::GetMatrix)
        .Method("GetTexture", &PropertyBlock::GetTexture);
    // PropertyBlock is named as a second base, so its setters and getters serve a material too and
    // are not repeated here. The second constructor takes another material; Renderer uses the same
    // one to make its own copies.
    RegisterClass<Material, Object, PropertyBlock>(module, "platform.Material")
        .Constructor<Ref<Shader>>()
        .Constructor<Ref<Material>>()
        .Field("shader", &Material::shader)
        .Property("color", &Material::color, &Material::setColor)
        .Property("mainTexture", &Material::mainTexture, &Material::setMainTexture)
        .Property("renderQueue", &Material::renderQueue, &Material::setRenderQueue)
        .Method("HasProperty", &Material::HasProperty)
        .Method("IsKeywordEnabled", &Material::IsKeywordEnabled)
        .Method("SetKeyword", &Material::SetKeyword);
}

void RegisterCamera(Module& module) {
    RegisterEnum<ClearMode>(
        module, "platform.ClearMode",
        {{"ColorAndDepth", ClearMode::ColorAndDepth}, {"Depth", ClearMode::Depth}, {"Nothing", ClearMode::Nothing}});
    // Aspect and projection matrix go through setters, and each has a Reset method beside it. The
    // view matrices and the pixel size have no setter, so a script can only read them.
    RegisterClass<Camera, Behaviour>(module, "platform.Camera")
        .Field("isMain", &Camera::isMain)
        .Field("depth", &Camera::depth)
        .Field("clearMode", &Camera::clearMode)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("targetTexture", &Camera::targetTexture)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Property("pixelSize", &Camera::pixelSize)
        .Property("aspect", &Camera::aspect, &Camera::setAspect)
        .Property("projectionMatrix", &Camera::projectionMatrix, &Camera::setProjectionMatrix)
        .Property("worldToCameraMatrix", &Camera::worldToCameraMatrix)
        .Property("cameraToWorldMatrix", &Camera::cameraToWorldMatrix)
        .Property("frustumPlanes",
                  [](const Camera& camera) {
                      // Held under a name so that begin and end come from the same array.
                      const std::array<Plane, 6> planes = camera.frustumPlanes();
                      // The six planes go out as a list of their own, so changing it leaves the
                      // camera alone. The parentheses matter: with braces this would become a
                      // vector of two iterators.
                      return std::vector(planes.begin(), planes.end());
                  })
        .Method("ResetAspect", &Camera::ResetAspect)
        .Method("ResetProjectionMatrix", &Camera::ResetProjectionMatrix)
        .Method("WorldToViewportPoint", &Camera::WorldToViewportPoint)
        .Method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint)
        .Method("ViewportToScreenPoint", &Camera::ViewportToScreenPoint)
        .Method("ScreenToViewportPoint", &Camera::ScreenToViewportPoint)
        .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint)
        .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint)
        .Method("ViewportPointToRay", &Camera::ViewportPointToRay)
        .Method("ScreenPointToRay", &Camera::ScreenPointToRay)
        .StaticMethod("Main", &Camera::Main);
    RegisterStatic(module, "platform.Screen")
        .StaticProperty("width", &Screen::width)
        .StaticProperty("height", &Screen::height)
        .StaticProperty("safeArea", &Screen::safeArea);
}

void RegisterRenderers(Module& module) {
    RegisterEnum<ShadowCasting>(module, "platform.ShadowCasting",
                                {{"Off", ShadowCasting::Off},
                                 {"On", ShadowCasting::On},
                                 {"TwoSided", ShadowCasting::TwoSided},
                                 {"ShadowsOnly", ShadowCasting::ShadowsOnly}});
    // Reading `sharedMaterial` gives the material as it is, while merely reading `material` or
    // `materials` may put private copies into `sharedMaterials`. Those two have no setter, so a
    // script assigns through `sharedMaterial`, which touches only the first place, or through the
    // whole list.
    RegisterClass<Renderer, Behaviour>(module, "platform.Renderer")
        .Field("sharedMaterials", &Renderer::sharedMaterials)
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Field("shadowCasting", &Renderer::shadowCasting)
        .Field("lightmapIndex", &Renderer::lightmapIndex)
        .Field("lightmapScaleOffset", &Renderer::lightmapScaleOffset)
        .Field("propertyBlock", &Renderer::propertyBlock, kTransient)
        .Property("sharedMaterial", &Renderer::sharedMaterial, &Renderer::setSharedMaterial)
        .Property("material", &Renderer::material)
        .Property("materials", &Renderer::materials)
        .Property("bounds", &Renderer::bounds);
    // The MeshRenderer on the same object draws the mesh named here, so this is where a script
    // swaps it.
    RegisterClass<MeshFilter, Component>(module, "platform.MeshFilter").Field("sharedMesh", &MeshFilter::sharedMesh);
    // Adds no members of its own, since its mesh comes from the MeshFilter.
    RegisterClass<MeshRenderer, Renderer>(module, "platform.MeshRenderer");
    // Holds its mesh itself and needs no MeshFilter. The order of `bones` carries meaning: the
    // bone at place 2 goes with the mesh's bind pose at place 2.
    RegisterClass<SkinnedMeshRenderer, Renderer>(module, "platform.SkinnedMeshRenderer")
        .Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh)
        .Field("bones", &SkinnedMeshRenderer::bones);
    // The address handed over is that of a static list, which lives until the process ends.
    // Renderers look into the same list each time they draw, so a texture added to it counts from
    // the next draw on.
    RegisterStatic(module, "platform.Lightmaps").StaticField("list", &Lightmaps::list());
}

}  // namespace

void RegisterGraphicsTypes(Module& module) {
    // Textures come before the sprites, materials and cameras that name them, and renderers after
    // the meshes and materials they hold.
    RegisterTextures(module);
    RegisterSprites(module);
    RegisterMesh(module);
    RegisterRenderState(module);
    RegisterMaterials(module);
    RegisterCamera(module);
    RegisterRenderers(module);
    RegisterGraphicsAssetKinds();
}

}  // namespace platform
