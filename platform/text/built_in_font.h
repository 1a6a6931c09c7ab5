#pragma once

#include "platform/core/bytes.h"

namespace platform {

/// The files of DejaVu Sans, which are part of the library so that a client cannot be without them.
ByteSpan BuiltInRegularFace();
ByteSpan BuiltInBoldFace();

}  // namespace platform
