/*
 * Exercises the merging of lightmaps, a late ticker, bones that show pooled effects, a delayed
 * sound and a material fed from the camera. The tests build scene objects by hand and move time
 * with Frame(), or with CoroutineTask::Update() where just the task pass matters, so work put off
 * to later runs at a known point. Requests are therefore checked twice: right after the call,
 * while they are pending, and again after the step that carries them out. Checks on textures,
 * renderers and instances compare references, so identity counts, not equal content.
 */
#include <gmock/gmock.h>

#include "framework/foundation/math/guid.h"
#include "framework/foundation/runtime/scene_object_pool.h"
#include "framework/foundation/runtime/system_time.h"
#include "framework/runtime/tasks/coroutine_task.h"
#include "platform/graphics/built_in_shaders.h"
#include "platform/graphics/material.h"
#include "platform/scene/instantiate.h"
#include "tests/framework/entity/scene/scene_fixture.h"

namespace keln {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using SceneComponents = SceneTest;

Ref<Texture> MakeTexture() { return Create<PixelTexture>(4, 4); }

/// A scene piece whose records are filled before it wakes, as a loaded scene's are.
Ref<Lightmap> Piece(std::vector<Ref<Texture>> lightmaps, const std::vector<int32_t>& indices,
                    std::vector<Ref<MeshRenderer>>& renderers) {
    const Ref<SceneObject> object = SceneObject::Create("piece");
    object->SetActive(false);
    const Ref<Lightmap> piece = object->AddComponent<Lightmap>();
    piece->_lightmaps = std::move(lightmaps);
    for (const int32_t index : indices) {
        // The renderers hang under the piece's own object, so copying the piece copies them too;
        // the copy test finds its renderer as child 0.
        const Ref<MeshRenderer> renderer =
            SceneObject::Create("mesh", object->transform())->AddComponent<MeshRenderer>();
        renderers.push_back(renderer);
        LightmapBake_Dll::LightInfo info;
        info.lightmapIndex = index;
        info.renderer = renderer;
        piece->_lightInfos.push_back(info);
    }
    // Must stay after the loops: waking is the point at which the piece reads its lists, and
    // records added later would miss it.
    object->SetActive(true);
    return piece;
}

TEST_F(SceneComponents, LightmapRequestsOfOneFrameGiveOneMergeOfDistinctTexturesAtTheNextTaskPass) {
    const Ref<Texture> a = MakeTexture();
    const Ref<Texture> shared = MakeTexture();
    const Ref<Texture> c = MakeTexture();
    std::vector<Ref<MeshRenderer>> first;
    std::vector<Ref<MeshRenderer>> second;
    // Indices are local to the piece. In the first piece 0 and 1 name a and shared, while 5 lies
    // past the end and -1 below the start, so both must come out as -1. In the second piece 0 and
    // 1 name shared and c, which become 1 and 2 in the merged list a, shared, c.
    Piece({a, shared}, {0, 1, 5, -1}, first);
    Piece({shared, c}, {0, 1}, second);
    const Ref<Texture> old = MakeTexture();
    Lightmaps::list() = {old};
    // Set after the piece woke, to show that the merge rewrites the renderer's index and leaves
    // its scale and offset alone.
    first[0]->lightmapScaleOffset = {2, 2, 0.5f, 0.5f};

    LightmapBake_Dll::UpdateLightmapSetting();
    const std::shared_ptr<CoroutineTask> pending = LightmapBake_Dll::delay();
    ASSERT_NE(pending, nullptr);
    LightmapBake_Dll::UpdateLightmapSetting();
    // A request made while a merge is pending joins it, so the task must be the same object and
    // not merely another unfinished one.
    EXPECT_EQ(LightmapBake_Dll::delay(), pending);
    EXPECT_THAT(Lightmaps::list(), ElementsAre(old));  // the first step only yields

    CoroutineTask::Update();
    EXPECT_THAT(Lightmaps::list(), ElementsAre(a, shared, c));
    std::vector<int32_t> indices;
    for (const auto& renderer : first) indices.push_back(renderer->lightmapIndex);
    for (const auto& renderer : second) indices.push_back(renderer->lightmapIndex);
    EXPECT_THAT(indices, ElementsAre(0, 1, -1, -1, 1, 2));
    EXPECT_EQ(first[0]->lightmapScaleOffset, Vector4(2, 2, 0.5f, 0.5f));
    // The finished merge clears its own handle; that is how the next request knows it has to start
    // a task.
    EXPECT_EQ(LightmapBake_Dll::delay(), nullptr);

    CoroutineTask::Update();
    LightmapBake_Dll::UpdateLightmapSetting();  // a new request starts a new merge
    EXPECT_NE(LightmapBake_Dll::delay(), nullptr);
}

TEST_F(SceneComponents, ALightmapMergeWithoutPiecesEmptiesTheListAndSkipsInactiveOnes) {
    std::vector<Ref<MeshRenderer>> renderers;
    const Ref<Lightmap> hidden = Piece({MakeTexture()}, {0}, renderers);
    // The piece has already woken and taken its lightmaps; switching it off must be enough to keep
    // it out of the merge.
    hidden->sceneObject()->SetActive(false);
    Lightmaps::list() = {MakeTexture()};
    LightmapBake_Dll::UpdateLightmapSetting();
    CoroutineTask::Update();
    // With no active piece the merge still runs and replaces the list, so the texture put there
    // beforehand goes away instead of lingering.
    EXPECT_THAT(Lightmaps::list(), IsEmpty());
    EXPECT_EQ(renderers[0]->lightmapIndex, -1);
}

TEST_F(SceneComponents, ADestroyedLightmapTakesNoEntryAndShiftsNoneAfterIt) {
    const Ref<Texture> gone = MakeTexture();
    const Ref<Texture> kept = MakeTexture();
    std::vector<Ref<MeshRenderer>> renderers;
    Piece({gone, kept}, {0, 1}, renderers);
    // The piece's list still has a slot for the destroyed texture. The merge must pass over that
    // slot, so kept moves from local index 1 to merged index 0 and the renderer of the lost
    // texture gets -1.
    DestroyImmediate(gone);
    LightmapBake_Dll::UpdateLightmapSetting();
    CoroutineTask::Update();
    EXPECT_THAT(Lightmaps::list(), ElementsAre(kept));
    EXPECT_EQ(renderers[0]->lightmapIndex, -1);
    EXPECT_EQ(renderers[1]->lightmapIndex, 0);
}

TEST_F(SceneComponents, AMergeCancelledFromOutsideDoesNotBlockTheNextRequest) {
    LightmapBake_Dll::UpdateLightmapSetting();
    // Ends the merge from the outside, before it reaches the step where it would clear its own
    // handle. The next request therefore can't take a handle that is set as proof of a live merge.
    CoroutineTask::StopCoroutine(LifeMode::LongLife);
    LightmapBake_Dll::UpdateLightmapSetting();
    ASSERT_NE(LightmapBake_Dll::delay(), nullptr);
    // A handle that isn't null would not prove enough, since the stopped task could still be
    // there; it must also be unfinished.
    EXPECT_FALSE(LightmapBake_Dll::delay()->isDone());
}

TEST_F(SceneComponents, ACopiedPieceKeepsItsLightRecordsPointingAtItsOwnRenderers) {
    std::vector<Ref<MeshRenderer>> renderers;
    const Ref<Texture> lightmap = MakeTexture();
    const Ref<Lightmap> piece = Piece({lightmap}, {0}, renderers);
    const Ref<Lightmap> copy = Instantiate(piece);
    ASSERT_EQ(copy->_lightInfos.size(), 1u);
    // References inside the copied hierarchy are redirected to the copy's own objects, while the
    // texture, which lies outside it, stays shared with the source.
    EXPECT_EQ(copy->_lightInfos[0].renderer, copy->transform()->GetChild(0)->GetComponent<MeshRenderer>());
    EXPECT_NE(copy->_lightInfos[0].renderer, renderers[0]);
    EXPECT_EQ(copy->_lightInfos[0]._lightmap, lightmap);  // taken again when the copy woke
    EXPECT_THAT(copy->_lightmaps, ElementsAre(lightmap));
}

struct CountingTicker : ITicker {
    void Tick(double now) override { times.push_back(now); }
    std::vector<double> times;
};

TEST_F(SceneComponents, TheLateTickerTicksItsListOnceAFrameWithTheSystemTime) {
    const Ref<LateTicker> ticker = SceneObject::Create("ticker")->AddComponent<LateTicker>();
    const auto counting = std::make_shared<CountingTicker>();
    ticker->Add(counting);
    // The repeated add and the null add must both be dropped, which leaves one entry. Otherwise
    // two frames would give four ticks, or a call through null.
    ticker->Add(counting);
    ticker->Add(nullptr);
    EXPECT_EQ(ticker->_heap.size(), 1);
    Frame();
    Frame();
    ASSERT_EQ(counting->times.size(), 2u);
    // An exact comparison works because time moves with the driven frames and stands still between
    // the last tick and this line.
    EXPECT_EQ(counting->times[1], SystemTime::GetTime());
    ticker->_heap.pause = true;
    Frame();
    // The pause is lifted before the removal, so the last frame proves that Remove works and not
    // that the ticker is still paused.
    ticker->_heap.pause = false;
    ticker->Remove(counting);
    Frame();
    EXPECT_EQ(counting->times.size(), 2u);
}

Ref<Bone> MakeBone(const std::string& name, Ref<Transform> parent = {}) {
    return SceneObject::Create(name, parent)->AddComponent<Bone>();
}

TEST_F(SceneComponents, EnablingMakesTheContainerAndDrawsEverythingOneFrameLater) {
    const Ref<Bone> bone = MakeBone("Hand_R");
    const Ref<Transform> container = bone->container();
    // The container's name is the object's name in upper case between fixed markers: Hand_R gives
    // __HAND_R_PREFAB_CONTAINER__.
    EXPECT_EQ(container->sceneObject()->name(), "__HAND_R_PREFAB_CONTAINER__");
    EXPECT_EQ(container->parent(), bone->transform());
    // Enabling leaves a redraw pending without drawing, so setters called in the same frame are
    // gathered into the first draw.
    EXPECT_TRUE(bone->redrawPending());
    EXPECT_EQ(bone->draws, 0);
    Frame();
    EXPECT_EQ(bone->draws, 1);
    EXPECT_FALSE(bone->IsInvalidate(InvalidateType::All));
    bone->Invalidate(InvalidateType::Size);
    bone->Invalidate(InvalidateType::Data);
    // Given several types, the query is true if one of them is flagged: Data is, Style is not. The
    // draw that follows serves both Size and Data, so two requests and two frames add a single
    // draw.
    EXPECT_TRUE(bone->IsInvalidate(InvalidateType::Style, InvalidateType::Data));
    EXPECT_FALSE(bone->IsInvalidate(InvalidateType::Style));
    Frame();
    Frame();
    EXPECT_EQ(bone->draws, 2);
    EXPECT_EQ(bone->container(), container);

    // A container moved out from under the bone no longer counts as its container, so the next
    // call has to make a new one instead of returning the stray.
    container->SetParent(nullptr);
    const Ref<Transform> remade = bone->container();
    EXPECT_NE(remade, container);
    EXPECT_EQ(remade->parent(), bone->transform());
}

TEST_F(SceneComponents, ARedrawAskedOfADisabledComponentWaitsForItsEnable) {
    const Ref<Bone> bone = MakeBone("spine");
    Frame();
    bone->setEnabled(false);
    // The request is remembered but not scheduled. No draw happens while the component is
    // disabled, and enabling it brings exactly one.
    bone->Invalidate(InvalidateType::Size);
    EXPECT_FALSE(bone->redrawPending());
    Frame();
    EXPECT_EQ(bone->draws, 1);
    bone->setEnabled(true);
    Frame();
    EXPECT_EQ(bone->draws, 2);

    bone->Invalidate(InvalidateType::Size);
    // Draws at once and also withdraws the scheduled redraw; if it were left in place, the
    // following frame would draw a fourth time.
    bone->ValidateNow();
    EXPECT_EQ(bone->draws, 3);
    EXPECT_FALSE(bone->redrawPending());
    Frame();
    EXPECT_EQ(bone->draws, 3);
}

TEST_F(SceneComponents, AFailingDrawIsLoggedAndClearsItsFlagsAndTheMarker) {
    const Ref<Bone> bone = MakeBone("spine");
    bone->fails = true;
    // The exception must not leave Frame(): it ends up as an error in the log, and the bone is
    // left without flags or a pending marker, so a later request can schedule a draw again.
    Frame();
    EXPECT_EQ(bone->draws, 1);
    EXPECT_FALSE(bone->redrawPending());
    EXPECT_FALSE(bone->IsInvalidate(InvalidateType::All));  // also what Draw added for itself
    EXPECT_THAT(log.messages(LogType::Error), ElementsAre(HasSubstr("the effect is broken")));
}

TEST_F(SceneComponents, ClearChildrenHandsBackAtMost1002Children) {
    const Ref<Bone> bone = MakeBone("spine");
    const Ref<Transform> container = bone->container();
    for (int i = 0; i < 1500; ++i) SceneObject::Create("child", container);
    // One call hands back a bounded number of children: 1500 - 1002 leaves 498, and the second
    // call takes the rest.
    bone->ClearChildren();
    EXPECT_EQ(container->childCount(), 498);
    bone->ClearChildren();
    EXPECT_EQ(container->childCount(), 0);
}

TEST_F(SceneComponents, DisablingHandsTheInstancesBackAndDropsThePendingRedraw) {
    const Ref<Bone> bone = MakeBone("spine");
    SceneObject::Create("child", bone->container());
    // Comes before the first frame, so the redraw asked for by enabling is still pending and has
    // to be dropped; the count of 0 draws below depends on that.
    bone->setEnabled(false);
    EXPECT_EQ(bone->container()->childCount(), 0);
    EXPECT_FALSE(bone->redrawPending());
    Frame();
    EXPECT_EQ(bone->draws, 0);
}

/// A template of an effect: a particle system and an animator that the effect restarts.
Ref<SceneObject> EffectTemplate(const std::string& name) {
    const Ref<SceneObject> prefab = SceneObject::CreateTemplate(name);
    prefab->layer = 3;
    SceneObject::Create("spark", prefab->transform())->layer = 3;
    const Ref<Effect> effect = prefab->AddComponent<Effect>();
    const Ref<ParticleSystem> particles = prefab->AddComponent<ParticleSystem>();
    // With play on awake off, a system found playing later was started by the effect and not by
    // its own waking.
    particles->main.playOnAwake = false;
    // The null entry stands for an unfilled slot; code that walks this list has to step over it.
    effect->_particles = {particles, nullptr};
    effect->_animators = {prefab->AddComponent<Animator>()};
    return prefab;
}

TEST_F(SceneComponents, ABoneShowsOnePooledInstanceOfItsTemplateInPlace) {
    const Ref<Bone> bone = MakeBone("Hand_L");
    // Differs from the template's layer 3, so finding 8 on the instance and on its child shows
    // that the bone's layer is applied down the hierarchy.
    bone->sceneObject()->layer = 8;
    const Ref<SceneObject> fire = EffectTemplate("fire");
    bone->setPrefab(fire);
    bone->setPosition({0, 1, 0});
    bone->setRotate({0, 90, 0});
    bone->setScale({2, 2, 2});
    Frame();
    const Ref<Transform> shown = bone->instance();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->parent(), bone->container());
    EXPECT_TRUE(shown->sceneObject()->activeSelf());
    EXPECT_EQ(shown->sceneObject()->layer, 8);
    EXPECT_EQ(shown->GetChild(0)->sceneObject()->layer, 8);
    EXPECT_TRUE(shown->GetComponent<ParticleSystem>()->isPlaying());
    EXPECT_EQ(shown->localPosition(), Vector3(0, 1, 0));
    // A quarter turn about the y axis carries forward, +Z, onto +X. The rotation goes through
    // trigonometry, hence a tolerance instead of an exact match.
    EXPECT_NEAR(Distance(shown->forward(), Vector3::kRight), 0, 1e-5f);
    EXPECT_EQ(shown->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(bone->nameHash(), GUID::GetHashCode("Hand_L"));

    const int draws = bone->draws;
    // A millionth of a unit counts as no change: nothing is scheduled and the old value is kept,
    // so the getter still gives exactly 1. Setting the same template again is likewise ignored.
    bone->setPosition({0, 1.000001f, 0});
    EXPECT_FALSE(bone->redrawPending());
    EXPECT_EQ(bone->position(), Vector3(0, 1, 0));
    bone->setPrefab(fire);
    EXPECT_FALSE(bone->redrawPending());
    Frame();
    EXPECT_EQ(bone->draws, draws);

    bone->setPrefab(EffectTemplate("ice"));
    Frame();
    EXPECT_NE(bone->instance(), shown);
    EXPECT_FALSE(shown->sceneObject()->activeSelf());  // back in its pool
    // One child means the old instance left the container when the new one came in; the two are
    // not shown side by side.
    EXPECT_EQ(bone->container()->childCount(), 1);

    bone->setPrefab(nullptr);
    Frame();
    EXPECT_FALSE(bone->instance());
    EXPECT_EQ(bone->container()->childCount(), 0);
}

TEST_F(SceneComponents, ACopyOfABoneCarriesItsPlacementAndTemplate) {
    const Ref<Bone> bone = MakeBone("Head");
    bone->setPrefab(EffectTemplate("halo"));
    bone->setPosition({0, 2, 0});
    // Copied before a frame has run, so the bone has no instance yet and the copy has to build its
    // own from the copied settings.
    const Ref<Bone> copy = Instantiate(bone);
    EXPECT_EQ(copy->prefab(), bone->prefab());
    EXPECT_EQ(copy->position(), Vector3(0, 2, 0));
    Frame();
    ASSERT_TRUE(copy->instance());
    EXPECT_EQ(copy->instance()->localPosition(), Vector3(0, 2, 0));
}

TEST_F(SceneComponents, AnEffectScalesItsPartsAndIgnoresTinyChanges) {
    const Ref<SceneObject> object = Instantiate(EffectTemplate("smoke"));
    const Ref<Effect> effect = object->GetComponent<Effect>();
    const Ref<ParticleSystem> particles = object->GetComponent<ParticleSystem>();
    ASSERT_EQ(effect->_particles[0], particles);  // the copy's own
    // A change of 0.0005 is below what the effect reacts to, so the stored scale stays at 1. The
    // step to 2 passes and reaches the particle system and the animator alike.
    effect->SetTimeScale(1.0005f);
    EXPECT_EQ(effect->timeScale, 1);
    effect->SetTimeScale(2);
    EXPECT_EQ(particles->main.simulationSpeed, 2);
    EXPECT_EQ(effect->_animators[0]->speed, 2);

    effect->SetActive(false);
    EXPECT_FALSE(particles->isPlaying());
    EXPECT_FALSE(effect->_animators[0]->enabled());
    effect->SetActive(true);
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_TRUE(effect->_animators[0]->enabled());
    // Switching off and on again restarts the parts but keeps their speed, so the scale need not
    // be set a second time.
    EXPECT_EQ(particles->main.simulationSpeed, 2);
}

TEST_F(SceneComponents, AnEffectPlayedForADurationGoesBackToItsPool) {
    const Ref<SceneObject> object = SceneObjectPool::Get(EffectTemplate("flash"), LifeMode::SceneLife);
    object->SetActive(true);
    object->GetComponent<Effect>()->Play(0.5f);
    // 16 frames of 1/64 s make 0.25 s, short of the 0.5 s asked for. The 24 after them bring the
    // total to 0.625 s, past the end.
    for (int i = 0; i < 16; ++i) Frame();
    EXPECT_TRUE(object->activeSelf());
    for (int i = 0; i < 24; ++i) Frame();
    EXPECT_FALSE(object->activeSelf());
    // A parent shows that the object was put away under its pool and not just switched off.
    EXPECT_TRUE(object->transform()->parent());
}

TEST_F(SceneComponents, ADelayedSoundPlaysWithASourceAndClipAndStopsWhenDisabled) {
    const Ref<SceneObject> object = SceneObject::Create("sound");
    const Ref<DelayedSound> sound = object->AddComponent<DelayedSound>();
    // Play is refused twice, first without a source and then with a source that has no clip;
    // neither attempt may leave the component marked as playing.
    sound->Play();
    EXPECT_FALSE(sound->playing());
    sound->audioSource = object->AddComponent<AudioSource>();
    sound->Play();
    EXPECT_FALSE(sound->playing());
    sound->audioSource->clip = Create<AudioClip>(
        Bytes(), AudioFacts{.encoding = AudioEncoding::Wav, .frequency = 1000, .channels = 1, .samples = 1000});
    sound->delay = -3;  // plays at once rather than wrapping round to years
    sound->Play();
    EXPECT_TRUE(sound->playing());
    EXPECT_TRUE(sound->audioSource->isPlaying());
    sound->setEnabled(false);
    EXPECT_FALSE(sound->playing());
    EXPECT_FALSE(sound->audioSource->isPlaying());
}

TEST_F(SceneComponents, AParticleScalarFeedsItsMaterialWithTheViewPositionAndScale) {
    const Ref<SceneObject> eye = SceneObject::Create("eye");
    eye->transform()->setPosition({0, 0, -10});
    const Ref<Camera> camera = eye->AddComponent<Camera>();
    const Ref<SceneObject> object = SceneObject::Create("glow");
    // Kept inactive until the renderer and its material are in place, so the scalar finds them
    // when it wakes.
    object->SetActive(false);
    object->transform()->setPosition({1, 2, 3});
    object->transform()->setLocalScale({2, 3, 4});
    const Ref<MeshRenderer> renderer = object->AddComponent<MeshRenderer>();
    renderer->setSharedMaterial(Create<Material>(Shader::Find(BuiltInShaders::kUnlit)));
    const Ref<Scalar> scalar = object->AddComponent<Scalar>();
    object->SetActive(true);
    scalar->OnBeforeRender(camera);
    const Ref<Material> own = renderer->material();
    // The position is in view space, where the camera looks down -Z: the object at z 3 is 13 in
    // front of the camera at z -10, which gives -13. x and y pass through, as the camera is
    // neither moved sideways nor turned.
    EXPECT_EQ(own->GetVector("_Position"), Vector4(1, 2, -13, 0));
    EXPECT_EQ(own->GetVector("_Scale"), Vector4(2, 3, 4, 0));
}

}  // namespace
}  // namespace keln
