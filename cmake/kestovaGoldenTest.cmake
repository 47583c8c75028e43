# Golden tests for programs of one's own (included by kestovaConfig.cmake):
#
#   kestova_add_golden_test(NAME name TARGET target TRACE expected.trace
#                           [INPUT keys.txt] [PICTURES expected.pictures]
#                           [WORKING_DIRECTORY dir] [ARGS arg...])
#
# adds a ctest test that runs TARGET headless through the installed showcase-record, on the
# virtual clock with the INPUT script (ARGS are its arguments, WORKING_DIRECTORY where it runs)
# and compares the trace of what it presented with TRACE. When they differ the test fails
# naming the first frame that differs, and leaves NAME-diff.png in the build folder: that
# frame as stored (left) and as run (right). The stored pictures are kept in PICTURES (by
# default TRACE with the extension .pictures). Relative paths are from the current source
# folder. To write TRACE and PICTURES, the first time or after a change that is meant:
#
#   KESTOVA_UPDATE_GOLDEN=1 ctest -R name
function(kestova_add_golden_test)
  cmake_parse_arguments(PARSE_ARGV 0 golden "" "NAME;TARGET;TRACE;INPUT;PICTURES;WORKING_DIRECTORY" "ARGS")
  foreach(required IN ITEMS NAME TARGET TRACE)
    if(NOT golden_${required})
      message(FATAL_ERROR "kestova_add_golden_test: ${required} is missing")
    endif()
  endforeach()
  if(golden_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "kestova_add_golden_test: unknown arguments ${golden_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT TARGET ${golden_TARGET})
    message(FATAL_ERROR "kestova_add_golden_test: no target ${golden_TARGET}")
  endif()
  get_filename_component(trace "${golden_TRACE}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  if(golden_PICTURES)
    get_filename_component(pictures "${golden_PICTURES}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  else()
    get_filename_component(trace_dir "${trace}" DIRECTORY)
    get_filename_component(trace_stem "${trace}" NAME_WLE)
    set(pictures "${trace_dir}/${trace_stem}.pictures")
  endif()
  set(definitions -DRECORDER=${_kestova_recorder} -DPROGRAM=$<TARGET_FILE:${golden_TARGET}> -DTRACE=${trace}
    -DPICTURES=${pictures} -DDIFF_PNG=${CMAKE_CURRENT_BINARY_DIR}/${golden_NAME}-diff.png -DTEST_NAME=${golden_NAME})
  if(golden_INPUT)
    get_filename_component(input "${golden_INPUT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND definitions -DINPUT=${input})
  endif()
  if(golden_WORKING_DIRECTORY)
    get_filename_component(directory "${golden_WORKING_DIRECTORY}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
    list(APPEND definitions -DDIRECTORY=${directory})
  endif()
  # One definition per argument, so arguments may hold semicolons and spaces.
  list(LENGTH golden_ARGS count)
  list(APPEND definitions -DARGC=${count})
  set(index 0)
  foreach(argument IN LISTS golden_ARGS)
    list(APPEND definitions "-DARG${index}=${argument}")
    math(EXPR index "${index} + 1")
  endforeach()
  add_test(NAME ${golden_NAME} COMMAND ${CMAKE_COMMAND} ${definitions} -P ${_kestova_golden_run})
endfunction()
