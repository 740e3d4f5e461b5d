#!/bin/bash
# Every text of the program's own that is marked for translation has a finished translation
# in each catalogue: lupdate is run over the sources into copies of the catalogues, and any
# text it finds new or unfinished fails the check (and is listed).
#   tst_translations.sh LUPDATE SOURCE_DIR
set -euo pipefail
lupdate=$1
top=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for ts in "$top"/translations/corvella_*.ts; do
    copy=$work/$(basename "$ts")
    cp "$ts" "$copy"
    (cd "$top" && "$lupdate" -silent -locations none -no-obsolete platform ui -ts "$copy")
    # A message whose translation is unfinished (new ones are) or empty.
    missing=$(python3 - "$copy" <<'PY'
import sys
import xml.etree.ElementTree as ET
for message in ET.parse(sys.argv[1]).iter("message"):
    translation = message.find("translation")
    forms = translation.findall("numerusform")
    empty = not (translation.text or "").strip() and not any((f.text or "").strip() for f in forms)
    if translation.get("type") == "unfinished" or empty:
        print("  " + message.find("source").text.replace("\n", "\\n"))
PY
)
    if [ -n "$missing" ]; then
        echo "FAIL: $(basename "$ts") has no translation for:"
        echo "$missing"
        status=1
    else
        echo "$(basename "$ts"): $(grep -c '<source>' "$copy") texts, all translated"
    fi
done
exit $status
