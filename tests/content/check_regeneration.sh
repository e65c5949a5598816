#!/usr/bin/env bash
# Regenerates the committed house, weapon and people content and fails when any committed output
# changes or a new one appears: the generators must give the same bytes on every run.
set -euo pipefail
cd "$(dirname "$0")/../.."
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git checkout: cannot compare the outputs"; exit 1
fi
sh tools/content/generate.sh >/dev/null
changed=$(git status --porcelain -- assets | head -n 20)
if [ -n "$changed" ]; then
  echo "regenerated content differs from the committed files:"
  echo "$changed"
  exit 1
fi
echo "regenerated content is identical to the committed files"
