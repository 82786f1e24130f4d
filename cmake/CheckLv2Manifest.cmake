# cmake -DMANIFEST=<manifest.ttl> -DURI=<uri> -P CheckLv2Manifest.cmake
# Fails unless the manifest declares the plug-in under exactly that URI.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "LV2 manifest ${MANIFEST} was not written")
endif()
file(READ "${MANIFEST}" manifest)
string(FIND "${manifest}" "<${URI}>" found)
if(found EQUAL -1)
  message(FATAL_ERROR "LV2 manifest ${MANIFEST} does not declare <${URI}>:\n${manifest}")
endif()
