#!/usr/bin/env bash
# Installs what is missing, builds both deliverables and starts the standalone program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec "build/VeyraKesta_artefacts/Release/Standalone/VEYRA KESTA"
