// The scene canvas and its graphics, as scripts and templates see them.

#include "framework/ui/register_types.h"

#include "framework/ui/scene/scene_canvas.h"
#include "framework/ui/scene/text3d.h"
#include "platform/reflect/registration.h"

namespace keln {

struct UiSceneRegistration {
    static void Register(Module& module) {
        using G = SceneGraphic;
        // Comes before `Text3D_Dll`, which names this class as its base. Reading `canvas` from a
        // script is not passive: the getter may search the parents and register the graphic with
        // the canvas it finds.
        RegisterClass<G, Behaviour>(module, "keln.ui.SceneGraphic")
            .Property("mainTexture", &G::mainTexture)
            .Property("alphaTexture", &G::alphaTexture)
            .Property("isActive", &G::isActive)
            .Property("canvas", &G::canvas)
            .Method("SetDirty", &G::SetDirty)
            .Method("OnAnimationApplied", &G::OnAnimationApplied);
        using C = SceneCanvas_Dll;
        // `material` and `mesh` are read-only because the canvas makes and destroys them itself;
        // both are null until it is first enabled.
        RegisterClass<C, Behaviour>(module, "keln.ui.SceneCanvas_Dll")
            .Method("SetMeshDirty", &C::SetMeshDirty)
            .Method("RegisterGraphics", &C::RegisterGraphics)
            .Method("UnRegisterGraphics", &C::UnRegisterGraphics)
            .Property("material", &C::material)
            .Property("mesh", &C::mesh);
        using T = Text3D_Dll;
        // The four stored properties are those with a setter; `isPlaying` can only be read. The
        // texture getters and `SetDirty` come from the base registration.
        RegisterClass<T, SceneGraphic>(module, "keln.ui.Text3D_Dll")
            .Property("spriteCollection", &T::spriteCollection, &T::setSpriteCollection, kStored)
            .Property("text", &T::text, &T::setText, kStored)
            .Property("size", &T::size, &T::setSize, kStored)
            .Property("color", &T::color, &T::setColor, kStored)
            .Property("isPlaying", &T::isPlaying)
            .Method("Play", &T::Play);
    }
};

void RegisterUiSceneTypes(Module& module) { UiSceneRegistration::Register(module); }

}  // namespace keln
