# Header-only libraries.
#
# The cross build must never see /usr/include (it holds Linux headers), so the
# Debian packages' headers are staged into a directory of their own and both
# Debian-based builds use that directory. The MSVC build takes them from vcpkg.

add_library(tessaron_third_party INTERFACE)

if(TESSARON_USE_VCPKG)
  find_package(tomlplusplus CONFIG REQUIRED)
  find_package(nlohmann_json CONFIG REQUIRED)
  find_package(fmt CONFIG REQUIRED)
  find_package(spdlog CONFIG REQUIRED)
  find_path(STB_INCLUDE_DIRS "stb_image.h" REQUIRED)
  target_include_directories(tessaron_third_party SYSTEM INTERFACE ${STB_INCLUDE_DIRS})
  target_link_libraries(tessaron_third_party INTERFACE
    tomlplusplus::tomlplusplus nlohmann_json::nlohmann_json fmt::fmt-header-only spdlog::spdlog_header_only)
else()
  set(staged ${CMAKE_BINARY_DIR}/third_party/include)
  set(host_include /usr/include)
  foreach(dir toml++ nlohmann spdlog fmt)
    if(NOT EXISTS ${host_include}/${dir})
      message(FATAL_ERROR "Missing ${host_include}/${dir}: run tools/install-deps.sh")
    endif()
    file(COPY ${host_include}/${dir} DESTINATION ${staged})
  endforeach()
  # Debian keeps stb under /usr/include/stb; vcpkg puts it at the include root.
  file(GLOB stb_headers ${host_include}/stb/*.h)
  if(NOT stb_headers)
    message(FATAL_ERROR "Missing ${host_include}/stb: run tools/install-deps.sh")
  endif()
  file(COPY ${stb_headers} DESTINATION ${staged})
  target_include_directories(tessaron_third_party SYSTEM INTERFACE ${staged})
  # Debian's spdlog is configured for an external fmt; both are used header-only.
  target_compile_definitions(tessaron_third_party INTERFACE FMT_HEADER_ONLY SPDLOG_FMT_EXTERNAL)
endif()

# One translation unit holds the stb implementations.
add_library(tessaron_stb STATIC ${CMAKE_SOURCE_DIR}/cmake/stb_impl.cpp)
target_link_libraries(tessaron_stb PUBLIC tessaron_third_party)

# Test and benchmark frameworks.
if(WIN32 AND NOT MSVC)
  # GoogleTest's sources from Debian build for Windows too.
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # googletest's own CMake defines the GTest:: aliases.
elseif(NOT WIN32)
  find_package(GTest REQUIRED)
  find_package(benchmark QUIET)
endif()
