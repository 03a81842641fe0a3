#!/usr/bin/env bash
# Checks the LV2 bundle's description with lv2_validate against the LV2 vocabularies.
# JUCE 7's writer produces six known errors in every bundle (doap terms on a
# plug-in, the ui:noUserResize and opts:interface features, and the unlabelled
# program property); anything beyond those fails.
set -euo pipefail
bundle="$1"

output="$(lv2_validate "$bundle"/*.ttl 2>&1 || true)"
if ! printf '%s\n' "$output" | grep -q '^Found [0-9]* errors among'; then
    printf 'lv2_validate did not run:\n%s\n' "$output"
    exit 1
fi

errors="$(printf '%s\n' "$output" | grep '^error:' || true)"

known='Subject not in domain <http://usefulinc.com/ns/doap#Project>
Object not in range <http://lv2plug.in/ns/lv2core#ExtensionData>
Object not in range <http://lv2plug.in/ns/lv2core#Feature>
Use of undefined property
Property <[^>]*:Program> has no label'

unexpected="$(printf '%s\n' "$errors" | sed 's/^error: //' | grep -v -x -f <(printf '%s\n' "$known") | grep -v '^$' || true)"

if [ -n "$unexpected" ]; then
    printf 'unexpected lv2_validate errors:\n%s\n' "$unexpected"
    exit 1
fi

printf '%s\n' "$output" | tail -1
