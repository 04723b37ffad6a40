# Fails when a source file includes a header of a layer or room above its own.
# The layers lean one way:
#   conversion/charsets <- conversion/marks <- conversion/sgf
#     <- platform/text <- platform/files <- platform/forms
#     <- platform/forms/qt, platform/forms/win32 <- app
# Run as: cmake -DSOURCE_DIR=<src> -P check_layers.cmake
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# Each rule: a folder (its files only, not its sub-folders), then the include
# prefixes that folder must not use, separated by commas.
set(rules
  "conversion/charsets|conversion/marks/,conversion/sgf/,platform/,app/"
  "conversion/marks|conversion/sgf/,platform/,app/"
  "conversion/sgf|platform/,app/"
  "platform/text|platform/files/,platform/forms/,app/"
  "platform/files|platform/forms/,app/"
  "platform/forms|platform/forms/qt/,platform/forms/win32/,app/"
  "platform/forms/qt|platform/forms/win32/,app/"
  "platform/forms/win32|platform/forms/qt/,app/"
)

set(checked 0)
set(faults "")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  string(REPLACE "," ";" parts "${parts}")
  list(GET parts 0 folder)
  list(SUBLIST parts 1 -1 forbidden)
  file(GLOB sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  if(NOT sources)
    string(APPEND faults "  ${folder}: no source files found\n")
  endif()
  foreach(source IN LISTS sources)
    math(EXPR checked "${checked} + 1")
    file(STRINGS "${source}" includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      foreach(prefix IN LISTS forbidden)
        if(line MATCHES "^#include \"${prefix}")
          file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
          string(APPEND faults "  ${name}: ${line}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes against the layers' direction:\n${faults}")
endif()
message(STATUS "${checked} files include only what lies beneath them")
