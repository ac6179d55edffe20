# Generates the trace-text table from the guards in the main program's sources. The table is a
# byproduct with restat, so an edit that moves no guard rebuilds nothing beyond the generator run.
function(mornvale_trace_table out_var source_root)
  file(GLOB_RECURSE _traced CONFIGURE_DEPENDS "${source_root}/*.cpp" "${source_root}/*.h")
  set(_table "${CMAKE_BINARY_DIR}/generated/CallTraceTableData.cpp")
  set(_stamp "${CMAKE_BINARY_DIR}/generated/CallTraceTableData.stamp")
  add_custom_command(
    OUTPUT "${_stamp}"
    BYPRODUCTS "${_table}"
    COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/tools/gen_trace_table.py" "${source_root}" "${_table}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${_stamp}"
    DEPENDS "${PROJECT_SOURCE_DIR}/tools/gen_trace_table.py" ${_traced}
    COMMENT "Generating the trace-text table"
    VERBATIM)
  set(${out_var} "${_table}" "${_stamp}" PARENT_SCOPE)
endfunction()
