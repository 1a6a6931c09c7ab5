/*
 * Guards against allocations in the code that rebuilds image meshes, which can run in any frame.
 * It sets up the image classes in varied drawing modes, wraps each `FillMesh` in a function and
 * hands them all to the fixture, which fills twice and counts the second round. Calling `FillMesh`
 * directly keeps the work of a frame out of the count.
 */
#include "framework/ui/images/image_base.h"
#include "framework/ui/images/plain_image.h"
#include "framework/ui/images/repeat_image.h"
#include "framework/ui/images/star_image.h"
#include "tests/framework/ui/images/image_fixture.h"

namespace keln {
namespace {

// Lifts the protected `FillMesh` of any image class into reach.
template <class Base>
class Exposed final : public Base {
public:
    using Base::FillMesh;
};

using MeshReuse = ImageFixture;

TEST_F(MeshReuse, RebuildingAMeshAllocatesNothingOnceTheStreamHasGrown) {
    const Ref<Sprite> framed = Cut({0, 0, 40, 40}, {10, 10, 10, 10});
    const auto picture = Add<Exposed<PImage_Dll>>(canvas, {0, 0, 200, 100});
    picture->setSprite(framed);
    picture->useSlice = true;
    picture->setFillMethod(FillMethod::Horizontal);
    // The cut falls at -100 + 0.7 * 200 = 40, inside the middle column, so whole, cut and skipped
    // pieces all occur.
    picture->setFillAmount(0.7f);
    const auto rail = Add<Exposed<PRepeatImage_Dll>>(canvas, {0, 0, 200, 40});
    rail->setSprite(framed);
    rail->setInterval(3);
    const auto stars = Add<Exposed<PStar_Dll>>(canvas, {0, 0, 100, 100});
    stars->setSprite(Cut({0, 0, 10, 10}));
    stars->setBaseSprite(Cut({10, 0, 10, 10}));
    stars->SetValue(4, 9);
    stars->setMaxColumn(3);

    // Every way of drawing a sprite image: one of each type, and each kind of partial fill.
    std::vector<Ref<Exposed<ImageBase>>> images;
    // Four types by three methods give twelve images. The method matters to the filled ones.
    for (const ImageType type : {ImageType::Simple, ImageType::Sliced, ImageType::Tiled, ImageType::Filled}) {
        for (const FillMethod method : {FillMethod::Vertical, FillMethod::Radial90, FillMethod::Radial360}) {
            const auto image = Add<Exposed<ImageBase>>(canvas, {0, 0, 300, 200});
            image->setSprite(framed);
            image->setType(type);
            image->setFillMethod(method);
            image->setFillType(FillType::Slice);
            image->setFillAmount(0.6f);
            images.push_back(image);
        }
    }

    std::vector<std::function<void(VertexStream&)>> fills = {[&](VertexStream& stream) { picture->FillMesh(stream); },
                                                             [&](VertexStream& stream) { rail->FillMesh(stream); },
                                                             [&](VertexStream& stream) { stars->FillMesh(stream); }};
    // Each function refers to an element of `images`, so the vector must not grow or go away
    // before the fills have run.
    for (const auto& image : images) fills.emplace_back([&](VertexStream& stream) { image->FillMesh(stream); });
    ExpectWarmFillsAllocateNothing(fills);
}

}  // namespace
}  // namespace keln
