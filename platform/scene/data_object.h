#pragma once

#include "platform/core/object.h"

namespace platform {

/// The base of data assets: engine objects that are only stored fields and belong to no scene. Make one with `Create`,
/// copy it with `Instantiate`; it lives until it is destroyed. Main thread only.
class DataObject : public Object {};

}  // namespace platform
