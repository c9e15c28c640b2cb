# Shared build rules: warnings, sanitizers, and layer libraries made from every source below a folder.

find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
# The foundation needs only these; the 32-bit build has nothing else.
if(NOT TESSALY_FOUNDATION_ONLY)
  find_package(PkgConfig REQUIRED)
  find_package(Boost REQUIRED)
  find_package(OpenSSL REQUIRED)
  pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
  pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
  find_library(MP3LAME_LIBRARY mp3lame REQUIRED)
endif()

# ccache, when installed, shares compiled objects between build folders and checkouts of the same sources.
find_program(TESSALY_CCACHE ccache)
if(TESSALY_CCACHE)
  set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${TESSALY_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

add_compile_options(-Wall -Wextra)
# Boost's JSON reader uses the bind placeholders unqualified; keeping them global silences its note.
add_compile_definitions(BOOST_BIND_GLOBAL_PLACEHOLDERS)
if(TESSALY_WERROR)
  add_compile_options(-Werror)
endif()

if(TESSALY_SANITIZE)
  add_compile_options(-fsanitize=${TESSALY_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${TESSALY_SANITIZE})
endif()

# Coverage feedback for the fuzz targets from the libraries they drive, not only from the target's own file.
if(TESSALY_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Drops from the list VAR the sources in a jni/ folder below DIR (matched on the path below DIR, so that
# where the checkout lives does not count).
function(tessaly_drop_jni_sources var dir)
  set(kept "")
  foreach(src IN LISTS ${var})
    file(RELATIVE_PATH rel "${dir}" "${src}")
    if(NOT rel MATCHES "(^|/)jni/")
      list(APPEND kept "${src}")
    endif()
  endforeach()
  set(${var} "${kept}" PARENT_SCOPE)
endfunction()

# A static library of every .cpp below DIR (sources under a jni/ folder are built apart, with a JDK).
# Always STATIC, so that callers can link it before the layer has any code.
function(tessaly_layer_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  tessaly_drop_jni_sources(srcs "${dir}")
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  set(stub "${CMAKE_CURRENT_BINARY_DIR}/${name}_layer.cpp")
  if(NOT EXISTS "${stub}")
    file(WRITE "${stub}" "// keeps the layer library non-empty\n")
  endif()
  add_library(${name} STATIC ${srcs} "${stub}")
endfunction()

# Tests of one folder: one executable, every gtest case registered with ctest.
function(tessaly_test_executable name dir label)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} tessaly_testsupport GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
    PROPERTIES LABELS ${label}
    DISCOVERY_TIMEOUT 60)
endfunction()
