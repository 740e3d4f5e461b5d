/*
 * Fills a table of libsecret and GLib function pointers at run time. Load asks one LateLibrary for
 * each function by symbol name and stores it in the matching field, then Get runs Load once and
 * hands out the shared result through Found. Callers go through Get and reach the functions by the
 * returned pointer.
 */
#include "platform/keyring/SecretLibrary.h"

#include "platform/core/LateLibrary.h"

namespace {

LateLibraryLoad<SecretLibrary> Load() {
    LateLibrary library(QStringLiteral("secret-1"), 0);
    LateLibraryLoad<SecretLibrary> loaded;
    SecretLibrary& f = loaded.functions;
    // The GLib functions come through libsecret's own dependencies.
    library.Take("secret_password_store_sync", f.password_store_sync);
    library.Take("secret_password_search_sync", f.password_search_sync);
    library.Take("secret_password_clear_sync", f.password_clear_sync);
    library.Take("secret_retrievable_get_attributes", f.retrievable_get_attributes);
    library.Take("secret_retrievable_retrieve_secret_sync", f.retrievable_retrieve_secret_sync);
    library.Take("secret_value_get_text", f.value_get_text);
    library.Take("secret_value_unref", f.value_unref);
    library.Take("secret_service_disconnect", f.service_disconnect);
    library.Take("g_error_free", f.error_free);
    library.Take("g_hash_table_lookup", f.hash_table_lookup);
    library.Take("g_hash_table_unref", f.hash_table_unref);
    library.Take("g_list_free_full", f.list_free_full);
    library.Take("g_object_unref", f.object_unref);
    loaded.problem = library.Problem();
    return loaded;
}

} // namespace

const SecretLibrary* SecretLibrary::Get(QString* problem) {
    // A local static is set up once, and threads that arrive meanwhile wait for it. A failed load
    // is kept just the same, so later calls don't try again.
    static const LateLibraryLoad<SecretLibrary> loaded = Load();
    return loaded.Found(problem);
}
