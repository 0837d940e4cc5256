# The code's folders, each a library of one idea, and the direction between
# them: a folder may use only the folders it names in USES, all of them
# below it. The libraries link only those (PRIVATE), and the `layout` test
# (cmake/check_layout.py) reads every include of every file of code in the
# tree, in <> or "", against the same list, so that an include that points
# the wrong way, and a folder of code declared nowhere, fail the suite.
#
#   plaxit_library(NAME SOURCES file.cc... [USES folder...] [LINKS target...])
#
# builds NAME/file.cc... into the static library plaxit_NAME.
#
#   plaxit_program(NAME USES folder...)
#
# builds the entry point NAME.cc at the top of the tree into the program
# NAME, linked with the libraries it USES, and the only ones it includes.
#
# The other places of the tree reach the libraries as the check states
# them: a library's tests (tests/NAME/) what NAME/ may include and the tests'
# helpers (tests/support/); those helpers, the fuzz targets (fuzz/) and the
# benchmarks (bench/) any library; the programs that the process tests run
# beside the tool (tests/process/*.cc) nothing of the code. Nothing includes
# a test, a fuzz target, a benchmark or an entry point.

# One include root serves the tree ("level/object_record.h"); the version
# that every program's --version prints.
add_library(plaxit_source_root INTERFACE)
target_include_directories(plaxit_source_root INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_definitions(plaxit_source_root INTERFACE PLAXIT_VERSION="${PROJECT_VERSION}")

# NAME=USED,USED... for each library, bottom up, and for each entry point:
# the check's arguments.
set_property(GLOBAL PROPERTY plaxit_layers "")

function(plaxit_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES;LINKS")
  add_library(plaxit_${name} STATIC ${arg_SOURCES})
  target_link_libraries(plaxit_${name} PUBLIC plaxit_source_root)
  foreach(used ${arg_USES})
    if(NOT TARGET plaxit_${used})
      message(FATAL_ERROR "${name} uses ${used}, which is not built before it")
    endif()
    target_link_libraries(plaxit_${name} PRIVATE plaxit_${used})
  endforeach()
  if(arg_LINKS)
    target_link_libraries(plaxit_${name} PRIVATE ${arg_LINKS})
  endif()
  plaxit_warnings(plaxit_${name})
  list(JOIN arg_USES "," uses)
  set_property(GLOBAL APPEND PROPERTY plaxit_layers "${name}=${uses}")
endfunction()

function(plaxit_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES")
  add_executable(${name} ${name}.cc)
  foreach(used ${arg_USES})
    target_link_libraries(${name} PRIVATE plaxit_${used})
  endforeach()
  plaxit_warnings(${name})
  list(JOIN arg_USES "," uses)
  set_property(GLOBAL APPEND PROPERTY plaxit_layers "${name}.cc=${uses}")
endfunction()
