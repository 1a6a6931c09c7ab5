/*
 * Decodes groups of controllers from bytes and checks the object graph, the errors thrown and the
 * messages logged. The first group is laid out by a Python script, so its layout does not rest on
 * the C++ writer; later groups come from the support::machine writer or are put together chunk by
 * chunk. A bad controller record makes the decode throw with the controller's name in the message,
 * while unregistered action or condition kinds and missing destinations are logged and the rest is
 * kept. The fixture registers the probe kinds before a test decodes anything.
 */
#include "framework/entity/machine/cpx_decoder.h"

#include <gtest/gtest.h>

#include "framework/foundation/serialize/byte_array_tools.h"
#include "tests/framework/entity/logged.h"
#include "tests/framework/entity/machine/probe_kinds.h"
#include "tests/support/error_of.h"
#include "tests/support/machine_file_writer.h"
#include "tests/support/peer.h"

namespace keln {
namespace {

namespace m = support::machine;

// An independent writer of the layout, in Python's struct: two layers, a sub-machine, nested actions and
// conditions, and a transition into a nested machine.
constexpr const char* kPythonGroup = R"PY(
import struct, sys, zlib
pool, idx = [], {}
def s(t):
    if t not in idx:
        idx[t] = len(pool); pool.append(t)
    return struct.pack('<i', idx[t])
def blk(b): return struct.pack('<i', len(b)) + b
PROBE, COND, ACT, SUB, ANY = 1001, 2001, -1422950858, -159444386, 96748
def payload(name, dflt, enter, prio, action=False):
    p = s(name) + struct.pack('<??i', dflt, enter, prio)
    if action: p += struct.pack('<?i', False, 1)
    return blk(p)
def action(uuid, prio, children=None):
    r = struct.pack('<iq', PROBE, uuid) + blk(struct.pack('<i', prio))
    if children is not None: r += struct.pack('<i', len(children)) + b''.join(blk(c) for c in children)
    return r
def cond(uuid, children=None):
    r = struct.pack('<iq', COND, uuid) + blk(struct.pack('<?', False) + s(''))
    if children is not None: r += struct.pack('<i', len(children)) + b''.join(blk(c) for c in children)
    return r
def trans(uuid, src, dst, conds=()):
    return (struct.pack('<qqq', uuid, src, dst) + blk(struct.pack('<i???ii?', 1, False, False, False, 7, 0, False))
            + struct.pack('<i', len(conds)) + b''.join(blk(c) for c in conds))
def tblock(ts): return blk(struct.pack('<i', len(ts)) + b''.join(blk(t) for t in ts))
def astate(uuid, name, acts, ts, enter=False, dflt=False):
    return (struct.pack('<iq', ACT, uuid) + payload(name, dflt, enter, 0, True)
            + blk(struct.pack('<i', len(acts)) + b''.join(blk(a) for a in acts)) + tblock(ts))
def anystate(uuid, ts=()): return struct.pack('<iq', ANY, uuid) + payload('any', False, False, 0) + tblock(ts)
def machine(uuid, name, states):
    return struct.pack('<q', uuid) + s(name) + struct.pack('<i', len(states)) + b''.join(blk(x) for x in states)
def substate(uuid, name, m, ts):
    return struct.pack('<iq', SUB, uuid) + payload(name, False, False, 0) + blk(m) + tblock(ts)
inner = machine(20, 'inner', [astate(21, 'aim', [action(300, 0)], [], enter=True), anystate(22)])
body = machine(10, 'body', [
    astate(11, 'idle', [action(100, 5, [action(101, 0), action(102, 0)]), action(103, 7)],
           [trans(500, 11, 12, [cond(600, [cond(601)]), cond(602, [])])], enter=True, dflt=True),
    substate(12, 'combat', inner, [trans(501, 12, 11)]),
    anystate(13, [trans(502, 13, 21)])])
face = machine(30, 'face', [astate(31, 'blink', [], [], dflt=True), anystate(32)])
param = struct.pack('<q', 900) + blk(s('speed') + struct.pack('<if', 1, 2.5))
ctrl = s('hero') + s('base/hero') + blk(struct.pack('<i', 1) + blk(param)) + blk(struct.pack('<i', 2) + blk(body) + blk(face))
strings = b''.join(struct.pack('<i', len(t.encode())) + t.encode() for t in pool)
sys.stdout.write(zlib.compress(blk(strings) + blk(blk(ctrl))).hex())
)PY";

// Two digits make one byte, so "0aff" gives {10, 255}. The bound i + 1 < size drops an odd last
// character instead of reading past the end, and empty input gives empty bytes.
Bytes FromHex(const std::string& hex) {
    Bytes bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// RegisterProbes does its work once per process, so calling it before every test costs nothing and
// lets a test run alone or in any order.
class CpxDecoderTest : public ::testing::Test {
protected:
    void SetUp() override { testing::RegisterProbes(); }
};

TEST_F(CpxDecoderTest, NestedTwoLayerGroupFromPythonDecodesToItsIds) {
    // The script prints zlib data as hex, because standard output is taken as text. Unzipped, it
    // is a block of pooled strings followed by a block that holds the controller blocks.
    const Bytes group = ByteArrayTools::UnZip(FromHex(support::RunPython(kPythonGroup)));
    const auto controllers = CpxDecoder::DecodeGroup(group);
    ASSERT_EQ(controllers.size(), 1u);
    const auto& hero = *controllers.at("hero");
    EXPECT_EQ(hero.baseFile, "base/hero");
    ASSERT_EQ(hero.parameters.size(), 1u);
    CpxParameter* speed = nullptr;
    // The braces pick the lookup by 64-bit uuid. The lookup by name hash further down takes a
    // 32-bit key, so the type of the argument decides which table is searched.
    ASSERT_TRUE(hero.TryGet(int64_t{900}, speed));
    EXPECT_EQ(speed->nameHash, 338261383);
    EXPECT_EQ(speed->type, CpxParameterType::Float);
    EXPECT_EQ(speed->defaultValue, 2.5f);
    // The script writes no source file for a parameter; the decoder fills in the name of the
    // controller that holds it.
    EXPECT_EQ(speed->srcFile, "hero");
    CpxParameter* byName = nullptr;
    ASSERT_TRUE(hero.TryGet(NameHash("speed"), byName));
    // Both lookups must lead to the same object, not to equal copies, or a change made through one
    // would be missed through the other.
    EXPECT_EQ(byName, speed);

    ASSERT_EQ(hero.machines.size(), 2u);
    const CpxMachine& body = *hero.machines[0];
    EXPECT_EQ(body.uuid, 10);
    EXPECT_EQ(body.name, "body");
    ASSERT_EQ(body.states.size(), 3u);
    auto* idle = dynamic_cast<CpxState_Action*>(body.states[0].get());
    ASSERT_NE(idle, nullptr);
    // State 11 is written with both the enter and the default flag, so the two pointers meet on
    // idle.
    EXPECT_EQ(body.enterState, idle);
    EXPECT_EQ(body.defaultState, idle);
    EXPECT_EQ(body.anyState, body.states[2].get());
    // Nested actions count too: 100, its children 101 and 102, and 103 make 4. The priorities are
    // 5, 0, 0 and 7, and the state answers with the largest.
    EXPECT_EQ(idle->treeSize(), 4);
    EXPECT_EQ(idle->forcastPriority(), 7);
    ASSERT_EQ(idle->actions.size(), 2u);
    EXPECT_EQ(idle->actions[0]->uuid, 100);
    // Hierarchy ids number the actions depth first across the whole state: 100 is 0, 101 is 1, 102
    // is 2, and only then comes the second top-level action, 103, with 3.
    EXPECT_EQ(idle->actions[0]->hierarchyId, 0);
    EXPECT_EQ(idle->actions[0]->children[1]->hierarchyId, 2);
    EXPECT_EQ(idle->actions[0]->children[1]->indent, 1);
    EXPECT_EQ(idle->actions[1]->hierarchyId, 3);

    auto* combat = dynamic_cast<CpxState_Machine*>(body.states[1].get());
    ASSERT_NE(combat, nullptr);
    EXPECT_EQ(combat->machine->uuid, 20);
    EXPECT_EQ(combat->machine->parent, combat);
    EXPECT_EQ(combat->machine->enterState->uuid, 21);
    // The lookup by name stays within its own machine: "aim" exists, but one level down in
    // combat's machine.
    EXPECT_EQ(body.GetStateByName("aim"), nullptr);

    const CpxTransition& toCombat = *idle->transitions[0];
    EXPECT_EQ(toCombat.source, idle);
    // State 12 is written after the transition that leads to it, so the pointer can only be set
    // once the states have been read.
    EXPECT_EQ(toCombat.destiny, combat);
    EXPECT_EQ(toCombat.control, &hero);
    ASSERT_EQ(toCombat.conditions.size(), 2u);
    // Children are optional, and absent differs from empty. Condition 600 carries a list holding
    // 601, 601 is written without any count and has no value, and 602 is written with a count of 0
    // and has an empty list.
    ASSERT_TRUE(toCombat.conditions[0]->children.has_value());
    const auto& inner = *toCombat.conditions[0]->children;
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner[0]->uuid, 601);
    EXPECT_EQ(inner[0]->parent, toCombat.conditions[0].get());
    // A nested condition points to its parent condition and also straight to the transition at the
    // top of the tree.
    EXPECT_EQ(inner[0]->transiton, &toCombat);
    EXPECT_FALSE(inner[0]->children.has_value());
    ASSERT_TRUE(toCombat.conditions[1]->children.has_value());
    EXPECT_TRUE(toCombat.conditions[1]->children->empty());
    // Transition 502 leaves body's any state for state 21, which lives in the nested machine, so
    // destinations are matched by uuid beyond the machine that holds the transition.
    EXPECT_EQ(body.states[2]->transitions[0]->destiny, combat->machine->states[0].get());

    const CpxMachine& face = *hero.machines[1];
    // No state of face has the enter flag. Its default state, blink, is entered instead.
    EXPECT_EQ(face.enterState, face.states[0].get());
    // A state without actions has no priority to take the largest of and answers with the lowest
    // int32.
    EXPECT_EQ(dynamic_cast<CpxState_Action&>(*face.states[0]).forcastPriority(), INT32_MIN);
}

TEST_F(CpxDecoderTest, EveryTruncationFailsCleanly) {
    const Bytes group = ByteArrayTools::UnZip(FromHex(support::RunPython(kPythonGroup)));
    testing::Logged log;
    // Stops one byte short of the whole group, since the full length decodes. Length 0 is
    // included, so empty input has to throw as well.
    for (size_t size = 0; size < group.size(); ++size) {
        const Bytes cut(group.begin(), group.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_THROW(CpxDecoder::DecodeGroup(cut), Error) << size;
    }
}

// Gives the message of the exception nested directly inside `error`, or "none" if nothing is
// nested. std::rethrow_if_nested returns quietly in that second case, which is how the last line
// is reached.
std::string CauseOf(const std::exception& error) {
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& cause) {
        return cause.what();
    }
    return "none";
}

TEST_F(CpxDecoderTest, ImpossibleCountsAndDeepNestingAreParseErrors) {
    m::Action deep = m::MakeAction(testing::kProbeAction, 1);
    // Wraps the action 100 times, giving 101 levels with uuid 1 innermost and 101 outermost. The
    // depth has to stay above the decoder's nesting limit for this test to mean anything.
    for (int i = 0; i < 100; ++i) deep = m::MakeAction(testing::kProbeAction, i + 2, {deep});
    const Bytes nested = m::Writer().Group({m::MakeController(
        "deep", {m::MakeMachine(1, "m", {m::ActionState(2, "s", {deep}, true), m::OtherState(m::kStateAny, 3)})})});
    try {
        CpxDecoder::DecodeGroup(nested);
        // Reached only if the decode returns normally; without it a decoder that accepts the
        // nesting would pass the test.
        FAIL();
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "deep parse error");
        // The outer error names just the controller. The reason is found in the nested one, so
        // both levels are checked.
        EXPECT_NE(CauseOf(error).find("nested deeper"), std::string::npos);
    }

    // A controller whose parameter count is negative, then one whose count overstates its bytes.
    for (const int32_t count : {-1, 1000}) {
        // The record is built by hand because its count must disagree with its content: the
        // parameter block holds the count and nothing after it.
        m::Strings strings;
        support::ChunkWriter record;
        record.Put(strings.Index("bad"), strings.Index(""));
        support::ChunkWriter parameters;
        parameters.Put(count);
        record.PutChunk(parameters);
        support::ChunkWriter group;
        // Strings go first, then the list of controllers. Both names were given their index above,
        // before the pool is written out here.
        group.PutChunk(strings.Block());
        support::ChunkWriter list;
        list.PutChunk(record);
        group.PutChunk(list);
        EXPECT_EQ(support::ErrorOf([&] { CpxDecoder::DecodeGroup(group.bytes); }), "bad parse error");
    }
}

// Wraps `states` in machine 1 and adds an any state. It goes last, so the index of a state in the
// argument is also its index in the decoded machine; uuid 99 is taken and must not be used by the
// caller.
m::Machine Plain(std::vector<m::State> states) {
    states.push_back(m::OtherState(m::kStateAny, 99));
    return m::MakeMachine(1, "m", std::move(states));
}

TEST_F(CpxDecoderTest, RefusesConflictsAndUnregisteredStatesAndPairsTheNextDecode) {
    const m::Controller a = m::MakeController("a", {Plain({m::ActionState(2, "s", {}, true)})});
    // Controllers are keyed by name, so writing the same one twice is refused rather than letting
    // the second replace the first.
    EXPECT_EQ(support::ErrorOf([&] { CpxDecoder::DecodeGroup(m::Writer().Group({a, a})); }), "a is conflict");
    EXPECT_TRUE(CpxDecoder::DecodeGroup(m::Writer().Group({})).empty());

    testing::Logged log;
    const m::Controller strange = m::MakeController("strange", {Plain({m::OtherState(777, 2, "s")})});
    EXPECT_EQ(support::ErrorOf([&] { CpxDecoder::DecodeGroup(m::Writer().Group({strange})); }), "strange parse error");
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Machine state 777 not register!"});

    m::State from = m::ActionState(2, "from", {}, true);
    // The destination, state 3, is written after this transition. The decode before this one threw
    // partway, and nothing it left behind may disturb the matching here.
    from.transitions.push_back(m::MakeTransition(9, 2, 3));
    const auto good = CpxDecoder::DecodeGroup(
        m::Writer().Group({m::MakeController("good", {Plain({from, m::ActionState(3, "to")})})}));
    const auto& machine = *good.at("good")->machines[0];
    EXPECT_EQ(machine.states[0]->transitions[0]->destiny, machine.states[1].get());

    // A transition held by a state that is not its source is named by the holder's class.
    m::State holder = m::ActionState(4, "holder", {}, true);
    // State 4 holds the transition, but its written source is 5. That is logged and the decode
    // still succeeds.
    holder.transitions.push_back(m::MakeTransition(8, 5, 4));
    CpxDecoder::DecodeGroup(
        m::Writer().Group({m::MakeController("odd", {Plain({holder, m::ActionState(5, "other")})})}));
    // The log still holds the message about state 777 from earlier in the test, so only the last
    // entry is compared.
    EXPECT_EQ(log.Errors().back(), "transition error: 8 != [CpxState_Action 4]");
}

TEST_F(CpxDecoderTest, SkipsLostKindsKeepingOrderAndContiguousIds) {
    testing::Logged log;
    const int32_t probe = testing::kProbeAction;
    // Codes 4242 and 4343 are not registered. Action 20 takes its child 21 with it, though 21 is
    // of a known kind, while 30 loses 31 and keeps 32.
    m::State state = m::ActionState(
        2, "s",
        {m::MakeAction(probe, 10, {m::MakeAction(probe, 11)}), m::MakeAction(4242, 20, {m::MakeAction(probe, 21)}),
         m::MakeAction(probe, 30, {m::MakeAction(4343, 31), m::MakeAction(probe, 32)})},
        true);
    state.transitions = {
        m::MakeTransition(5, 2, 77, {m::MakeCondition(4444, 6), m::MakeCondition(testing::kProbeCondition, 7)})};
    const auto decoded = CpxDecoder::DecodeSingle(m::Writer().Single(m::MakeController("c", {Plain({state})})));
    const auto& read = dynamic_cast<CpxState_Action&>(*decoded->machines[0]->states[0]);
    ASSERT_EQ(read.actions.size(), 2u);
    EXPECT_EQ(read.actions[1]->uuid, 30);
    // Lost actions use up no id: 10 is 0, 11 is 1, 30 is 2 and 32 is 3, which also makes the tree
    // size 4.
    EXPECT_EQ(read.actions[1]->hierarchyId, 2);
    ASSERT_EQ(read.actions[1]->children.size(), 1u);
    EXPECT_EQ(read.actions[1]->children[0]->hierarchyId, 3);
    EXPECT_EQ(read.treeSize(), 4);
    ASSERT_EQ(read.transitions[0]->conditions.size(), 1u);
    EXPECT_EQ(read.transitions[0]->conditions[0]->uuid, 7);
    // No state has uuid 77. The transition is kept with a null destiny, so code that follows
    // transitions has to check for it.
    EXPECT_EQ(read.transitions[0]->destiny, nullptr);
    // The [3] is the id that action 31 would have had; 32 receives it instead. The lost
    // destination comes last, as matching follows the reading of actions and conditions.
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"action lost 4242", "c. [s] action [3] lost 4343", "No condition found at 4444",
                                        "[Error CpxTransition: 5] source or destiny lost"}));
}

}  // namespace
}  // namespace keln
