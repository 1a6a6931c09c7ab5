/*
 * Merges many graphics into one mesh. A graphic's dirty mark finds its canvas and registers there
 * on first use; the canvas keeps one pooled element for each graphic and sets a dirty flag on any
 * change. `Refresh` looks for moved transforms and, if anything is dirty, `Rebuild` lets the
 * graphics append to a shared vertex stream in registration order, then uploads it. During that
 * walk elements may be added or emptied but never erased.
 */
#include "framework/ui/scene/scene_canvas.h"

#include <fmt/format.h>

#include "framework/foundation/containers/object_pool.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/runtime/scene_object_utils.h"
#include "framework/ui/effects/effect_shaders.h"
#include "platform/core/log.h"
#include "platform/scene/transform.h"

namespace keln {
namespace {

void ForgetGraphic(SceneCanvas_Dll::Element& element) { element.setGraphics(nullptr); }

// One pool serves all canvases; it is built at the first call.
ObjectPool<SceneCanvas_Dll::Element>& s_pool() {
    static ObjectPool<SceneCanvas_Dll::Element> pool({}, &ForgetGraphic);
    return pool;
}

}  // namespace

bool SceneGraphic::isActive() const { return isActiveAndEnabled() && sceneObject()->activeSelf(); }

// Only a found canvas is cached. With none above, the result is null and the next call searches
// again.
Ref<SceneCanvas_Dll> SceneGraphic::canvas() {
    if (_canvas) return _canvas;
    _canvas = GetComponentInParent<SceneCanvas_Dll>();
    if (_canvas) _canvas->RegisterGraphics(this);
    return _canvas;
}

void SceneGraphic::SetDirty() {
    if (!isActive()) return;
    if (const Ref<SceneCanvas_Dll> found = canvas()) found->SetMeshDirty();
}

// Uses the cached field, since `canvas()` could register the graphic again. Dropping the cache
// makes the next enable search anew, so an object moved under another canvas while disabled joins
// that one.
void SceneGraphic::OnDisable() {
    if (_canvas) _canvas->UnRegisterGraphics(this);
    _canvas = nullptr;
    StopAllRoutines();
}

void SceneCanvas_Dll::Element::setGraphics(Ref<SceneGraphic> graphic) {
    _graphic = graphic;
    _transform = graphic ? graphic->transform() : nullptr;
}

// Reading consumes the transform's mark, so one move is reported once.
bool SceneCanvas_Dll::Element::hasChange() {
    if (!_transform || !_transform->hasChanged()) return false;
    _transform->setHasChanged(false);
    return true;
}

// A second registration of the same graphic returns early and does not dirty the canvas.
void SceneCanvas_Dll::RegisterGraphics(Ref<SceneGraphic> graphic) {
    for (const std::shared_ptr<Element>& element : _graphics) {
        if (element->graphics() == graphic) return;
    }
    std::shared_ptr<Element> element = s_pool().Get();
    element->setGraphics(graphic);
    _graphics.push_back(std::move(element));
    _dirty = true;
}

void SceneCanvas_Dll::UnRegisterGraphics(Ref<SceneGraphic> graphic) {
    for (const std::shared_ptr<Element>& element : _graphics) {
        if (element->graphics() == graphic) {
            // Only emptied here: during a rebuild the element must keep its place in the list.
            element->setGraphics(nullptr);
            break;
        }
    }
    ClearDeadElements();
    _dirty = true;
}

void SceneCanvas_Dll::ClearDeadElements() {
    // Erasing during the walk would shift the elements behind and make the index skip one.
    if (_building) return;
    std::vector<std::shared_ptr<Element>> dead;
    std::erase_if(_graphics, [&](const std::shared_ptr<Element>& element) {
        if (element->graphics()) return false;
        dead.push_back(element);
        return true;
    });
    for (std::shared_ptr<Element>& element : dead) s_pool().Release(std::move(element));
}

// Each resource is made or looked up only while its field is null, so enabling again keeps the
// existing ones. The material comes first because the renderer is handed it on lookup.
void SceneCanvas_Dll::OnEnable() {
    _transform = transform();
    if (!_material) {
        const Ref<Shader> shader = Shader::Find(EffectShaders::kHudImage);
        if (shader) {
            _material = Create<Material>(shader);
            _material->setName("Scene Canvas Material");
            _material->SetInt("_Cull", 2);
        } else {
            Log::Error(fmt::format("The shader \"{}\" is missing", EffectShaders::kHudImage), this);
        }
    }
    if (!_renderer) {
        _renderer = GetComponent<MeshRenderer>();
        if (_renderer) _renderer->setSharedMaterial(_material);
    }
    if (!_meshFilter) {
        _meshFilter = GetComponent<MeshFilter>();
        if (_meshFilter) {
            if (!_mesh) {
                _mesh = Create<Mesh>();
                _mesh->setName("Scene Canvas Mesh");
            }
            _meshFilter->sharedMesh = _mesh;
        }
    }
}

void SceneCanvas_Dll::OnDestroy() {
    _helper.Dispose();
    if (_mesh) SceneObjectUtils::DestroyImmediate(_mesh);
    if (_material) SceneObjectUtils::DestroyImmediate(_material);
}

void SceneCanvas_Dll::Refresh() {
    if (!_dirty) {
        for (size_t i = 0; i < _graphics.size(); ++i) {
            if (_graphics[i]->hasChange()) {
                _dirty = true;
                break;
            }
        }
    }
    // Checked even when already dirty, so that the canvas's own mark is cleared now and does not
    // cause another rebuild next frame.
    if (_transform && _transform->hasChanged()) {
        _dirty = true;
        _transform->setHasChanged(false);
    }
    if (_dirty) Rebuild();
}

void SceneCanvas_Dll::Rebuild() {
    _helper.Clear();
    _building = true;
    Ref<Texture> main;
    Ref<Texture> alpha;
    bool sawDead = false;
    // By index: a graphic's own code may register another during the walk.
    for (size_t i = 0; i < _graphics.size(); ++i) {
        // A copy of the pointer, not a reference: a registration during the walk can reallocate
        // the vector.
        const std::shared_ptr<Element> element = _graphics[i];
        const Ref<SceneGraphic> graphic = element->graphics();
        if (!graphic) {
            sawDead = true;
            continue;
        }
        // If a graphic throws after adding 3 vertices to a stream of 8, the stream goes back to 8
        // and the other graphics are still drawn.
        const SceneVertexHelper::Mark before = _helper.mark();
        try {
            // Asked of each graphic in turn until one gives a main texture; the alpha texture is
            // taken from that same graphic.
            if (!main) {
                main = graphic->mainTexture();
                alpha = graphic->alphaTexture();
            }
            // One material carries one main texture, so a graphic with another adds nothing.
            if (graphic->mainTexture() == main) graphic->PopupMesh(_helper);
        } catch (const std::exception& error) {
            _helper.RollBack(before);
            GlobalLogger::Error(error);
        }
    }
    _building = false;
    // With no graphics left this empties the mesh, and the textures below are set to null.
    if (_mesh) _helper.AddToMesh(*_mesh);
    if (_material) {
        _material->SetTexture(kMainTextureProperty, main);
        _material->SetTexture(kAlphaTextureProperty, alpha);
    }
    if (sawDead) ClearDeadElements();
    _dirty = false;
}

}  // namespace keln
