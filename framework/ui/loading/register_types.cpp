// The widgets that load what they show, and the large pictures, as scripts and templates see them.

#include "framework/ui/register_types.h"

#include "framework/ui/loading/icon.h"
#include "framework/ui/loading/lang_image.h"
#include "framework/ui/loading/movie_clip.h"
#include "framework/ui/loading/movie_player.h"
#include "framework/ui/loading/oversize_image.h"
#include "framework/ui/loading/vocal_source.h"
#include "platform/reflect/registration.h"

namespace keln {

// A struct and not loose functions because the widget classes name it as a friend: LangImage_Dll,
// LangOversizeImage_Dll, PMovieClip_Dll and OversizeImage_Dll do so in their headers. Renaming it
// here means renaming it there. It holds no state; each function only adds entries to the module
// it is given.
struct UiLoadingRegistration {
    static void Oversize(Module& module) {
        using Info = OversizeSprite_Dll::Info;
        // The one entry here with a constructor: tiles are plain objects with no base class, held
        // by shared pointer in the collection's list.
        RegisterClass<Info>(module, "keln.ui.OversizeSprite_Dll.Info")
            .Constructor<>()
            .Field("sprite", &Info::sprite)
            .Field("rect", &Info::rect)
            .Field("extend", &Info::extend);
        using S = OversizeSprite_Dll;
        // The three properties have no setter, since they are worked out from the first entry of
        // "sprites".
        RegisterClass<S, DataObject>(module, "keln.ui.OversizeSprite_Dll")
            .Field("asset", &S::asset)
            .Field("textureSize", &S::textureSize)
            .Field("sprites", &S::sprites)
            .Property("mainSprite", &S::mainSprite)
            .Property("mainTexture", &S::mainTexture)
            .Property("alphaTexture", &S::alphaTexture);
        using O = OversizeImage_Dll;
        // The settings go through their setters, not straight to the members, so that a change
        // from a script also marks the graphic for redrawing. "material" can be set but is not
        // marked as stored.
        RegisterClass<O, MaskableGraphic, IUIElement, ILayoutElement, IValueField<Color>, IValueField<int32_t>,
                      IValueField<std::string>>(module, "keln.ui.OversizeImage_Dll")
            .Property("preserveAspect", &O::preserveAspect, &O::setPreserveAspect, kStored)
            .Property("sprites", &O::sprites, &O::setSprites, kStored)
            .Property("renderMask", &O::renderMask, &O::setRenderMask, kStored)
            .Property("sprite", &O::sprite)
            .Property("material", &O::material, &O::setMaterial)
            .Property("mainTexture", &O::mainTexture)
            .Property("pixelsPerUnit", &O::pixelsPerUnit);
        using M = ImageMesh_Dll;
        // Reading "mesh" builds it and can throw, so the three lists must be complete and
        // consistent before the first read.
        RegisterClass<M, DataObject>(module, "keln.ui.ImageMesh_Dll")
            .Field("sprite", &M::sprite)
            .Field("indices", &M::indices)
            .Field("vertices", &M::vertices)
            .Field("uvs", &M::uvs)
            .Property("mesh", &M::mesh);
    }

    static void Lang(Module& module) {
        // The key and its fallback asset are entered once on the shared base; the two classes
        // below add only their own "source".
        RegisterClass<LangPicture, UiBehaviour, IUIElement, IValueField<std::string>>(module, "keln.ui.LangPicture")
            .Property("icon", &LangPicture::icon, &LangPicture::setIcon, kStored)
            .Field("image", &LangPicture::image);
        using L = LangImage_Dll;
        RegisterEnum<L::Source>(module, "keln.ui.LangImage_Dll.Source",
                                {{"Static", L::Source::Static}, {"Dynamic", L::Source::Dynamic}});
        RegisterClass<L, LangPicture>(module, "keln.ui.LangImage_Dll").Field("source", &L::source);
        using O = LangOversizeImage_Dll;
        // A separate type from the enum above, though the names and values are equal, so it needs
        // its own entry under its owner's name.
        RegisterEnum<O::Source>(module, "keln.ui.LangOversizeImage_Dll.Source",
                                {{"Static", O::Source::Static}, {"Dynamic", O::Source::Dynamic}});
        RegisterClass<O, LangPicture>(module, "keln.ui.LangOversizeImage_Dll").Field("source", &O::source);
    }

    static void Movie(Module& module) {
        RegisterEnum<MovieEvent>(module, "keln.ui.MovieEvent",
                                 {{"Loop", MovieEvent::Loop}, {"Complete", MovieEvent::Complete}});
        using M = PMovieClip_Dll;
        // Setting "asset" to a different collection puts the frame index back to 0, so code that
        // sets both must set "frameIndex" last. "autoPlay" is read when the widget is enabled,
        // "maxLoops" on each pass of the running clip, and "autoHide" when its loops are done.
        RegisterClass<M, UiBehaviour, IValueField<int32_t>>(module, "keln.ui.PMovieClip_Dll")
            .Property("asset", &M::asset, &M::setAsset, kStored)
            .Property("frameIndex", &M::frameIndex, &M::setFrameIndex, kStored)
            .Property("playing", &M::playing)
            .Field("maxLoops", &M::maxLoops)
            .Field("autoPlay", &M::autoPlay)
            .Field("autoHide", &M::autoHide)
            .Method("Play", &M::Play)
            .Method("Stop", &M::Stop)
            .Method("AddListener", &M::AddListener)
            .Method("RemoveListener", &M::RemoveListener)
            .Method("RemoveAllListeners", &M::RemoveAllListeners);
        RegisterClass<PIcon_Dll, UiBehaviour, IUIElement, IValueField<std::string>>(module, "keln.ui.PIcon_Dll")
            .Property("icon", &PIcon_Dll::icon, &PIcon_Dll::setIcon, kStored);
        using V = PVocalSource_Dll;
        RegisterClass<V, UiBehaviour, IUIElement, IValueField<std::string>>(module, "keln.ui.PVocalSource_Dll")
            .Property("source", &V::source, &V::setSource, kStored)
            .Field("_audio", &V::_audio);
        using P = PMoviePlayer_Dll;
        // Setting "file", or the string value, only stores the address; "Play" or the bool value
        // true starts it, so the address comes first.
        RegisterClass<P, UiBehaviour, ILuaEvent, IUIElement, IValueField<bool>, IValueField<std::string>>(
            module, "keln.ui.PMoviePlayer_Dll")
            .Property("file", &P::file, &P::setFile, kStored)
            .Field("_videoPlayer", &P::_videoPlayer)
            .Field("_rawImage", &P::_rawImage)
            .Field("audioSource", &P::audioSource)
            .Method("Play", &P::Play)
            .Method("Stop", &P::Stop);
    }
};

// Movie also covers the icon, the vocal source and the movie player, so these three calls register
// everything in the struct.
void RegisterUiLoadingTypes(Module& module) {
    UiLoadingRegistration::Movie(module);
    UiLoadingRegistration::Oversize(module);
    UiLoadingRegistration::Lang(module);
}

}  // namespace keln
