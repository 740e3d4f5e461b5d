/*
 * Stores, finds and removes sign-ins as keyring items through libsecret's functions. Each public
 * function first gets the library, then holds a Connection while it works, so calls from different
 * threads run one after another. Search turns the items found into SignIn values, and Clear
 * removes by exact attributes; Save and Forget combine these steps. Text crosses to libsecret as
 * UTF-8, and results are copied into Qt types before the GLib objects are released.
 */
#include "platform/keyring/PasswordKeyring.h"

#include "platform/keyring/SecretLibrary.h"

#include <QMutex>
#include <QUrl>

namespace PasswordKeyring {

namespace {

// The attribute list ends at the null name. "never" is stored as the string "1" or "0", and the
// calls below pass attributes as name and value pairs closed by a nullptr.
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
    // Recursive because Forget holds the lock while it calls List, which takes it again on the
    // same thread.
    return *calls;
}

// The destructor's body runs before the members are destroyed, so the service is disconnected
// while the lock is still held. Create it only once the library is loaded, as it keeps a reference
// to it.
struct Connection {
    const SecretLibrary& secret;
    QMutexLocker<QRecursiveMutex> one{&Calls()};
    ~Connection() { secret.service_disconnect(); }
};

// libsecret, loaded at the first call; nullptr, with `error` saying why, when it cannot be.
const SecretLibrary* Library(QString* error) {
    QString problem;
    const SecretLibrary* library = SecretLibrary::Get(&problem);
    if (!library && error)
        *error = QStringLiteral("the keyring library cannot be loaded: %1").arg(problem);
    return library;
}

// Frees the error and returns its message. A null error gives an empty string, so callers need not
// check first.
QString Take(const SecretLibrary& secret, GError* error) {
    const QString message = error ? QString::fromUtf8(error->message) : QString();
    if (error)
        secret.error_free(error);
    return message;
}

// An absent attribute reads as an empty string, so an item without "never" counts as an ordinary
// sign-in.
QString Attribute(const SecretLibrary& secret, GHashTable* attributes, const char* name) {
    const auto* value = static_cast<const char*>(secret.hash_table_lookup(attributes, name));
    return value ? QString::fromUtf8(value) : QString();
}

// The unlocked entries with these attributes (deployment, and origin when given).
std::optional<QList<SignIn>> Search(const SecretLibrary& secret, const QString& deployment,
                                    const QString& origin, bool secrets, QString* error) {
    const QByteArray d = deployment.toUtf8();
    const QByteArray o = origin.toUtf8();
    GError* failure = nullptr;
    // Without SECRET_SEARCH_ALL only the first match would come back, and a second user of the
    // same origin would be lost.
    const auto flags = static_cast<SecretSearchFlags>(
        SECRET_SEARCH_ALL | (secrets ? SECRET_SEARCH_LOAD_SECRETS : SECRET_SEARCH_NONE));
    GList* found =
        origin.isEmpty()
            ? secret.password_search_sync(&Schema, flags, nullptr, &failure, "deployment",
                                          d.constData(), nullptr)
            : secret.password_search_sync(&Schema, flags, nullptr, &failure, "deployment",
                                          d.constData(), "origin", o.constData(), nullptr);
    if (failure) {
        if (error)
            *error = Take(secret, failure);
        return std::nullopt;
    }
    QList<SignIn> entries;
    // No match leaves a null list and gives an empty result, which callers can tell from the
    // nullopt of a failed search.
    for (GList* at = found; at; at = at->next) {
        // A password search gives its items as SecretRetrievable.
        auto* item = static_cast<SecretRetrievable*>(at->data);
        GHashTable* attributes = secret.retrievable_get_attributes(item);
        SignIn entry{Attribute(secret, attributes, "origin"), Attribute(secret, attributes, "user"),
                     QString(), Attribute(secret, attributes, "never") == u"1"};
        // Attribute has copied the strings by now, so the table can go.
        secret.hash_table_unref(attributes);
        // A "never" entry, or a search without secrets, skips this step and is kept whether or not
        // its item is locked.
        if (secrets && !entry.never) {
            GError* retrieval = nullptr;
            SecretValue* value = secret.retrievable_retrieve_secret_sync(item, nullptr, &retrieval);
            Take(secret, retrieval);
            if (!value)
                continue; // locked: left alone
            // A secret that is not text gives null here: the entry is kept, with an empty
            // password.
            if (const char* text = secret.value_get_text(value))
                entry.password = QString::fromUtf8(text);
            secret.value_unref(value);
        }
        entries << entry;
    }
    // Releases the list and the reference held on each item, including those skipped above.
    secret.list_free_full(found, secret.object_unref);
    return entries;
}

// Matches all four attributes, so a "never" entry and an ordinary one of the same origin and user
// are removed separately. True means that no error was reported, even if nothing matched.
bool Clear(const SecretLibrary& secret, const QString& deployment, const SignIn& entry,
           QString* error) {
    GError* failure = nullptr;
    // The toUtf8() temporaries last until this whole call expression ends, which keeps their
    // pointers valid throughout.
    secret.password_clear_sync(
        &Schema, nullptr, &failure, "deployment", deployment.toUtf8().constData(), "origin",
        entry.origin.toUtf8().constData(), "user", entry.user.toUtf8().constData(), "never",
        entry.never ? "1" : "0", nullptr);
    if (failure) {
        if (error)
            *error = Take(secret, failure);
        return false;
    }
    return true;
}

} // namespace

// `origin` should not be empty: Search would then drop that filter and return the entries of all
// origins.
std::optional<QList<SignIn>> Find(const QString& deployment, const QString& origin,
                                  QString* error) {
    const SecretLibrary* secret = Library(error);
    if (!secret)
        return std::nullopt;
    const Connection connection{*secret};
    return Search(*secret, deployment, origin, true, error);
}

std::optional<QList<SignIn>> List(const QString& deployment, QString* error) {
    const SecretLibrary* secret = Library(error);
    if (!secret)
        return std::nullopt;
    const Connection connection{*secret};
    return Search(*secret, deployment, QString(), false, error);
}

bool Save(const QString& deployment, const SignIn& signIn, QString* error) {
    const SecretLibrary* secret = Library(error);
    if (!secret)
        return false;
    const Connection connection{*secret};
    // One entry an origin and user; "never" stands alone for its origin.
    if (signIn.never) {
        if (const auto entries = Search(*secret, deployment, signIn.origin, false, error))
            for (const SignIn& entry : *entries)
                Clear(*secret, deployment, entry, nullptr);
    }
    // The texts are filled in by a single arg() call, so a "%2" inside a user name is not taken
    // for a placeholder.
    const QString label =
        signIn.never ? QStringLiteral("%1: never for %2").arg(deployment, signIn.origin)
                     : QStringLiteral("%1: %2 at %3").arg(deployment, signIn.user, signIn.origin);
    GError* failure = nullptr;
    // An empty QByteArray still points to a terminating zero, so the keyring gets an empty text
    // and not a null pointer.
    const QByteArray password = signIn.never ? QByteArray() : signIn.password.toUtf8();
    // An item with equal attributes is replaced: a new password for the same user overwrites the
    // old one, while another user at that origin gets an item of their own.
    const bool saved = secret->password_store_sync(
        &Schema, SECRET_COLLECTION_DEFAULT, label.toUtf8().constData(), password.constData(),
        nullptr, &failure, "deployment", deployment.toUtf8().constData(), "origin",
        signIn.origin.toUtf8().constData(), "user", signIn.user.toUtf8().constData(), "never",
        signIn.never ? "1" : "0", nullptr);
    // Both branches free the error; after a success it is null, which Take accepts.
    if (!saved && error)
        *error = Take(*secret, failure);
    else
        Take(*secret, failure);
    return saved;
}

// Compares only the host, ignoring case, so entries for ports 443 and 8443 of one host both match.
int Forget(const QString& deployment, const QString& host, QString* error) {
    const SecretLibrary* secret = Library(error);
    if (!secret)
        return -1;
    const Connection connection{*secret};
    const auto entries = List(deployment, error);
    if (!entries)
        return -1;
    int forgotten = 0;
    // One failed removal does not stop the rest: with three matches and one failure the result is
    // 2, and `error`, if given, holds the message.
    for (const SignIn& entry : *entries)
        if (QUrl(entry.origin).host().compare(host, Qt::CaseInsensitive) == 0 &&
            Clear(*secret, deployment, entry, error))
            ++forgotten;
    return forgotten;
}

} // namespace PasswordKeyring
