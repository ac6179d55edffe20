#!/bin/sh
# Regenerates the image import guide that the program carries as a resource, from its text source
# MainApplication/GUI/Resources/Guides/ImageImportGuide.fodt, with LibreOffice in a throwaway
# profile. Commit the PDF it writes beside the source.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
guides="$root/MainApplication/GUI/Resources/Guides"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
soffice -env:UserInstallation="file://$work/profile" --headless --convert-to pdf --outdir "$work" \
  "$guides/ImageImportGuide.fodt" >/dev/null
mv "$work/ImageImportGuide.pdf" "$guides/ImageImportGuide.pdf"
echo "wrote $guides/ImageImportGuide.pdf"
