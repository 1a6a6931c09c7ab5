#pragma once

// The sample's yard: a few walkers seen from above, walking nav-mesh paths around walls and round each other. Four run
// the machine asset's controller "walker", whose walking states are the Lua action "YardWalk"; the warden runs the
// behaviour tree "warden". A click on the yard sends the first walker there.

#include <memory>
#include <string>
#include <vector>

#include "native/tarnvek.h"
#include "platform/canvas/maskable_graphic.h"
#include "platform/input/event_handlers.h"
#include "platform/reflect/module.h"

namespace yard {

struct World;

/// The yard drawn over its rectangle: ground, walls, each walker's path ahead, the walkers as discs with a facing mark,
/// and a label over each. It loads its three files through the catalogue, then runs the walkers every frame.
class YardView final : public platform::MaskableGraphic, public platform::IClickHandler {
public:
    YardView();
    ~YardView() override;

    /// Starts loading the machine asset, the tree and the nav mesh; the yard opens when all three are in.
    void Open();
    bool ready() const;
    /// Why the yard could not open; empty while all is well.
    std::string failure() const;
    int32_t walkerCount() const;
    /// The screen point over a yard position (x, z in metres), for a player's part played by a script.
    platform::Vector2 ScreenPointOf(float x, float z) const;
    /// Sends the first walker to the open ground under the click.
    void OnPointerClick(platform::PointerEvent& event) override;

protected:
    void OnUpdate() override;
    void OnDestroy() override;
    void FillMesh(platform::VertexStream& stream) override;

private:
    platform::Routine Load();

    std::unique_ptr<World> world_;
};

/// The classes that the yard's scripts reach, and the game's readers of the built-in machine kinds and of the yard's
/// tree nodes. Once, from the module's entry.
void Register(platform::Module& module);

}  // namespace yard
