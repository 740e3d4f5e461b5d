#!/bin/bash
# Runs a command with the system it is in as the root of a mount namespace of its own, rather
# than as a chroot: the kernel refuses user namespaces (the browser engine's sandbox) to a
# chrooted process. Needs root, and the system's root to be a mount (scripts/new-debian.sh
# makes it one). The command's exit code is this script's.
#   own-root.sh COMMAND...
set -euo pipefail
exec unshare --mount --propagation private -- /bin/bash -c '
    set -e
    new=$(mktemp -d /run/own-root.XXXXXX)
    mount --rbind / "$new"
    mkdir -p "$new/.old-root"
    cd "$new"
    pivot_root . .old-root
    umount -l /.old-root
    rmdir /.old-root
    cd /
    exec "$@"' own-root "$@"
