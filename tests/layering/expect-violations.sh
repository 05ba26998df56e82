#!/usr/bin/env bash
# The layering check must fail on a tree that breaks each rule once, naming
# every broken include and nothing else.
set -uo pipefail
script="$1"
tree="$(dirname "$0")/violations"
output=$(bash "$script" "$tree" 2>&1)
status=$?
expected='catalogue/Table.h: the catalogue includes "search/ResultList.h" from above it
product/ui/Panel.cpp: window code includes "app/ui/MainWindow.h" from app/
search/Lookups.cpp: search code includes "product/Links.h" from product/
search/Matcher.cpp: core code includes the window header "search/ui/Controller.h"
settings/Store.cpp: core code includes the QtWidgets header <QLabel>
web/Client.cpp: web code includes "product/Details.h" from above it
6 include(s) cross the layers'
if [ "$status" -eq 0 ] || [ "$output" != "$expected" ]; then
    echo "exit status $status, output:" >&2
    echo "$output" >&2
    exit 1
fi
echo "the layering check names all six broken includes"
