/// Takes the place of the C library's. What a driver holds in its own statics would look leaked once it is unloaded.
extern "C" int dlclose(void*) { return 0; }

/// SDL starts this library for the input method and never shuts it down.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so"; }

/// The GL driver keeps thread-local data in blocks that the C library allocates with malloc. To find such a block's
/// bounds the sanitizer runtime guesses: a block that starts 16 bytes into a page is taken to follow a header of the C
/// library's, and its size and start are read from the 16 bytes before it, which here are the allocator's own chunk
/// header. Whenever the heap's layout puts a block there, the leak checker is handed a range such as 0x237c to
/// 0x180000347e and dies scanning it ("Tracer caught signal 11"). The blocks are found without the guess: they are heap
/// blocks, reached through the thread's table of them.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
