#include "framework/foundation/containers/object_pool.h"

#include <cxxabi.h>

#include <cstdlib>

namespace keln::detail {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return name;
}

}  // namespace keln::detail
