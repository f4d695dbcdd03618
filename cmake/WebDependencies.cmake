# The browser build's libraries: SDL2, SDL2_image, SDL2_mixer and libcrypto built for
# WebAssembly from Debian's sources by scripts/web-deps.sh into SABLECREST_WEB_PREFIX, and
# Debian's header-only libraries (rapidjson, CLI11, fast_float, {fmt}) linked into its include
# folder. The same target names as the desktop build's, so no library lists its dependencies
# twice.
set(SABLECREST_WEB_PREFIX "" CACHE PATH "Folder of the WebAssembly libraries (scripts/web-deps.sh)")
if(NOT EXISTS "${SABLECREST_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No WebAssembly libraries in '${SABLECREST_WEB_PREFIX}': run scripts/web.sh")
endif()
set(prefix ${SABLECREST_WEB_PREFIX})

# Exceptions are caught (the command line and a few loaders use them).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

find_package(Threads REQUIRED)

function(sc_web_import target library)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${prefix}/lib/${library})
endfunction()

sc_web_import(sc_web_sdl2 libSDL2.a)
sc_web_import(sc_web_sdl2_image libSDL2_image.a)
sc_web_import(sc_web_sdl2_mixer libSDL2_mixer.a)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED GLOBAL)
# SDL2's folder comes before the sysroot's, which holds SDL 1's headers.
target_include_directories(PkgConfig::SDL2 INTERFACE ${prefix}/include/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE sc_web_sdl2_image sc_web_sdl2_mixer sc_web_sdl2)

add_library(OpenSSL::Crypto STATIC IMPORTED GLOBAL)
set_target_properties(OpenSSL::Crypto PROPERTIES IMPORTED_LOCATION ${prefix}/lib/libcrypto.a)
target_include_directories(OpenSSL::Crypto INTERFACE ${prefix}/include)

add_library(RapidJSON::RapidJSON INTERFACE IMPORTED GLOBAL)
target_include_directories(RapidJSON::RapidJSON INTERFACE ${prefix}/include)
add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
target_include_directories(CLI11::CLI11 INTERFACE ${prefix}/include)
# fast_float and {fmt} (engine/base/FloatChars.cpp) are found there too.
include_directories(${prefix}/include)
