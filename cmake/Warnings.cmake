# plaxit_warnings(target): the warnings every target of the project builds
# clean of, as errors when PLAXIT_WERROR is on.
function(plaxit_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion)
  if(PLAXIT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
