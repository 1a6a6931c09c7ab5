#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace support {

/// Runs an independent program, found on the PATH, with `input` as its standard input, and returns its standard
/// output. Throws when it does not exit with 0.
std::string RunPeer(const std::vector<std::string>& command, std::string_view input = {});

/// The same for a Python 3 script. `arguments` are sys.argv[1:].
std::string RunPython(const std::string& script, std::string_view input = {},
                      const std::vector<std::string>& arguments = {});

}  // namespace support
