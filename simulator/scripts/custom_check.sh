#!/bin/sh
# Checks the custom language files after an upload. One that holds no text is removed, so that the built-in language
# shows rather than empty labels.
for file in /config/Custom/Lang/Web/*.js /config/Custom/Lang/LCD/*.txt; do
    [ -f "$file" ] || continue
    grep -q '[^[:space:]]' "$file" || rm -f "$file"
done
