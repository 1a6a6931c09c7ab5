/// Takes the place of the C library's. What a driver holds in its own statics would look leaked once it is unloaded.
extern "C" int dlclose(void*) { return 0; }
