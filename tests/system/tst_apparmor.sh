#!/bin/bash
# The AppArmor profile both packages carry, and their maintainer scripts, with the parser of
# two Debian releases, each in a new, minimal system (scripts/new-debian.sh; root only, else
# skipped with 77):
#   - Debian 13 (AppArmor 4.1, which knows the abi and the user namespace rule): the postinst
#     puts the profile in /etc/apparmor.d/, the parser compiles it (apparmor_parser -Q -K), it
#     attaches to the file a start of the program executes and allows user namespaces, and the
#     postrm takes it away;
#   - Debian 12 (AppArmor 3.0, which knows neither): the postinst leaves /etc/apparmor.d/
#     alone, since the parser would fail on the profile at every boot.
# No profile is loaded into a kernel: the checks run where AppArmor may be off.
#   tst_apparmor.sh BUILD_DIR
#   tst_apparmor.sh inside installed|left      (run by the above in each new system)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)

if [ "${1:-}" = inside ]; then
    cd "$top"
    # shellcheck source=new-system.sh
    . tests/system/new-system.sh
    apt update
    apt install --no-install-recommends apparmor
    echo "$(. /etc/os-release && echo "$PRETTY_NAME"): $(apparmor_parser --version | head -n1)"
    shipped=/usr/share/corvella/apparmor/corvella profile=/etc/apparmor.d/corvella
    install -D -m 0644 /root/in/corvella "$shipped"
    sh packaging/postinst configure || fail "the postinst failed"
    if [ "$2" = left ]; then
        [ ! -e "$profile" ] || fail "the postinst installed a profile this parser cannot read"
        apparmor_parser -Q -K "$shipped" >/dev/null 2>&1 && fail "this parser reads the profile"
        echo "postinst: $profile not installed, as this parser refuses the profile"
        exit 0
    fi
    [ -f "$profile" ] || fail "the postinst did not install $profile"
    apparmor_parser -Q -K "$profile" || fail "apparmor_parser refuses $profile"
    # What the kernel attaches by: the program's folder's corvella, the file the menu entry
    # and every site's link start (the launcher, where the package carries its own Qt).
    attachment=$(sed -n 's/^profile corvella \([^ ]*\) flags=(unconfined) {$/\1/p' "$profile")
    [ "$attachment" = /usr/lib/corvella/corvella ] || fail "the profile attaches to '$attachment'"
    grep -qx '  userns,' "$profile" || fail "the profile allows no user namespaces"
    echo "postinst: $profile installed, apparmor_parser -Q -K accepts it, attaches to $attachment"
    sh packaging/postrm remove || fail "the postrm failed"
    [ ! -e "$profile" ] || fail "the postrm left $profile"
    echo "postrm: $profile removed"
    exit 0
fi

[ "$(id -u)" = 0 ] || { echo "skipped: a new system needs root"; exit 77; }
profile=$1/apparmor/corvella
[ -f "$profile" ] || { echo "FAIL: no profile in $1" >&2; exit 1; }
"$top/scripts/new-debian.sh" --suite trixie --put "$profile" -- \
    tests/system/tst_apparmor.sh inside installed
"$top/scripts/new-debian.sh" --put "$profile" -- tests/system/tst_apparmor.sh inside left
echo "AppArmor checks passed"
