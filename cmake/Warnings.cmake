# plaxit_warnings(target): the warnings every target of the project builds
# clean of, as errors when PLAXIT_WERROR is on.
function(plaxit_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion)
  # g++ 12 warns falsely that adding a string literal to a std::string may
  # copy overlapping memory (GCC bug 105329, fixed in g++ 13); the MinGW-w64
  # g++ 12 does so on every such sum once it is inlined.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(PLAXIT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
