# --- updatecheck: reads the packaged data folder the build lays out.
target_compile_definitions(updatecheck PRIVATE HM_PACKAGED_DATA="${HM_PACKAGED_DATA}")
add_dependencies(updatecheck packaged_data packaged_bundles)
