/*
 * Fills a table of libcrypto function pointers at run time. Load takes each function from one
 * LateLibrary into the field of the same name, and Get runs Load once and answers from that stored
 * result.
 */
#include "platform/network/CryptoLibrary.h"

#include "platform/core/LateLibrary.h"

namespace {

LateLibraryLoad<CryptoLibrary> Load() {
    // The major version of the headers built against is the library's soname number.
    LateLibrary library(QStringLiteral("crypto"), OPENSSL_VERSION_MAJOR);
    LateLibraryLoad<CryptoLibrary> loaded;
    CryptoLibrary& f = loaded.functions;
// Makes symbol and field share one spelling: CORVELLA_TAKE(X509_free) becomes
// library.Take("X509_free", f.X509_free).
#define CORVELLA_TAKE(name) library.Take(#name, f.name)
    CORVELLA_TAKE(d2i_X509);
    CORVELLA_TAKE(X509_free);
    CORVELLA_TAKE(X509_STORE_new);
    CORVELLA_TAKE(X509_STORE_free);
    CORVELLA_TAKE(X509_STORE_add_cert);
    CORVELLA_TAKE(X509_STORE_CTX_new);
    CORVELLA_TAKE(X509_STORE_CTX_free);
    CORVELLA_TAKE(X509_STORE_CTX_init);
    CORVELLA_TAKE(X509_STORE_CTX_get0_param);
    CORVELLA_TAKE(X509_STORE_CTX_set_purpose);
    CORVELLA_TAKE(X509_STORE_CTX_get_error);
    CORVELLA_TAKE(X509_VERIFY_PARAM_set_flags);
    CORVELLA_TAKE(X509_VERIFY_PARAM_set_time);
    CORVELLA_TAKE(X509_VERIFY_PARAM_set1_host);
    CORVELLA_TAKE(X509_VERIFY_PARAM_set1_ip_asc);
    CORVELLA_TAKE(X509_verify_cert);
    CORVELLA_TAKE(OPENSSL_sk_new_null);
    CORVELLA_TAKE(OPENSSL_sk_push);
    CORVELLA_TAKE(OPENSSL_sk_free);
#undef CORVELLA_TAKE
    loaded.problem = library.Problem();
    return loaded;
}

} // namespace

const CryptoLibrary* CryptoLibrary::Get(QString* problem) {
    // Success or failure, the first result stays for the rest of the run, so a failed load is not
    // repeated.
    static const LateLibraryLoad<CryptoLibrary> loaded = Load();
    return loaded.Found(problem);
}
