#!/usr/bin/env python3
"""Runs a command whose process tree sees a kernel without process file descriptors: a seccomp
filter makes waitid(P_PIDFD, ...) fail with EINVAL, as kernels before 5.4 answer.

For a new system of another architecture (scripts/new-debian.sh --arch): qemu's user emulator
passes waitid on to this kernel, which knows P_PIDFD, but refuses clone with CLONE_PIDFD
(EINVAL). Qt asks the first to learn whether it may use the second, so every child process a
Qt program starts there (QProcess) fails to start. Told that the kernel has no pidfds, Qt forks
as it does on such kernels, which the emulator runs.
  without-pidfds.py COMMAND [ARGUMENT...]
"""
import ctypes
import errno
import os
import platform
import struct
import sys

# This machine's seccomp architecture and waitid's number on it (the emulator's system calls
# are this machine's).
ARCHES = {"x86_64": (0xC000003E, 247), "aarch64": (0xC00000B7, 95)}
P_PIDFD = 3
BPF_LD_W_ABS, BPF_JEQ_K, BPF_RET_K = 0x20, 0x15, 0x06
SECCOMP_RET_ALLOW, SECCOMP_RET_ERRNO = 0x7FFF0000, 0x00050000
PR_SET_NO_NEW_PRIVS, PR_SET_SECCOMP, SECCOMP_MODE_FILTER = 38, 22, 2
# struct seccomp_data: nr at 0, arch at 4, the first argument's lower half at 16.
NR, ARCH, ARG0 = 0, 4, 16


def instruction(code, k, jt=0, jf=0):
    return struct.pack("=HBBI", code, jt, jf, k)


def main():
    if len(sys.argv) < 2:
        print("usage: without-pidfds.py COMMAND [ARGUMENT...]", file=sys.stderr)
        return 2
    machine = platform.machine()
    if machine not in ARCHES:
        print(f"without-pidfds: no seccomp numbers for {machine}", file=sys.stderr)
        return 2
    arch, waitid = ARCHES[machine]
    program = b"".join([
        instruction(BPF_LD_W_ABS, ARCH),
        instruction(BPF_JEQ_K, arch, 0, 5),
        instruction(BPF_LD_W_ABS, NR),
        instruction(BPF_JEQ_K, waitid, 0, 3),
        instruction(BPF_LD_W_ABS, ARG0),
        instruction(BPF_JEQ_K, P_PIDFD, 0, 1),
        instruction(BPF_RET_K, SECCOMP_RET_ERRNO | errno.EINVAL),
        instruction(BPF_RET_K, SECCOMP_RET_ALLOW),
    ])
    count = len(program) // 8
    buffer = ctypes.create_string_buffer(program, len(program))

    class Program(ctypes.Structure):
        _fields_ = [("len", ctypes.c_ushort), ("filter", ctypes.c_void_p)]

    libc = ctypes.CDLL(None, use_errno=True)
    fprog = Program(count, ctypes.addressof(buffer))
    if (libc.prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 or
            libc.prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, ctypes.byref(fprog)) != 0):
        print(f"without-pidfds: seccomp: {os.strerror(ctypes.get_errno())}", file=sys.stderr)
        return 2
    os.execvp(sys.argv[1], sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
