/// Takes the place of the C library's. What a driver holds in its own statics would look leaked once it is unloaded.
extern "C" int dlclose(void*) { return 0; }

/// SDL starts this library for the input method and never shuts it down.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so"; }
