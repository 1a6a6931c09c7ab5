/*
 * Lua chunks drive the drag system and the click and press controls, and note what their listeners
 * hear in a script table. Both tests put C++ objects into the script's globals, run a chunk that
 * adds listeners, send pointer input from C++, then run a second chunk that checks the table. The
 * chunks of a test share one state, so `heard` and `clicks` must be globals: a chunk's locals end
 * with it.
 */
#include "tests/framework/ui/input/drag_fixture.h"
#include "tests/support/script_check.h"

namespace keln {
namespace {

using namespace support;

class InputScripts : public DragFixture {
protected:
    void Run(std::string_view chunk) { support::RunChunk(*state, chunk); }

    std::shared_ptr<LuaState> state = LuaState::Create();
};

TEST_F(InputScripts, AScriptFillsTheDragAndItsTargetReadsItBack) {
    state->globals().Set("card", card);
    state->globals().Set("slot", slotA);
    state->globals().Set("system", system);
    Run(R"(
        local ui = host.keln.ui
        heard = {}
        card:AddListener(function(name, drag)
            if drag.status == ui.DragStatus.Start then
                drag.item = { gold = 7 }
                drag.draggee = card
            end
            heard[#heard + 1] = name .. ":" .. drag.status
        end)
        slot:SetWorker(system, function(drag) return drag.item.gold == 7 end)
        slot:AddListener(function(name, drag, status)
            heard[#heard + 1] = name .. ":" .. status .. ":" .. drag.item.gold
        end)
        assert(ui.DragSystem_Dll.instacne == system)
    )");
    Grab();
    PointAt({350, 100});
    ReleaseAt({350, 100});
    // The numbers are the enum values: Start, then DropEnter and Dropped on the slot, then
    // Success. Reading 7 in the slot shows that it gets the item set during Start.
    Run(R"(
        assert(table.concat(heard, " ") == "card:0 slotA:0:7 slotA:2:7 card:2", table.concat(heard, " "))
    )");
    // The fixture kept a shared pointer to the drag at Start, so what the script wrote into it
    // shows here.
    EXPECT_EQ(drags[0]->draggee, Ref<IUIDragable>(card));
}

TEST_F(InputScripts, AScriptAddsTheRuntimeControls) {
    state->globals().Set("root", root);
    Run(R"(
        local ui = host.keln.ui
        local button = host.platform.RectTransform.Create("buy", root).sceneObject
        button:AddComponent(host.platform.Image)
        local clicker = button:AddComponent(ui.PClickable_Dll.Runtime)
        local presser = button:AddComponent(ui.PPressable_Dll.Runtime)
        clicks = {}
        clicker:AddListener(function(name) clicks[#clicks + 1] = name end)
        presser:AddListener(function(name, down) clicks[#clicks + 1] = tostring(down) end)
    )");
    // The script gives the button no position, so its default place has to cover this point.
    ClickAt({640, 360});
    Run(R"(assert(table.concat(clicks, " ") == "true false buy", table.concat(clicks, " ")))");
}

}  // namespace
}  // namespace keln
