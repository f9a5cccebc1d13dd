# Hardening of the optimised builds: position-independent executables, full RELRO with
# immediate binding, a strong stack protector and fortified calls of the C library.
# tests/hardening checks the built program for each of them.
#
# _FORTIFY_SOURCE needs optimisation, so it goes with Release only; the sanitized build leaves
# it out, since AddressSanitizer checks those calls itself and does not know the *_chk ones.
option(OLVENITIQUE_HARDEN "Harden the Release build (PIE, RELRO, BIND_NOW, stack protector, fortify)" ON)

set(OLVENITIQUE_HARDENED OFF)
if(OLVENITIQUE_HARDEN AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT WIN32)
  include(CheckPIESupported)
  check_pie_supported(OUTPUT_VARIABLE pie_output LANGUAGES CXX)
  if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
    message(FATAL_ERROR "olvenitique: the linker cannot make position-independent executables: ${pie_output}")
  endif()
  # Qt 6 wants -fPIC on everything that uses it; with this on, executables also link with -pie
  # (policy CMP0083).
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)

  set(release $<CONFIG:Release>)
  add_compile_options(
    $<${release}:-fstack-protector-strong>
    $<$<AND:${release},$<NOT:$<BOOL:${OLVENITIQUE_SANITIZE}>>>:-U_FORTIFY_SOURCE>
    $<$<AND:${release},$<NOT:$<BOOL:${OLVENITIQUE_SANITIZE}>>>:-D_FORTIFY_SOURCE=2>)
  add_link_options($<${release}:LINKER:-z,relro,-z,now>)

  if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT OLVENITIQUE_SANITIZE)
    set(OLVENITIQUE_HARDENED ON)
  endif()
endif()
