/*
 * Puts the progress of composites and waits back to zero, so that no earlier delay carries over.
 */
#include "framework/entity/tree/node_contexts.h"

namespace keln {

void CompositeContext::Clean() {
    previous = 0;
    passTime = 0;
}

void IndexComponentContext::Clean() {
    // Clears the delay fields.
    CompositeContext::Clean();
    index = 0;
}

void WaitContext::Clean() {
    BTContext::Clean();
    startTime = 0;
    passTime = 0;
    due = 0;
}

}  // namespace keln
