# cmake -DBUNDLE_DIR=<bundle> -DLIST=<step>.list -DMARK=<file> -P BundleListCheck.cmake
# Run at every build before a step whose outputs the build files cannot name (the generator's:
# they come from expanding the manifests).  Touches MARK when LIST is missing or names a path
# the bundle lacks, so the step that depends on MARK reruns and restores it; otherwise leaves
# MARK as it is (creating it once), and the step stays up to date.
if(NOT BUNDLE_DIR OR NOT LIST OR NOT MARK)
  message(FATAL_ERROR "BundleListCheck: BUNDLE_DIR, LIST and MARK are required")
endif()
set(stale FALSE)
if(NOT EXISTS ${LIST})
  set(stale TRUE)
else()
  file(STRINGS ${LIST} paths ENCODING UTF-8)
  foreach(path IN LISTS paths)
    if(NOT EXISTS "${BUNDLE_DIR}/${path}")
      message(STATUS "Bundle: ${path} is missing, regenerating")
      set(stale TRUE)
      break()
    endif()
  endforeach()
endif()
if(stale OR NOT EXISTS ${MARK})
  file(TOUCH ${MARK})
endif()
