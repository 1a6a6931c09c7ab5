# The outside libraries. Each comes from a package in packages.txt.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# What native/ and its tests link, which is all that a build of KELN_NATIVE_ONLY looks for.
find_package(OpenSSL 3 REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(Deflate REQUIRED IMPORTED_TARGET libdeflate)
if(KELN_NATIVE_ONLY)
  return()
endif()

find_package(CLI11 REQUIRED)
find_package(CURL 7.87 REQUIRED)
find_package(fmt REQUIRED)
find_package(Freetype REQUIRED)
find_package(glm REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc)
find_package(nlohmann_json REQUIRED)
pkg_check_modules(Gles REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(HarfBuzz REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(Mixer REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(Sdl REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(Stb REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(Video REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)
# The C++ build, whose errors are exceptions. The C build, which find_package(Lua) picks, jumps over destructors.
pkg_check_modules(Lua REQUIRED IMPORTED_TARGET lua5.4-c++)

# JNI is taken from the kit that the Java compiler belongs to. Left to itself, the search finds none on Debian.
find_package(Java REQUIRED COMPONENTS Development)
file(REAL_PATH "${Java_JAVAC_EXECUTABLE}" java_compiler)
get_filename_component(JAVA_HOME "${java_compiler}/../.." ABSOLUTE)
find_package(JNI REQUIRED COMPONENTS JVM)
