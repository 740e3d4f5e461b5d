# Sourced by the checks that run inside a new Debian system (scripts/new-debian.sh): failing
# with what the program last said, apt without questions, and the desktop's users.

# What the program last started said (a file), shown with a failure.
said=
fail() {
    [ -z "$said" ] || { echo "the program said:" >&2; cat "$said" >&2; }
    echo "FAIL: $*" >&2
    exit 1
}
apt() { env DEBIAN_FRONTEND=noninteractive apt-get "$@" -y -qq >/dev/null; }

# New users, each with a runtime folder of their own, as a desktop's login gives them.
add_users() {
    local user
    for user in "$@"; do
        useradd -m "$user"
        install -d -m 0700 -o "$user" "/run/user-$user"
    done
}
# Runs a command as `user` (add_users), as on any desktop: the engine's renderers in their
# sandbox (which a chroot or an emulator cannot give them: new-debian.sh says when the system
# is one or runs under one), the test's host names mapped by the engine.
run_as() {
    local user=$1
    shift
    runuser -u "$user" -- env -i HOME="/home/$user" USER="$user" DISPLAY="$DISPLAY" \
        PATH=/usr/bin:/bin XDG_RUNTIME_DIR="/run/user-$user" LANG=C.UTF-8 \
        ${CORVELLA_NEW_SYSTEM_CHROOT:+QTWEBENGINE_DISABLE_SANDBOX=1} \
        ${CORVELLA_NEW_SYSTEM_EMULATED:+QTWEBENGINE_DISABLE_SANDBOX=1} \
        QTWEBENGINE_CHROMIUM_FLAGS="--host-resolver-rules=MAP *.corp.test 127.0.0.1" "$@"
}
