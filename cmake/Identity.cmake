# The plug-in's identity, written once. Every format and the editor kit receive
# these values as definitions; no source file repeats them.
set (VELLAMOR_PRODUCT_NAME "Vellamor")
set (VELLAMOR_COMPANY_NAME "Tamsel Audio")
set (VELLAMOR_COMPANY_WEBSITE "https://tamsel.example.com")
set (VELLAMOR_COMPANY_EMAIL "support@tamsel.example.com")
set (VELLAMOR_MANUFACTURER_CODE "Tmsl")
set (VELLAMOR_PLUGIN_CODE "Vlmr")
set (VELLAMOR_VERSION "${PROJECT_VERSION}")
set (VELLAMOR_LV2_URI "${VELLAMOR_COMPANY_WEBSITE}/lv2/vellamor")
set (VELLAMOR_CLAP_ID "com.example.tamsel.vellamor")
set (VELLAMOR_DESCRIPTION "One knob darker or brighter, pivoting on the track's own spectral centre rather than a fixed frequency.")
