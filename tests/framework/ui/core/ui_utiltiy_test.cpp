/*
 * Checks the static UI helpers on objects placed under the 800 by 600 root of WidgetTest:
 * instancing through the pool, the hidden container, copying and measuring rectangles, and playing
 * a widget's sound. Null arguments are passed along the way and must be accepted quietly. The pool
 * and the shared audio source outlive a single call, so the order of steps matters where a test
 * gives an instance back or sets the source.
 */
#include "framework/ui/core/ui_utiltiy.h"

#include "framework/foundation/runtime/scene_object_pool.h"
#include "framework/ui/core/ui_manager.h"
#include "platform/core/scope_exit.h"
#include "platform/media/audio_clip.h"
#include "tests/framework/ui/core/widget_fixture.h"
#include "tests/support/silent_clip.h"

namespace keln {
namespace {

using Utilities = WidgetTest;

TEST_F(Utilities, InstantiateHangsAPooledInstanceUnderTheParent) {
    const Ref<SceneObject> style = SceneObject::CreateTemplate("Tab");
    const Ref<RectTransform> shape = RectTransform::Require(*style);
    shape->setAnchorMin({0.25f, 0.5f});
    shape->setAnchoredPosition({7, 9});
    SceneObject::Create("label", style->transform());
    // Set on the parent before instancing: the copy and its child must both come out on layer 4,
    // though the template was never given it.
    root->sceneObject()->layer = 4;

    // With false the instance keeps the template's own anchors and position.
    const Ref<SceneObject> kept = UIUtiltiy::Instantiate(style, root, false);
    ASSERT_TRUE(kept);
    const Ref<RectTransform> keptShape = kept->transform().As<RectTransform>();
    EXPECT_EQ(keptShape->parent(), root);
    EXPECT_EQ(keptShape->anchorMin(), Vector2(0.25f, 0.5f));
    EXPECT_EQ(keptShape->anchoredPosition(), Vector2(7, 9));
    EXPECT_TRUE(kept->activeInHierarchy());
    EXPECT_EQ(kept->layer, 4);
    EXPECT_EQ(kept->transform()->GetChild(0)->sceneObject()->layer, 4);

    // With true the instance is stretched over its parent: anchors from (0, 0) to (1, 1) and no
    // offset, so its width is the root's 800.
    const Ref<SceneObject> fitted = UIUtiltiy::Instantiate(style, root, true);
    const Ref<RectTransform> fittedShape = fitted->transform().As<RectTransform>();
    EXPECT_EQ(fittedShape->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(fittedShape->anchorMax(), Vector2(1, 1));
    EXPECT_EQ(fittedShape->offsetMin(), Vector2(0, 0));
    EXPECT_EQ(fittedShape->rect().width, 800);

    // Back in the pool, the same instance is handed out again.
    SceneObjectPool::Back(fitted);
    // Only fitted was given back; kept is still in use, so it must not be the one returned.
    EXPECT_EQ(UIUtiltiy::Instantiate(style, root, true), fitted);
    EXPECT_FALSE(UIUtiltiy::Instantiate(nullptr, root, true));
}

TEST_F(Utilities, TheContainerAndTheRectangleHelpers) {
    const Ref<RectTransform> hidden = UIUtiltiy::GetUIContainer();
    EXPECT_EQ(hidden->sceneObject()->name(), "UI Container");
    EXPECT_EQ(static_cast<int32_t>(hidden->sceneObject()->hideFlags), 20);
    EXPECT_EQ(hidden->anchorMax(), Vector2(1, 1));
    // An explicit 0 yields a container without hide flags, unlike the call without an argument.
    EXPECT_EQ(UIUtiltiy::GetUIContainer(0)->sceneObject()->hideFlags, HideFlags::None);

    const Ref<RectTransform> source = RectTransform::Create("source", root);
    source->setAnchorMin({0.1f, 0.2f});
    source->setAnchorMax({0.6f, 0.7f});
    source->setPivot({0, 1});
    source->setAnchoredPosition({3, 4});
    source->setSizeDelta({10, 20});
    // A sibling of source, so equal anchors and offsets describe the same rectangle in the same
    // parent.
    const Ref<RectTransform> copy = RectTransform::Create("copy", root);
    UIUtiltiy::CopyTransfrom(source, copy);
    EXPECT_EQ(copy->anchorMin(), source->anchorMin());
    EXPECT_EQ(copy->anchorMax(), source->anchorMax());
    EXPECT_EQ(copy->pivot(), source->pivot());
    EXPECT_EQ(copy->offsetMin(), source->offsetMin());
    EXPECT_EQ(copy->offsetMax(), source->offsetMax());
    UIUtiltiy::CopyTransfrom(source, nullptr);

    const Ref<Probe> widget = MakeProbe("w");
    widget->transform().As<RectTransform>()->setSizeDelta({30, 40});
    EXPECT_EQ(UIUtiltiy::GetGraphSize(widget).size(), Vector2(30, 40));
    EXPECT_EQ(UIUtiltiy::GetGraphSize(nullptr).size(), Vector2(0, 0));
    const Ref<SceneObject> plain = SceneObject::Create("plain");
    // An object that carries no widget measures zero, as null does.
    EXPECT_EQ(UIUtiltiy::GetGraphSize(plain->transform()).size(), Vector2(0, 0));

    UIUtiltiy::DestoryUIContainer(hidden);
    UIUtiltiy::DestoryUIContainer(nullptr);
    // Gives a destruction that is put off to the end of the frame time to happen before the
    // reference is tested.
    Frame();
    EXPECT_FALSE(hidden);
}

TEST_F(Utilities, AWidgetSoundPlaysThroughTheSharedSourceWhenThereIsOne) {
    const Ref<AudioSource> button = SceneObject::Create("button")->AddComponent<AudioSource>();
    UIManager::PlaySound(button);  // no clip
    EXPECT_FALSE(button->isPlaying());
    UIManager::PlaySound(nullptr);

    button->clip = support::SilentClip();
    UIManager::PlaySound(button);
    EXPECT_TRUE(button->isPlaying());
    // Silences the button's own source, so that isPlaying below tells which of the two sources was
    // used.
    button->Stop();

    const Ref<AudioSource> shared = SceneObject::Create("ui sound")->AddComponent<AudioSource>();
    UIManager::setUiAudioSource(shared);
    // The shared source is static state. Clearing it on scope exit keeps it from reaching later
    // tests, even if this one leaves early.
    const ScopeExit unset([] { UIManager::setUiAudioSource({}); });
    UIManager::PlaySound(button);
    EXPECT_FALSE(button->isPlaying());
    EXPECT_TRUE(shared->isPlaying());
    EXPECT_EQ(shared->clip, button->clip);
}

}  // namespace
}  // namespace keln
