#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/entity/complex/auxiliary.h"
#include "framework/entity/complex/entity.h"
#include "framework/entity/machine/rpx_runtime.h"
#include "framework/runtime/ticker/update_list.h"

namespace keln {

/// An entity with a state-machine controller and attached auxiliaries. Each tick updates the controller, then the
/// auxiliaries that tick internally, then runs a marked dispose. It owns its controller and auxiliaries; their links
/// back to it do not own. Once disposed every operation is inert. Derive game entities from it, make them with
/// `std::make_shared`, give the controller a template and add them to the scene ticker. Main thread.
class ComplexEntity : public EntityOf<IComplexEntity> {
public:
    /// The attached auxiliaries in attach order; a pass ticks those that tick internally.
    class AuxiliaryQueue final : public UpdateList<IAuxiliary, double> {
    protected:
        void OnExecute(std::vector<Item>& queue, double now) override;
    };

    using IComplexEntity::Attach;
    using IComplexEntity::Detach;
    using IComplexEntity::DetachAll;
    using IComplexEntity::GetAttach;
    using IComplexEntity::GetAttachs;
    using IComplexEntity::GetAttackCount;

    ComplexEntity();
    ~ComplexEntity() override;

    void Tick(double now) override;

    TimeVo time() const override { return _time; }
    void setTime(TimeVo value) override { _time = value; }
    bool serverControl() const override { return _serverControl; }
    void setServerControl(bool value) override { _serverControl = value; }
    std::shared_ptr<RpxController> runtimeController() const override { return _controller; }
    /// A forced change of the machine at `layer`; nothing without one.
    void ChangeState(const std::string& stateName, int32_t layer, Value arg) override;

    std::shared_ptr<IAuxiliary> Attach(std::shared_ptr<IAuxiliary> aux) override;
    std::shared_ptr<IAuxiliary> Detach(std::shared_ptr<IAuxiliary> aux) override;
    void DetachAll(AuxiliaryFilter wanted) override;
    bool Detach(int32_t at) override;
    std::shared_ptr<IAuxiliary> GetAttach(AuxiliaryFilter wanted) const override;
    void GetAttachs(AuxiliaryFilter wanted, std::vector<std::shared_ptr<IAuxiliary>>& list) const override;
    int32_t GetAttackCount(AuxiliaryFilter wanted) const override;
    int32_t countAttaches() const override;
    std::shared_ptr<IAuxiliary> GetAttachAt(int32_t at) const override;

    void AddListener(int32_t layer, const StateChangeListener& act);
    void RemoveListener(int32_t layer, const StateChangeListener& act);

protected:
    /// The two halves of `Tick`, for classes that replace it.
    void UpdateController(double now);
    void UpdateAuxiliary(double now);
    void DoDispose(bool disposing) override;

private:
    bool _serverControl = false;
    TimeVo _time;
    std::shared_ptr<RpxController> _controller;
    /// Shared only so that a pass holds it while an auxiliary disposes the entity.
    std::shared_ptr<AuxiliaryQueue> _auxiliaries;
};

}  // namespace keln
