/*
 * Implements the built-in actions of controller templates: parameter tests and writes, composites,
 * leaves, nested controllers, random picks and decorators. Settings sit in the action, while the
 * progress of a run sits in a context fetched through the input. `OnStart` prepares that context
 * and `OnUpdate` moves it on. A child, a script or a nested controller may end the run while it is
 * being called, so the updates note `runId` first, ask `Ended` afterwards and, if it ended, return
 * Running without touching the context again.
 */
#include "framework/entity/machine/builtin_actions.h"

#include <fmt/format.h>

#include "framework/assets/lua/lua_manager.h"
#include "framework/entity/machine/asset_machine.h"
#include "framework/foundation/containers/array_utils.h"
#include "framework/foundation/containers/object_pool.h"
#include "framework/foundation/runtime/file_tools.h"
#include "framework/foundation/runtime/global_logger.h"
#include "platform/core/numeric.h"

namespace keln {
namespace {

/// The parameter template of the running controller with that uuid, or none.
CpxParameter* ParameterOf(const RpxController* control, int64_t uuid) {
    CpxParameter* parameter = nullptr;
    if (control && control->source) control->source->TryGet(uuid, parameter);
    return parameter;
}

/// Children in order, `at(i)` being child i of `count`, until one runs or ends with `decisive`, which ends the walk
/// with that result and the stored status to match. The other result goes on to the next child, or with `stopOnOther`
/// is returned at once, the stored status and `index` left as they are. Past the last child the other result is
/// returned with its status. Writes nothing once a child has ended the run.
template <class ChildAt>
BehaviorStatus RunInOrder(CpxInput& input, CpxOutput& output, RpxContext& context, int32_t& index, int32_t count,
                          ChildAt at, BehaviorStatus decisive, bool stopOnOther = false) {
    // Noted before any child is called, since `Ended` must be asked about the run this walk began
    // in.
    const uint64_t run = input.runId;
    // A sequence passes Failure as decisive, which makes Success the result that moves on; a
    // selector has it the other way round.
    const BehaviorStatus other =
        decisive == BehaviorStatus::Failure ? BehaviorStatus::Success : BehaviorStatus::Failure;
    const auto statusOf = [](BehaviorStatus result) {
        return result == BehaviorStatus::Success ? CompStatus::COMPLETE : CompStatus::FAILURE;
    };
    while (index < count) {
        CpxAction& child = at(index);
        const BehaviorStatus result = child.Update(input, output);
        // `index` and `context` refer to the state of the ended run, so neither is used from here
        // on.
        if (input.Ended(run)) return BehaviorStatus::Running;
        // `index` stays on the running child, so the next update resumes there: with child 1
        // running, child 0 is not run again.
        if (result == BehaviorStatus::Running) return result;
        if (result != decisive && result != other) detail::ThrowOutOfRange("status", static_cast<int64_t>(result));
        // The child is stopped before its result is acted on, whichever result it is. Stopping can
        // end the run as well, hence the second check.
        child.Stop(input, output);
        if (input.Ended(run)) return BehaviorStatus::Running;
        if (result == decisive) {
            context.setStatus(statusOf(decisive));
            return decisive;
        }
        if (stopOnOther) return other;
        ++index;
    }
    // Also reached at once when `count` is 0: an empty sequence succeeds and an empty selector
    // fails.
    context.setStatus(statusOf(other));
    return other;
}

/// The one child of a decorator: none raises, more than one is logged and only the first runs.
CpxAction& OnlyChild(const CpxAction& action, bool logMore) {
    if (action.children.empty()) throw Error("the number children is 0");
    // The `OnStart` methods pass true and the `OnUpdate` methods false, so the surplus is logged
    // once per start and not on every update.
    if (logMore && action.children.size() > 1) {
        GlobalLogger::Error(fmt::format("number children {0} > 1, only first only is working", action.children.size()));
    }
    return *action.children.front();
}

}  // namespace

// ---- parameters

bool CpxAct_BlockOnParameter::Test(const CpxInput& input) const {
    CpxParameter* parameter = ParameterOf(input.control, paramId);
    // A parameter the template does not have counts as met, so the action completes instead of
    // blocking.
    if (!parameter) return true;
    // A trigger never passes the test, so the action keeps running on one.
    if (parameter->type == CpxParameterType::Trigger) return false;
    const RpxParameter* values = input.GetParam();
    // Without running values the parameter reads as 0.
    return FloatMathExtensions::Compare(values ? values->GetFloat(parameter->nameHash) : 0.0f, targetValue, compare);
}

void CpxAct_BlockOnParameter::OnStart(CpxInput& input, CpxOutput&) {
    // Tested at the start already: a condition that holds then completes the action without
    // waiting for an update.
    GetContext<RpxZero>(input).setStatus(Test(input) ? CompStatus::COMPLETE : CompStatus::RUNING);
}

BehaviorStatus CpxAct_BlockOnParameter::OnUpdate(CpxInput& input, CpxOutput&) {
    auto& context = GetContext<RpxZero>(input);
    // Tested only while running, so the result sticks: a parameter that changes back later does
    // not reopen the block.
    if (context.status() == CompStatus::RUNING && Test(input)) context.setStatus(CompStatus::COMPLETE);
    return Translate(context.status());
}

void CpxAct_RewindParameter::OnStart(CpxInput& input, CpxOutput&) {
    if (RpxParameter* values = input.GetParam()) values->Reset();
    GetContext<RpxZero>(input).setStatus(CompStatus::COMPLETE);
}

void CpxAct_SetInited::OnStart(CpxInput& input, CpxOutput&) {
    GlobalLogger::Warn("CpxAct_SetInited is depreciated");
    GetContext<RpxZero>(input).setStatus(CompStatus::COMPLETE);
}

void CpxAct_SetParameter::OnStart(CpxInput& input, CpxOutput&) {
    // The uuid finds the template parameter, and its `nameHash` is the key of the running value.
    // If either the parameter or the values are missing, nothing is written and the action still
    // completes.
    if (CpxParameter* parameter = ParameterOf(input.control, paramId)) {
        if (RpxParameter* values = input.GetParam()) values->SetFloat(parameter->nameHash, targetValue);
    }
    GetContext<RpxZero>(input).setStatus(CompStatus::COMPLETE);
}

// ---- composites

void CpxAct_Composite::OnStart(CpxInput& input, CpxOutput& output) {
    RpxContext& context = get_context(input);
    // Runs before the status is set: if drawing the picks of a random sequence raises, the
    // composite is not marked as running.
    on_start(input, output);
    context.setStatus(CompStatus::RUNING);
}

BehaviorStatus CpxAct_Composite::OnUpdate(CpxInput& input, CpxOutput& output) {
    // `on_update` gives the composite's own result, and `returnMode` is applied to it here, so the
    // subclasses need not deal with it.
    return MapReturn(returnMode, on_update(input, output));
}

void CpxAct_Sequence::on_start(CpxInput& input, CpxOutput&) { GetContext<RpxIndexComposite>(input).index = 0; }

BehaviorStatus CpxAct_Sequence::on_update(CpxInput& input, CpxOutput& output) {
    auto& context = GetContext<RpxIndexComposite>(input);
    // Failure is decisive: if child 0 succeeds and child 1 fails, child 2 is not started and the
    // sequence fails.
    return RunInOrder(
        input, output, context, context.index, numChildren(),
        [this](int32_t i) -> CpxAction& { return *children[static_cast<size_t>(i)]; }, BehaviorStatus::Failure);
}

void CpxAct_Selector::on_start(CpxInput& input, CpxOutput&) { GetContext<RpxIndexComposite>(input).index = 0; }

BehaviorStatus CpxAct_Selector::on_update(CpxInput& input, CpxOutput& output) {
    auto& context = GetContext<RpxIndexComposite>(input);
    // Success is decisive: the first child to succeed ends the walk. With `stopOnfail` a failed
    // child ends it too, instead of handing over to the next one.
    return RunInOrder(
        input, output, context, context.index, numChildren(),
        [this](int32_t i) -> CpxAction& { return *children[static_cast<size_t>(i)]; }, BehaviorStatus::Success,
        stopOnfail);
}

// Updates every unfinished child in each pass and ends once none is running. A child's own stored
// status tells whether it has finished, so no separate list is kept.
BehaviorStatus CpxAct_Parallel::on_update(CpxInput& input, CpxOutput& output) {
    const uint64_t run = input.runId;
    bool running = false;
    bool anySucceeded = false;
    for (const auto& child : children) {
        const CompStatus stored = child->GetStatus(input);
        if (stored == CompStatus::COMPLETE) {
            // The flag is local to one pass, so successes of earlier updates have to be counted
            // again here.
            anySucceeded = true;
            continue;
        }
        if (stored == CompStatus::FAILURE) continue;
        const BehaviorStatus result = child->Update(input, output);
        if (input.Ended(run)) return BehaviorStatus::Running;
        if (result == BehaviorStatus::Running) {
            running = true;
            continue;
        }
        child->Stop(input, output);
        if (input.Ended(run)) return BehaviorStatus::Running;
        if (result == BehaviorStatus::Success) anySucceeded = true;
    }
    if (running) return BehaviorStatus::Running;
    auto& context = GetContext<RpxZero>(input);
    // One success is enough: Failure, Success, Failure gives Success. If all failed, or there are
    // no children, the result is Failure.
    context.setStatus(anySucceeded ? CompStatus::COMPLETE : CompStatus::FAILURE);
    return anySucceeded ? BehaviorStatus::Success : BehaviorStatus::Failure;
}

BehaviorStatus CpxAct_ParallelSelector::on_update(CpxInput& input, CpxOutput& output) {
    if (children.empty()) return BehaviorStatus::Failure;
    const uint64_t run = input.runId;
    bool running = false;
    for (const auto& child : children) {
        // A child that ended in an earlier update answers by its stored status and is not updated
        // again.
        const CompStatus stored = child->GetStatus(input);
        if (stored == CompStatus::FAILURE) {
            if (stopOnfail) return BehaviorStatus::Failure;
            continue;
        }
        if (stored == CompStatus::COMPLETE) return BehaviorStatus::Success;
        const BehaviorStatus result = child->Update(input, output);
        if (input.Ended(run)) return BehaviorStatus::Running;
        if (result == BehaviorStatus::Running) {
            running = true;
            continue;
        }
        child->Stop(input, output);
        if (input.Ended(run)) return BehaviorStatus::Running;
        // The first success decides at once, and the children after it are not updated in this
        // pass.
        if (result == BehaviorStatus::Success) {
            GetContext<RpxZero>(input).setStatus(CompStatus::COMPLETE);
            return BehaviorStatus::Success;
        }
    }
    return running ? BehaviorStatus::Running : BehaviorStatus::Failure;
}

void CpxAct_RandomSequence::on_start(CpxInput& input, CpxOutput&) {
    auto& context = GetContext<Context>(input);
    // Drawn once per start and kept in the context, so the order stays the same over all updates
    // of the run. The picks are plain pointers to actions owned by the elements in `children`.
    CpxAct_RandomElement::RandomList(children, context.picks, randomMode, min, max, shuffle);
    context.index = 0;
}

BehaviorStatus CpxAct_RandomSequence::on_update(CpxInput& input, CpxOutput& output) {
    auto& context = GetContext<Context>(input);
    // Walks the picks rather than `children`. A draw that picked nothing gives a count of 0, and
    // the sequence then succeeds.
    return RunInOrder(
        input, output, context, context.index, static_cast<int32_t>(context.picks.size()),
        [&context](int32_t i) -> CpxAction& { return *context.picks[static_cast<size_t>(i)]; },
        BehaviorStatus::Failure);
}

// ---- leaves

void CpxAct_Nothing::OnStart(CpxInput& input, CpxOutput&) { GetContext<RpxZero>(input).setStatus(CompStatus::RUNING); }

void CpxAct_Delay::OnStart(CpxInput& input, CpxOutput&) {
    auto& context = GetContext<Context>(input);
    context.time = input.now();
    context.setStatus(CompStatus::RUNING);
}

BehaviorStatus CpxAct_Delay::OnUpdate(CpxInput& input, CpxOutput&) {
    auto& context = GetContext<Context>(input);
    // Started at 10 with a delay of 2, it completes on the first update at 12 or later. A delay of
    // 0 completes on the first update, not in `OnStart`.
    if (input.now() - context.time >= delay) context.setStatus(CompStatus::COMPLETE);
    return Translate(context.status());
}

void CpxAct_Lua::OnStart(CpxInput& input, CpxOutput&) {
    auto& context = GetContext<RpxLuaContext>(input);
    context.Set(*this, input);
    const Blackboard* board = input.blackboard();
    // The script gets an empty `Value` when there is no blackboard or the cell is not set.
    const Value data = board ? board->Get<Value>(CpxState::TEMP_DATA) : Value();
    LuaTable object;
    LuaManager::TryCreateInstance(lua, object, "new");
    context.action = LuaActionOf(object);
    // The local reference keeps the action alive through `onEnter`, even if the script ends the
    // run and the context lets go of it.
    const std::shared_ptr<ILuaAction> action = context.action;
    // The result of `TryCreateInstance` is not looked at: a script that gave no usable object
    // shows up here as a missing action.
    if (!action) throw Error(lua + ".lua lost");
    const uint64_t run = input.runId;
    // The methods receive the context itself, as a handle that goes dead once the context is cleaned.
    context.script = ToValue(LeaseOf(context));
    const int64_t status = action->onEnter(context.script, data);
    // The status of a script that ended its own run is dropped, not stored.
    if (input.Ended(run)) return;
    context.SetStatus(FromScript(status));
}

BehaviorStatus CpxAct_Lua::OnUpdate(CpxInput& input, CpxOutput&) {
    auto& context = GetContext<RpxLuaContext>(input);
    // A stopped action has given its object back: it keeps answering what it last was.
    const std::shared_ptr<ILuaAction> action = context.action;
    if (!action) return Translate(context.status());
    const uint64_t run = input.runId;
    const int64_t status = action->onUpdate(context.script, input.now());
    if (input.Ended(run)) return BehaviorStatus::Running;
    context.SetStatus(FromScript(status));
    return Translate(context.status());
}

// ---- sub-controller

CpxAct_SubControl::Context::Context() : control(std::make_shared<RpxController>()) {}

// Exits the nested controller but does not release it. The local reference holds it until `Exit`
// has returned.
void CpxAct_SubControl::Context::Clean() {
    if (const auto running = control) running->Exit();
}

void CpxAct_SubControl::OnStart(CpxInput& input, CpxOutput&) {
    auto& context = GetContext<Context>(input);
    // Set first, as nothing here writes the status after `ChangeSource`: what the nested run may
    // store while starting is not overwritten.
    context.setStatus(CompStatus::RUNING);
    std::shared_ptr<CpxController> found;
    const std::string name(FileTools::GetFileName(file));
    const std::string running = input.control && input.control->source ? input.control->source->id : "";
    // An unknown controller is logged and fails the action; it does not raise.
    if (!MachineFileUtils::TryGet(name, found)) {
        GlobalLogger::Error(running + " sub control " + file + " is nil");
        context.setStatus(CompStatus::FAILURE);
        return;
    }
    int32_t depth = 0;
    // Counts the controllers around this action: 1 for an outermost one, 2 for one nested in it.
    // Exactly `kMaxDepth` still passes. The limit ends the recursion of a controller that nests
    // itself, directly or through others.
    for (const RpxController* outer = input.control; outer; outer = outer->controller) ++depth;
    if (depth > kMaxDepth) {
        GlobalLogger::Error(fmt::format("{0} sub control {1} nests deeper than {2}", running, file, kMaxDepth));
        context.setStatus(CompStatus::FAILURE);
        return;
    }
    const std::shared_ptr<RpxController> sub = context.control;
    // The entity, machine and outer controller are handed over before `ChangeSource` gives the
    // nested controller its template.
    sub->Set(input.entity, input.machine, input.control);
    if (input.control) sub->instanceID = input.control->instanceID;
    const uint64_t run = input.runId;
    sub->ChangeSource(found);
    (void)run;
}

BehaviorStatus CpxAct_SubControl::OnUpdate(CpxInput& input, CpxOutput&) {
    auto& context = GetContext<Context>(input);
    if (context.status() == CompStatus::RUNING) {
        // Held locally so that the controller outlives its own update if that ends the outer run.
        const std::shared_ptr<RpxController> sub = context.control;
        const uint64_t run = input.runId;
        sub->UpdateNow(input.now());
        if (input.Ended(run)) return BehaviorStatus::Running;
    }
    // Read after the update, so a status changed during `UpdateNow` is answered in the same call.
    return Translate(context.status());
}

// ---- random selection

void CpxAct_RandomElement::OnStart(CpxInput&, CpxOutput&) { throw Error("should not call"); }
// An element is not run itself: `RandomList` takes its first child and its weight, and the child
// goes into the picks.
BehaviorStatus CpxAct_RandomElement::OnUpdate(CpxInput&, CpxOutput&) { throw Error("should not call"); }

Random& CpxAct_RandomElement::random() {
    // One generator serves all random actions, so each draw moves the sequence on for the others.
    static Random generator;
    return generator;
}

void CpxAct_RandomElement::RandomList(std::span<const std::shared_ptr<CpxAction>> src, std::vector<CpxAction*>& dst,
                                      CpxRandomMode mode, int32_t min, int32_t max, bool shuffle) {
    dst.clear();
    std::vector<CpxAct_RandomElement*> elements;
    elements.reserve(src.size());
    for (const auto& action : src) {
        // All elements are checked before the first draw. A wrong or childless one therefore
        // raises even if it would not have been picked, and `children.front()` is valid in the
        // code below.
        auto* element = dynamic_cast<CpxAct_RandomElement*>(action.get());
        if (!element)
            throw InvalidOperationError("Attempted to access an element as a type incompatible with the array.");
        if (element->children.empty()) detail::ThrowOutOfRange("children", 0);
        elements.push_back(element);
    }
    switch (mode) {
        case CpxRandomMode::FullRandom:
            for (CpxAct_RandomElement* element : elements) {
                // Each element has its own draw, so anything from none to all of them can be
                // picked, in their listed order.
                if (random().NextDouble() < element->possible) dst.push_back(element->children.front().get());
            }
            break;
        case CpxRandomMode::ListRandom: {
            const double r = random().NextDouble();
            // Places the draw between `min` and `max`: with 1 and 3, a draw of 0.5 gives 2 * 0.5 +
            // 1 = 2 picks.
            const int32_t count =
                RoundToInt(static_cast<float>(max - min) * static_cast<float>(r) + static_cast<float>(min));
            // A count that reaches the number of elements takes them all in listed order, and the
            // weights play no part.
            if (count < static_cast<int32_t>(elements.size())) {
                while (static_cast<int32_t>(dst.size()) < count && !elements.empty()) {
                    size_t picked = 0;
                    // The last element left is taken without a draw, so a weight of zero does not
                    // raise there.
                    if (elements.size() > 1) {
                        float sum = 0;
                        // Summed anew for each pick, because the element picked before is gone
                        // from the list.
                        for (const auto* element : elements) sum += element->possible;
                        // Written as a negation so that a NaN sum raises too.
                        if (!(sum > 0)) throw Error("all possible is zero");
                        const double draw = random().NextDouble();
                        float running = 0;
                        // Rounding can carry the draw past the last weight: the last element takes it.
                        picked = elements.size() - 1;
                        for (size_t i = 0; i < elements.size(); ++i) {
                            running += elements[i]->possible;
                            // Weights 1 and 3 with a draw of 0.5 look for 4 * 0.5 = 2: the running
                            // sum is 1 after the first and 4 after the second, so the second is
                            // picked.
                            if (sum * draw <= running) {
                                picked = i;
                                break;
                            }
                        }
                    }
                    dst.push_back(elements[picked]->children.front().get());
                    // Removed so that no element is picked twice.
                    elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(picked));
                }
            } else {
                for (const auto* element : elements) dst.push_back(element->children.front().get());
            }
            break;
        }
        default:
            detail::ThrowOutOfRange("mode", static_cast<int64_t>(mode));
    }
    // Comes last because it only reorders the picks. Without it `ListRandom` keeps the order of
    // its draws.
    if (shuffle) ArrayUtils::Shuffle(dst, random());
}

// ---- decorators

void CpxAct_Repeat::OnStart(CpxInput& input, CpxOutput&) {
    // Called for its checks only: a missing child raises here, before the first update.
    OnlyChild(*this, true);
    auto& context = GetContext<Context>(input);
    context.loops = 0;
    context.setStatus(CompStatus::RUNING);
}

BehaviorStatus CpxAct_Repeat::OnUpdate(CpxInput& input, CpxOutput& output) {
    auto& context = GetContext<Context>(input);
    if (context.status() != CompStatus::RUNING) return Translate(context.status());
    CpxAction& child = OnlyChild(*this, false);
    const bool endless = maxLoops <= 0;
    const int32_t limit = endless ? INT32_MAX : maxLoops;
    const uint64_t run = input.runId;
    for (int32_t restarts = 0;; ++restarts) {
        const BehaviorStatus result = child.Update(input, output);
        if (input.Ended(run) || result == BehaviorStatus::Running) return BehaviorStatus::Running;
        // Counts each finished run of the child, whether it succeeded or failed. With `maxLoops` 3
        // the first two ends reset the child, and the third returns that run's result.
        if (++context.loops >= limit) return result;
        child.Reset(input, output);
        if (input.Ended(run)) return BehaviorStatus::Running;
        // Reset before giving up the update, so that the next one starts the child afresh.
        if (endless && restarts >= kMaxRestarts) return BehaviorStatus::Running;
    }
}

void CpxAct_Until::OnStart(CpxInput& input, CpxOutput&) {
    OnlyChild(*this, true);
    GetContext<RpxZero>(input).setStatus(CompStatus::RUNING);
}

BehaviorStatus CpxAct_Until::OnUpdate(CpxInput& input, CpxOutput& output) {
    auto& context = GetContext<RpxZero>(input);
    if (context.status() == CompStatus::RUNING) {
        CpxAction& child = OnlyChild(*this, false);
        const uint64_t run = input.runId;
        const BehaviorStatus result = child.Update(input, output);
        if (input.Ended(run)) return BehaviorStatus::Running;
        // The subclass decides what the child's result means.
        switch (Check(result)) {
            case UntilStatus::Done:
                // Stored even when the child failed, as with `CpxAct_UntilFailure`: reaching the
                // awaited result completes the decorator.
                context.setStatus(CompStatus::COMPLETE);
                break;
            case UntilStatus::Reset:
                // The child is only reset here and runs again in the next update, so one update
                // runs it at most once.
                child.Reset(input, output);
                if (input.Ended(run)) return BehaviorStatus::Running;
                break;
            case UntilStatus::Running:
                break;
        }
    }
    return Translate(context.status());
}

// A success resets the child for another try, and a failure is the awaited end.
CpxAct_Until::UntilStatus CpxAct_UntilFailure::Check(BehaviorStatus status) {
    switch (status) {
        case BehaviorStatus::Running:
            return UntilStatus::Running;
        case BehaviorStatus::Success:
            return UntilStatus::Reset;
        case BehaviorStatus::Failure:
            return UntilStatus::Done;
    }
    // Reached only by a value outside the three enumerators.
    detail::ThrowOutOfRange("status", static_cast<int64_t>(status));
}

// The mirror of `CpxAct_UntilFailure`: a success ends the wait, and a failure resets the child.
CpxAct_Until::UntilStatus CpxAct_UntilSuccess::Check(BehaviorStatus status) {
    switch (status) {
        case BehaviorStatus::Running:
            return UntilStatus::Running;
        case BehaviorStatus::Success:
            return UntilStatus::Done;
        case BehaviorStatus::Failure:
            return UntilStatus::Reset;
    }
    detail::ThrowOutOfRange("status", static_cast<int64_t>(status));
}

}  // namespace keln
