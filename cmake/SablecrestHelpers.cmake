# Small helpers so that each folder only lists what is special about it.

set(SABLECREST_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# sc_library(NAME [LAYER] DIRS dir... [DEPS target...] [PUBLIC_DEPS target...] [UPWARD_DEPS target...])
# A static library of every .cpp under the given folders (relative to the project root).
#
# LAYER: a layer of the game. Its sources, and whoever links it, find only the headers of its
# own folders (through build/layers/NAME, which links the folders under their project paths,
# so "game/ui/UIUtil.h" still reads the same) and of the libraries it links: an #include of a
# layer above it, or of a sibling it does not link, fails to build. DEPS are the layers its
# sources use, PUBLIC_DEPS those its headers include too. UPWARD_DEPS are links against the
# direction that remain for now (each call says why); scripts/layer-check.sh lists them.
# Without LAYER (tools, the server) the whole project root is visible.
function(sc_library name)
  cmake_parse_arguments(ARG "LAYER" "" "DIRS;DEPS;PUBLIC_DEPS;UPWARD_DEPS;EXCLUDE" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_compile_options(${name} PRIVATE ${SABLECREST_WARNINGS})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  if(ARG_LAYER)
    set(own ${CMAKE_BINARY_DIR}/layers/${name})
    foreach(dir IN LISTS ARG_DIRS)
      get_filename_component(parent ${own}/${dir} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir} ${own}/${dir} SYMBOLIC)
    endforeach()
    target_include_directories(${name} ${scope} ${own})
  else()
    target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR})
  endif()
  list(APPEND ARG_DEPS ${ARG_UPWARD_DEPS})
  if(ARG_PUBLIC_DEPS)
    target_link_libraries(${name} ${scope} ${ARG_PUBLIC_DEPS})
  endif()
  if(ARG_DEPS)
    if(sources)
      target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    else()
      target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
  endif()
endfunction()

# sc_test(NAME LIBS target... [SOURCES file...])
# A GoogleTest program of every .cpp in the calling folder, registered with CTest.
function(sc_test name)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${SABLECREST_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    SABLECREST_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    SABLECREST_TESTDATA_DIR="${PROJECT_SOURCE_DIR}/../shared/testdata"
    SABLECREST_RES_DIR="${SABLECREST_RES_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()

# Adds every child folder of DIR that has its own CMakeLists.txt.
function(sc_add_child_directories dir)
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${dir})
    return()
  endif()
  if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${PROJECT_SOURCE_DIR}/${dir} ${CMAKE_BINARY_DIR}/${dir})
    return()
  endif()
  file(GLOB children RELATIVE ${PROJECT_SOURCE_DIR}/${dir} ${PROJECT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${PROJECT_SOURCE_DIR}/${dir}/${child} ${CMAKE_BINARY_DIR}/${dir}/${child})
    endif()
  endforeach()
endfunction()
