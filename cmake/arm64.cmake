# Cross build for 64-bit ARM Linux: g++-aarch64-linux-gnu, with the libraries of native/ and its tests unpacked into
# build/arm64-sysroot by scripts/arm64_sysroot.sh, and the programs run under qemu-user. docs/arm64.md tells more.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

get_filename_component(KELN_ARM64_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../build/arm64-sysroot" ABSOLUTE)
execute_process(COMMAND "${CMAKE_CURRENT_LIST_DIR}/../scripts/arm64_sysroot.sh" "${KELN_ARM64_SYSROOT}"
                COMMAND_ERROR_IS_FATAL ANY)

# Libraries, headers and packages come from the unpacked folder; programs from the machine.
set(CMAKE_FIND_ROOT_PATH "${KELN_ARM64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${KELN_ARM64_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR} "${KELN_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${KELN_ARM64_SYSROOT}/usr/share/pkgconfig")
# Headers that the packages put in the architecture's own folder, and what the unpacked libraries need in turn.
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES "${KELN_ARM64_SYSROOT}/usr/include/aarch64-linux-gnu")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${KELN_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${CMAKE_EXE_LINKER_FLAGS_INIT}")

# The C and C++ runtimes are the cross compiler's own.
find_program(KELN_QEMU NAMES qemu-aarch64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${KELN_QEMU};-L;/usr/aarch64-linux-gnu")
