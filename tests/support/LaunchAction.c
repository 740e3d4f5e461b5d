/* Starts an action of a desktop entry as the desktop's menus do (GLib's launcher, which GNOME's
 * shell and its docks use), and prints the process id of what it started.
 *   corvella-launch-action ENTRY.desktop ACTION */
#include <gio/gdesktopappinfo.h>
#include <stdio.h>

static void Launched(GAppLaunchContext* context, GAppInfo* info, GVariant* data, gpointer user) {
    (void)context;
    (void)info;
    gint32 pid = 0;
    if (g_variant_lookup(data, "pid", "i", &pid))
        *(gint32*)user = pid;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s ENTRY.desktop ACTION\n", argv[0]);
        return 2;
    }
    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(argv[1]);
    if (!info) {
        fprintf(stderr, "%s is not a desktop entry GLib takes\n", argv[1]);
        return 1;
    }
    gint32 pid = 0;
    GAppLaunchContext* context = g_app_launch_context_new();
    g_signal_connect(context, "launched", G_CALLBACK(Launched), &pid);
    g_desktop_app_info_launch_action(info, argv[2], context);
    if (pid == 0) {
        fprintf(stderr, "the action %s was not started\n", argv[2]);
        return 1;
    }
    printf("%d\n", pid);
    return 0;
}
