#pragma once

namespace keln {

/// The concrete form of an abstract widget, modifier or stored object of this layer: what script code adds with
/// `AddComponent(host.keln.ui.<name>.Runtime)` and what templates and stored objects name as
/// "keln.ui.<name>.Runtime". It adds nothing to the class it completes.
template <class T>
class RuntimeForm final : public T {};

}  // namespace keln
