#!/bin/sh
# SPDX-License-Identifier: MIT
# Strips an installed program as Debian's own packaging tools do: the symbols, and the
# compiler's version notes that nothing reads.
exec strip --remove-section=.comment --remove-section=.note "$@"
