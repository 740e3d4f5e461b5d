/* The launcher of a folder that carries its own libraries, down to the C library and its
 * dynamic loader. The system cannot start such a folder's programs directly (their files name
 * the system's loader), so each program there has a launcher of its name: FOLDER/corvella
 * starts FOLDER/lib/corvella through FOLDER/lib's loader, with the folder's libraries only
 * (--library-path, the system's cache of libraries left aside), and tells it with --argv0 the
 * path it was started by, so that a site folder's link still names the site. The folder is
 * the launcher's own file's, as the kernel names it; the working directory and the
 * environment play no part in where anything is loaded from. Linked statically: it runs
 * before any library of the folder's can.
 *   LIBS    the folder of libraries, relative to the launcher's folder ("lib", "../lib")
 *   LOADER  the loader's file name in LIBS ("ld-linux-x86-64.so.2") */
#define _GNU_SOURCE
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/auxv.h>
#include <unistd.h>

#ifndef LIBS
#error "LIBS names the folder of libraries relative to the launcher"
#endif
#ifndef LOADER
#error "LOADER names the dynamic loader's file"
#endif

static int fail(const char* what, const char* path) {
    fprintf(stderr, "corvella: %s %s: %s\n", what, path, strerror(errno));
    return 127;
}

int main(int argc, char** argv) {
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return fail("cannot tell its own file from", "/proc/self/exe");
    self[length] = '\0';
    char* slash = strrchr(self, '/');
    if (!slash)
        return fail("cannot tell its own folder from", self);
    *slash = '\0';
    const char* name = slash + 1;

    char given[PATH_MAX], libs[PATH_MAX], loader[PATH_MAX], program[PATH_MAX], gconv[PATH_MAX];
    if (snprintf(given, sizeof given, "%s/%s", self, LIBS) >= (int)sizeof given) {
        errno = ENAMETOOLONG;
        return fail("cannot name the folder of", self);
    }
    if (!realpath(given, libs))
        return fail("cannot find the folder of libraries", given);
    if (snprintf(loader, sizeof loader, "%s/%s", libs, LOADER) >= (int)sizeof loader ||
        snprintf(program, sizeof program, "%s/%s", libs, name) >= (int)sizeof program ||
        snprintf(gconv, sizeof gconv, "%s/gconv", libs) >= (int)sizeof gconv) {
        errno = ENAMETOOLONG;
        return fail("cannot name the folder of", self);
    }
    /* The C library's converters of code pages must be the folder's, as its C library is. The
     * program takes the variable out once its C library has read it, so the programs it
     * starts (the desktop's browser, xdg-open) get their system's. */
    if (access(gconv, R_OK) == 0)
        setenv("GCONV_PATH", gconv, 1);

    const char* started = (const char*)getauxval(AT_EXECFN);
    if (!started)
        started = argv[0];
    char** args = calloc((size_t)argc + 8, sizeof *args);
    if (!args)
        return fail("cannot start", program);
    int n = 0;
    args[n++] = loader;
    args[n++] = "--inhibit-cache";
    args[n++] = "--library-path";
    args[n++] = libs;
    args[n++] = "--argv0";
    args[n++] = (char*)started;
    args[n++] = program;
    for (int i = 1; i < argc; ++i)
        args[n++] = argv[i];
    args[n] = NULL;
    execv(loader, args);
    return fail("cannot start", loader);
}
