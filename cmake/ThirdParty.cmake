# The header-only libraries the tools use, from Debian's packages:
#   plaxit::utf8cpp   libutfcpp-dev        (UTF-8 checks and decoding)
#   plaxit::json      nlohmann-json3-dev   (JSON output)
# Their headers are copied into the build tree, so that a cross build for
# Windows can include them without also seeing the host's C library headers
# that share /usr/include with them. Included as system headers: their code
# is not held to the project's warnings.

function(plaxit_header_library target header subdirectory package)
  find_path(plaxit_${target}_dir ${header}
            PATHS /usr/include/${subdirectory} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT plaxit_${target}_dir)
    message(FATAL_ERROR "${header} not found: install Debian's ${package}")
  endif()
  set(copy ${CMAKE_BINARY_DIR}/third_party/${target})
  if(subdirectory STREQUAL "")
    # The header names its own folder (nlohmann/json.hpp): copy that folder.
    get_filename_component(folder ${header} DIRECTORY)
    file(COPY ${plaxit_${target}_dir}/${folder} DESTINATION ${copy})
  else()
    file(COPY ${plaxit_${target}_dir}/ DESTINATION ${copy})
  endif()
  add_library(plaxit_${target} INTERFACE)
  target_include_directories(plaxit_${target} SYSTEM INTERFACE ${copy})
  add_library(plaxit::${target} ALIAS plaxit_${target})
endfunction()

plaxit_header_library(utf8cpp utf8.h utf8cpp libutfcpp-dev)
plaxit_header_library(json nlohmann/json.hpp "" nlohmann-json3-dev)
