#!/usr/bin/env bash
# Regenerates the sounds into a scratch folder and compares them byte for byte with the committed
# ones and their manifest. Fails when the generator no longer reproduces what is in the repository.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

/usr/bin/python3 "$here/gen_sounds.py" --out "$scratch/sounds" --manifest "$scratch/MANIFEST.sha256"
diff -u "$repo/tools/sounds/MANIFEST.sha256" "$scratch/MANIFEST.sha256"
diff -r "$repo/assets/sounds" "$scratch/sounds"
# The committed files themselves, against the committed manifest.
(cd "$repo" && sha256sum --quiet -c tools/sounds/MANIFEST.sha256)
echo "sounds: $(wc -l < "$scratch/MANIFEST.sha256") files reproduced exactly"
