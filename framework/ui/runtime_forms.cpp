// The concrete forms of the layer's abstract classes, so that script code, templates and stored objects can make them.

#include "framework/ui/core/runtime_form.h"
#include "framework/ui/core/ui_markers.h"
#include "framework/ui/effects/ghost_tail.h"
#include "framework/ui/effects/pixel_disper_image.h"
#include "framework/ui/effects/ui_particle_system.h"
#include "framework/ui/images/image_base.h"
#include "framework/ui/images/plain_image.h"
#include "framework/ui/images/repeat_image.h"
#include "framework/ui/images/sprite_collection.h"
#include "framework/ui/images/star_image.h"
#include "framework/ui/input/clickables.h"
#include "framework/ui/input/drag_and_drop.h"
#include "framework/ui/loading/icon.h"
#include "framework/ui/loading/lang_image.h"
#include "framework/ui/loading/movie_clip.h"
#include "framework/ui/loading/movie_player.h"
#include "framework/ui/loading/oversize_image.h"
#include "framework/ui/loading/vocal_source.h"
#include "framework/ui/modifiers/float_material.h"
#include "framework/ui/modifiers/image_blend_mode.h"
#include "framework/ui/modifiers/transparent_mask.h"
#include "framework/ui/number/number_field.h"
#include "framework/ui/register_types.h"
#include "framework/ui/scene/scene_canvas.h"
#include "framework/ui/scene/text3d.h"
#include "framework/ui/shapes/poly_image.h"
#include "framework/ui/shapes/shape_image.h"
#include "framework/ui/tween/ui_tween.h"
#include "framework/ui/widgets/ui_color_group.h"
#include "framework/ui/widgets/ui_prefab_replace.h"
#include "framework/ui/widgets/ui_slider.h"
#include "framework/ui/widgets/ui_star.h"
#include "platform/reflect/registration.h"

namespace keln {

namespace {

/// "<the class's name>.Runtime", whose base is the class itself; the class must be registered first.
template <class... T>
void RegisterForms(Module& module) {
    (RegisterClass<RuntimeForm<T>, T>(module, TypeOf<T>().fullName() + ".Runtime"), ...);
}

}  // namespace

// Each call unfolds into one `RegisterClass` for each listed type, from left to right. How the
// types are grouped into calls does not change the result, but every type must already be
// registered, because its full name is read to build the form's name. A class left out of these
// lists gets no form from this function.
void RegisterUiRuntimeForms(Module& module) {
    RegisterForms<PPanel_Dll, LayerSetting_Dll, UIPrefabRoot_Dll>(module);
    RegisterForms<ImageBase, PImage_Dll, PRepeatImage_Dll, PStar_Dll, SpriteCollection_Dll>(module);
    RegisterForms<ShapeImage_Dll, PPolyImage_Dll>(module);
    RegisterForms<PTouchableRect_Dll, DragSystem_Dll, Draggable_Dll, Dropable_Dll>(module);
    RegisterForms<UITween_Dll, UISlider_Dll, UIStar_Dll, UIPrefabReplace_Dll, UIColorGroup_Dll>(module);
    // The field's constructor is protected, so an instance has to come from a derived class such
    // as this form. The class is registered as "keln.ui.NumberField_Dll", which makes the form
    // "keln.ui.NumberField_Dll.Runtime".
    RegisterForms<NumberField_Dll>(module);
    RegisterForms<PIcon_Dll, LangImage_Dll, LangOversizeImage_Dll, PMovieClip_Dll, PVocalSource_Dll, PMoviePlayer_Dll>(
        module);
    RegisterForms<OversizeSprite_Dll, OversizeImage_Dll, ImageMesh_Dll>(module);
    RegisterForms<UIParticleSystem_Dll, PixelDisperImage_Dll, UIGhostTail_Dll>(module);
    // `SceneGraphic` is not listed: its two texture getters and `PopupMesh` are pure virtual, so a
    // form that merely derived from it could not be created. `Text3D_Dll` is registered with it as
    // base, so the text's form still counts as a scene graphic.
    RegisterForms<SceneCanvas_Dll, Text3D_Dll>(module);
    RegisterForms<PTransparentMask_Dll, PFloatMaterial_Dll, PImageBlendMode_Dll>(module);
}

}  // namespace keln
