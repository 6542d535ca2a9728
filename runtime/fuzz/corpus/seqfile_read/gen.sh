#!/bin/sh
# Writes the seed files of the sequential-file reader into this folder.
cd "$(dirname "$0")" || exit 1
# No records.
printf '\113\202' > empty
# One record of four bytes (a format version 3).
printf '\113\004\003\000\000\000\004\202' > version
# A record of 130 bytes: a continued block of 128 and a last block of 2.
{ printf '\113\201'; head -c 128 /dev/zero | tr '\0' 'A'; printf '\201\002BC\002\202'; } > two_blocks
# Two records, the second cut short (no end byte).
printf '\113\001x\001\003abc' > short
# A length byte that does not match its partner.
printf '\113\003abc\004\202' > mismatch
