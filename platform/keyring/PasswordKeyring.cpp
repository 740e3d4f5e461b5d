#include "platform/keyring/PasswordKeyring.h"

#include <QMutex>
#include <QUrl>

#include <libsecret/secret.h>

namespace PasswordKeyring {

namespace {

const SecretSchema Schema = {"org.corvella.Password",
                             SECRET_SCHEMA_NONE,
                             {{"deployment", SECRET_SCHEMA_ATTRIBUTE_STRING},
                              {"origin", SECRET_SCHEMA_ATTRIBUTE_STRING},
                              {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                              {"never", SECRET_SCHEMA_ATTRIBUTE_STRING},
                              {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                             0,
                             nullptr,
                             nullptr,
                             nullptr,
                             nullptr,
                             nullptr,
                             nullptr,
                             nullptr};

// libsecret keeps one shared connection to the keyring, whose signals (a prompt's answer among
// them) go to the main context of the call that made it; a pool thread's call context runs no
// more once that call is done. So each call here makes its own and drops it, one call at a
// time, and any thread may call.
QRecursiveMutex& Calls() {
    // Never destroyed: a call may still wait for a keyring prompt as the program ends.
    static auto* const calls = new QRecursiveMutex;
    return *calls;
}

struct Connection {
    QMutexLocker<QRecursiveMutex> one{&Calls()};
    ~Connection() { secret_service_disconnect(); }
};

QString Take(GError* error) {
    const QString message = error ? QString::fromUtf8(error->message) : QString();
    if (error)
        g_error_free(error);
    return message;
}

QString Attribute(GHashTable* attributes, const char* name) {
    const auto* value = static_cast<const char*>(g_hash_table_lookup(attributes, name));
    return value ? QString::fromUtf8(value) : QString();
}

// The unlocked entries with these attributes (deployment, and origin when given).
std::optional<QList<SignIn>> Search(const QString& deployment, const QString& origin, bool secrets,
                                    QString* error) {
    const QByteArray d = deployment.toUtf8();
    const QByteArray o = origin.toUtf8();
    GError* failure = nullptr;
    const auto flags = static_cast<SecretSearchFlags>(
        SECRET_SEARCH_ALL | (secrets ? SECRET_SEARCH_LOAD_SECRETS : SECRET_SEARCH_NONE));
    GList* found =
        origin.isEmpty()
            ? secret_password_search_sync(&Schema, flags, nullptr, &failure, "deployment",
                                          d.constData(), nullptr)
            : secret_password_search_sync(&Schema, flags, nullptr, &failure, "deployment",
                                          d.constData(), "origin", o.constData(), nullptr);
    if (failure) {
        if (error)
            *error = Take(failure);
        return std::nullopt;
    }
    QList<SignIn> entries;
    for (GList* at = found; at; at = at->next) {
        auto* item = SECRET_RETRIEVABLE(at->data);
        GHashTable* attributes = secret_retrievable_get_attributes(item);
        SignIn entry{Attribute(attributes, "origin"), Attribute(attributes, "user"), QString(),
                     Attribute(attributes, "never") == u"1"};
        g_hash_table_unref(attributes);
        if (secrets && !entry.never) {
            GError* retrieval = nullptr;
            SecretValue* value = secret_retrievable_retrieve_secret_sync(item, nullptr, &retrieval);
            Take(retrieval);
            if (!value)
                continue; // locked: left alone
            if (const char* text = secret_value_get_text(value))
                entry.password = QString::fromUtf8(text);
            secret_value_unref(value);
        }
        entries << entry;
    }
    g_list_free_full(found, g_object_unref);
    return entries;
}

bool Clear(const QString& deployment, const SignIn& entry, QString* error) {
    GError* failure = nullptr;
    secret_password_clear_sync(
        &Schema, nullptr, &failure, "deployment", deployment.toUtf8().constData(), "origin",
        entry.origin.toUtf8().constData(), "user", entry.user.toUtf8().constData(), "never",
        entry.never ? "1" : "0", nullptr);
    if (failure) {
        if (error)
            *error = Take(failure);
        return false;
    }
    return true;
}

} // namespace

std::optional<QList<SignIn>> Find(const QString& deployment, const QString& origin,
                                  QString* error) {
    const Connection connection;
    return Search(deployment, origin, true, error);
}

std::optional<QList<SignIn>> List(const QString& deployment, QString* error) {
    const Connection connection;
    return Search(deployment, QString(), false, error);
}

bool Save(const QString& deployment, const SignIn& signIn, QString* error) {
    const Connection connection;
    // One entry an origin and user; "never" stands alone for its origin.
    if (signIn.never) {
        if (const auto entries = Search(deployment, signIn.origin, false, error))
            for (const SignIn& entry : *entries)
                Clear(deployment, entry, nullptr);
    }
    const QString label =
        signIn.never ? QStringLiteral("%1: never for %2").arg(deployment, signIn.origin)
                     : QStringLiteral("%1: %2 at %3").arg(deployment, signIn.user, signIn.origin);
    GError* failure = nullptr;
    const QByteArray password = signIn.never ? QByteArray() : signIn.password.toUtf8();
    const bool saved = secret_password_store_sync(
        &Schema, SECRET_COLLECTION_DEFAULT, label.toUtf8().constData(), password.constData(),
        nullptr, &failure, "deployment", deployment.toUtf8().constData(), "origin",
        signIn.origin.toUtf8().constData(), "user", signIn.user.toUtf8().constData(), "never",
        signIn.never ? "1" : "0", nullptr);
    if (!saved && error)
        *error = Take(failure);
    else
        Take(failure);
    return saved;
}

int Forget(const QString& deployment, const QString& host, QString* error) {
    const Connection connection;
    const auto entries = List(deployment, error);
    if (!entries)
        return -1;
    int forgotten = 0;
    for (const SignIn& entry : *entries)
        if (QUrl(entry.origin).host().compare(host, Qt::CaseInsensitive) == 0 &&
            Clear(deployment, entry, error))
            ++forgotten;
    return forgotten;
}

} // namespace PasswordKeyring
