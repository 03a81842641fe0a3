# VELLAMOR_SANITIZE=address,undefined (or thread) instruments every target of
# the build tree; used by CI on the engine and processor tests.
set (VELLAMOR_SANITIZE "" CACHE STRING "Comma-separated sanitizers, e.g. address,undefined")
if (VELLAMOR_SANITIZE)
    add_compile_options (-fsanitize=${VELLAMOR_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options (-fsanitize=${VELLAMOR_SANITIZE})
endif()
