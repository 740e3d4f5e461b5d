// OpenSSL's libcrypto, loaded at the first check of a server's chain against a deployment's
// trusted certificates rather than with the program: it takes milliseconds to load and
// relocate, and most runs never check a chain. Only the functions TrustedCertificates calls
// are taken.
#pragma once

#include <QString>

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

struct CryptoLibrary {
    decltype(&::d2i_X509) d2i_X509;
    decltype(&::X509_free) X509_free;
    decltype(&::X509_STORE_new) X509_STORE_new;
    decltype(&::X509_STORE_free) X509_STORE_free;
    decltype(&::X509_STORE_add_cert) X509_STORE_add_cert;
    decltype(&::X509_STORE_CTX_new) X509_STORE_CTX_new;
    decltype(&::X509_STORE_CTX_free) X509_STORE_CTX_free;
    decltype(&::X509_STORE_CTX_init) X509_STORE_CTX_init;
    decltype(&::X509_STORE_CTX_get0_param) X509_STORE_CTX_get0_param;
    decltype(&::X509_STORE_CTX_set_purpose) X509_STORE_CTX_set_purpose;
    decltype(&::X509_STORE_CTX_get_error) X509_STORE_CTX_get_error;
    decltype(&::X509_VERIFY_PARAM_set_flags) X509_VERIFY_PARAM_set_flags;
    decltype(&::X509_VERIFY_PARAM_set_time) X509_VERIFY_PARAM_set_time;
    decltype(&::X509_VERIFY_PARAM_set1_host) X509_VERIFY_PARAM_set1_host;
    decltype(&::X509_VERIFY_PARAM_set1_ip_asc) X509_VERIFY_PARAM_set1_ip_asc;
    decltype(&::X509_verify_cert) X509_verify_cert;
    // What the sk_X509_* macros stand for.
    decltype(&::OPENSSL_sk_new_null) OPENSSL_sk_new_null;
    decltype(&::OPENSSL_sk_push) OPENSSL_sk_push;
    decltype(&::OPENSSL_sk_free) OPENSSL_sk_free;

    // The library, loaded on the first call from any thread and kept to the end; nullptr when
    // it cannot be loaded or lacks a function (`problem` says which).
    static const CryptoLibrary* Get(QString* problem = nullptr);
};
