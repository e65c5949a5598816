#!/usr/bin/env bash
# Redraws the icons into a scratch folder and compares them byte for byte with the committed ones
# and their manifest. Fails when the generator no longer reproduces what is in the repository.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

/usr/bin/python3 "$here/gen_icons.py" --out "$scratch/icons" --manifest "$scratch/MANIFEST.sha256" \
  --sheet "$scratch/icons.png"
diff -u "$repo/tools/icons/MANIFEST.sha256" "$scratch/MANIFEST.sha256"
diff -r "$repo/assets/ui/icons" "$scratch/icons"
cmp "$repo/docs/screenshots/icons.png" "$scratch/icons.png"
(cd "$repo" && sha256sum --quiet -c tools/icons/MANIFEST.sha256)
echo "icons: $(wc -l < "$scratch/MANIFEST.sha256") files reproduced exactly"
