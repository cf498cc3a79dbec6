#!/usr/bin/env bash
# Fails when a text of the program has no finished English translation: the
# sources are read as lupdate reads them into a copy of the translation
# file, and any text that is new there, or still unfinished, is named.
set -euo pipefail
source_dir=$1
lupdate=${2:-/usr/lib/qt6/bin/lupdate}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for translation in "$source_dir"/translations/orlend_*.ts; do
    copy=$work/$(basename "$translation")
    cp "$translation" "$copy"
    "$lupdate" -recursive "$source_dir/src" -ts "$copy" -no-obsolete -locations none >/dev/null
    unfinished=$(/usr/bin/python3 - "$copy" <<'PYTHON'
import sys
import xml.etree.ElementTree as ElementTree
for context in ElementTree.parse(sys.argv[1]).getroot().iter("context"):
    for message in context.iter("message"):
        translation = message.find("translation")
        if translation is None or translation.get("type") == "unfinished" or not translation.text:
            print(f"  {context.findtext('name')}: {message.findtext('source')!r}")
PYTHON
)
    if [ -n "$unfinished" ]; then
        echo "$(basename "$translation"): texts without a finished translation:"
        echo "$unfinished"
        exit 1
    fi
    echo "$(basename "$translation"): every text translated"
done
