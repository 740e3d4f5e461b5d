// libsecret, loaded at the first keyring call rather than with the program: it and the GLib
// libraries it brings (GIO among them) take several milliseconds to load and relocate, and
// most runs never touch the keyring. Only the functions PasswordKeyring calls are taken.
#pragma once

#include <QString>

#include <libsecret/secret.h>

struct SecretLibrary {
    decltype(&::secret_password_store_sync) password_store_sync;
    decltype(&::secret_password_search_sync) password_search_sync;
    decltype(&::secret_password_clear_sync) password_clear_sync;
    decltype(&::secret_retrievable_get_attributes) retrievable_get_attributes;
    decltype(&::secret_retrievable_retrieve_secret_sync) retrievable_retrieve_secret_sync;
    decltype(&::secret_value_get_text) value_get_text;
    decltype(&::secret_value_unref) value_unref;
    decltype(&::secret_service_disconnect) service_disconnect;
    decltype(&::g_error_free) error_free;
    decltype(&::g_hash_table_lookup) hash_table_lookup;
    decltype(&::g_hash_table_unref) hash_table_unref;
    decltype(&::g_list_free_full) list_free_full;
    decltype(&::g_object_unref) object_unref;

    // The library, loaded on the first call from any thread and kept to the end; nullptr when
    // it cannot be loaded or lacks a function (`problem` says which).
    static const SecretLibrary* Get(QString* problem = nullptr);
};
