# Configures the project afresh in a scratch folder, as a newcomer's first
# `make` does, and fails on any warning or package not found: every package
# the build looks for comes from scripts/install-deps.
# Arguments: SOURCE (the checkout), SCRATCH (a folder it may remove),
# GENERATOR.
file(REMOVE_RECURSE "${SCRATCH}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${SCRATCH}" -G "${GENERATOR}" -DCMAKE_BUILD_TYPE=Release
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
file(REMOVE_RECURSE "${SCRATCH}")
string(REGEX MATCHALL "[^\n]*(CMake Warning|CMake Deprecation Warning|Could NOT find)[^\n]*" noise "${out}${err}")
if(NOT rc EQUAL 0 OR noise)
  message(FATAL_ERROR "configure printed warnings (exit ${rc}):\n${noise}\n${err}")
endif()
