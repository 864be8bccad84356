# TESSALY_MOC: a moc for AUTOMOC_EXECUTABLE that reads only this project's own headers (see
# moc_wrapper.sh.in). Its output is the same; AUTOMOC of the library and the tests takes a tenth of
# the time.
set(TESSALY_MOC "${CMAKE_BINARY_DIR}/moc_wrapper.sh")
configure_file("${CMAKE_CURRENT_LIST_DIR}/moc_wrapper.sh.in" "${TESSALY_MOC}.in" @ONLY)
file(GENERATE OUTPUT "${TESSALY_MOC}" INPUT "${TESSALY_MOC}.in"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
