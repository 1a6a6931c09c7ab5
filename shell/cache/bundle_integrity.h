#pragma once

#include <string>
#include <string_view>

// The download cache names each file after its content: "<file path>.<32 lower-case hex digits of its MD5>", and a
// file of that name counts as cached. A file damaged on disk would count so for ever, so once per process a background
// thread hashes the cache and deletes every such file that no longer matches its name; the next request downloads it
// again. The list ".verified" in the cache folder, one "<relative path>|<size>|<modified ticks>" line per intact file,
// spares later runs the hashing of files that have not changed.

namespace keln::BundleIntegrity {

/// 0 until `Begin` has started the scan, then 1. Any thread.
int started();

/// The first call in the process starts the scan of the persistent folder's "cache" on a thread of its own, named
/// "BundleIntegrity", below normal priority; later calls return at once. Without a persistent folder it does nothing.
/// The process does not wait for the scan: at exit it is asked to stop and joined.
void Begin();

/// Whether `s` from `start` to its end is exactly 32 characters of "0"-"9" and "a"-"f". False for a `start` outside
/// the text.
bool IsHex32(std::string_view s, int start);

/// Checks every hash-named file below `root` on the calling thread, as described above. Links are not followed, a file
/// that vanishes meanwhile is passed over, and nothing it meets is thrown to the caller: failures are warnings.
void Scan(const std::string& root);

}  // namespace keln::BundleIntegrity
