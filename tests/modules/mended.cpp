// The next release of faulty: the same class, laid out differently.

#include "platform/modules/module_entry.h"

struct Score {
    std::string player = "nobody";
    int32_t points = 2;
};

KELN_MODULE(module) { platform::RegisterClass<Score>(module, "game.Score").Field("points", &Score::points); }
