// Throws halfway through its registration.

#include "platform/core/error.h"
#include "platform/modules/module_entry.h"

struct Score {
    int32_t points = 1;
};

KELN_MODULE(module) {
    platform::RegisterClass<Score>(module, "game.Score").Field("points", &Score::points);
    // By now game.Score is registered, so the failure has a partial registration behind it.
    throw platform::Error("no licence");
}
