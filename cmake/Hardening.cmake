# The hardening of every program the build makes, tests and fuzzers
# included, so that the suites run the code as it ships. Included before any
# target is made: CMAKE_POSITION_INDEPENDENT_CODE is read when a target is
# created.
#
# Linux, as dpkg-buildflags hardens Debian's packages (hardening=+all):
# position-independent executables, so ASLR places the program too;
# relocations made read-only (relro) after they are all resolved at start
# (now); buffer-size checks of the C library's string and memory functions
# (_FORTIFY_SOURCE); canaries in functions with arrays or addresses of locals
# (-fstack-protector-strong); and, as dpkg 1.22 adds, stack probes in large
# frames, so that no frame jumps over the stack's guard page
# (-fstack-clash-protection).
# Not -fcf-protection: Debian 12's C start files (Scrt1.o, crti.o) carry no
# CET marking, so the linker leaves it off every program and the branch
# markers would guard nothing.
#
# Windows: ASLR with 64-bit addresses and a relocatable image, and DEP.
# Binutils 2.36 and later set these three by default; older linkers do not.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)

if(WIN32)
  add_link_options(LINKER:--dynamicbase LINKER:--nxcompat LINKER:--high-entropy-va)
  return()
endif()

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)

add_compile_options(-fstack-protector-strong)
check_cxx_compiler_flag(-fstack-clash-protection plaxit_has_stack_clash_protection)
if(plaxit_has_stack_clash_protection)
  add_compile_options(-fstack-clash-protection)
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)

# _FORTIFY_SOURCE works only in optimised code (glibc warns otherwise), and
# the sanitizers check the same calls their own way: with fortification
# they would see the _chk functions instead. A compiler that defines it
# itself when optimising (Ubuntu's, at level 3) or a -D in CXXFLAGS is left
# as it is: defining it again would be a warning, and lowering it no gain.
if(NOT PLAXIT_SANITIZE)
  set(CMAKE_REQUIRED_FLAGS -O2)
  check_cxx_source_compiles([[
#ifdef _FORTIFY_SOURCE
#error _FORTIFY_SOURCE is defined already
#endif
int main() { return 0; }
]] plaxit_fortify_undefined)
  unset(CMAKE_REQUIRED_FLAGS)
  if(plaxit_fortify_undefined)
    add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  endif()
endif()
