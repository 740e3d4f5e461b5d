// The organisation's rule for the client certificate a deployment's own site gets when several
// fit (the policy key "certificate"). Its value is one rule or several, separated by
// semicolons; a rule is "issuer:" or "subject:" and the attributes of that distinguished name
// it asks for, ATTRIBUTE=VALUE separated by commas:
//     issuer:CN=Corp CA
//     subject:O=Corp, OU=Staff; issuer:CN=Corp CA 2
// A certificate matches a rule when that name of it holds every attribute the rule names with
// the value the rule gives (one of its values, for an attribute it holds several times).
// Attributes are named as certificates name them (CN, O, OU, C, ST, L, emailAddress, or a
// dotted number); names and values are compared in any case, the spaces around them left
// out. A backslash keeps the comma, semicolon or backslash after it ("O=Corp\, Inc."). A
// certificate matches the key when it matches any of its rules.
#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <optional>
#include <utility>

struct CertificateRule {
    enum class Name { Issuer, Subject };

    Name name = Name::Issuer;
    QList<std::pair<QString, QString>> attributes; // each attribute and its value, as written

    bool operator==(const CertificateRule&) const = default;

    bool Matches(const QSslCertificate& certificate) const;

    // The rules `text` writes (none for empty text); nothing when any part of it is not a rule,
    // and `problem` says which and why.
    static std::optional<QList<CertificateRule>> Parse(const QString& text, QString* problem);
    // The one certificate of `offered` that matches any of `rules` (the same certificate
    // offered twice is one); -1 when none does or several do.
    static qsizetype Pick(const QList<CertificateRule>& rules,
                          const QList<QSslCertificate>& offered);
};
