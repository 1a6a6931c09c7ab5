#pragma once

#include <map>
#include <memory>
#include <string>

#include "framework/entity/machine/cpx_template.h"
#include "platform/core/bytes.h"

namespace keln {

/// Turns inflated machine-group bytes into controller templates. The layout around the payloads is fixed here; the
/// payloads are read by the registered readers. Counts are checked against the bytes left and nesting is bounded, so
/// any file fails cleanly. Main thread, one decode at a time.
namespace CpxDecoder {

/// Sub-machines nested deeper than this, and action or condition trees deeper than this, fail the controller.
inline constexpr int32_t kMaxDepth = 64;

/// Controllers by id. A controller that fails raises "{0} parse error" (its id so far) with the cause nested; a
/// repeated id raises "{0} is conflict".
std::map<std::string, std::shared_ptr<CpxController>> DecodeGroup(const Bytes& bytes);
/// One controller record directly in field 2; failures propagate unchanged.
std::shared_ptr<CpxController> DecodeSingle(const Bytes& bytes);

}  // namespace CpxDecoder

}  // namespace keln
