/*
 * Reads the certificate rules from their text and applies them to the certificates offered. Parse
 * cuts the text at semicolons and then at commas, and removes backslashes only from the finished
 * values, so an escaped separator survives both cuts. Matches tests one rule against one
 * certificate, and Pick uses it to find a single certificate that fits, giving none when the
 * choice is ambiguous.
 */
#include "platform/network/CertificateRule.h"

#include "platform/literals/StringLiterals.h"

#include <QByteArray>
#include <QStringList>
#include <algorithm>

namespace {

// `text` cut at each `separator` no backslash keeps; the backslashes stay in the pieces.
QStringList SplitUnescaped(const QString& text, QChar separator) {
    // Starts with one empty piece, so last() is always valid and empty text gives one empty piece,
    // not an empty list.
    QStringList pieces(QString{});
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()) {
            // The backslash and the character after it are copied together, so that character is
            // never tested as a separator. A backslash at the very end has nothing to keep and is
            // copied as it is.
            pieces.last() += text.mid(i, 2);
            ++i;
        } else if (text[i] == separator) {
            pieces << QString();
        } else {
            pieces.last() += text[i];
        }
    }
    return pieces;
}

// `text` with each backslash that keeps the character after it taken out.
QString Unescaped(const QString& text) {
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

bool IsAttributeName(const QString& name) {
    // The limit of 128 is needed because isLetterOrNumber also accepts letters outside ASCII.
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c.isLetterOrNumber() && c.unicode() < 128) || c == u'.' || c == u'-';
    });
}

} // namespace

bool CertificateRule::Matches(const QSslCertificate& certificate) const {
    const bool issuer = name == Name::Issuer;
    const QList<QByteArray> held =
        issuer ? certificate.issuerInfoAttributes() : certificate.subjectInfoAttributes();
    // Every attribute must be found, so the first one missing ends the test. A rule without
    // attributes would match any certificate; Parse never makes one, as "issuer:" alone is
    // refused.
    for (const auto& pair : attributes) {
        // Named, not bound: a lambda may not capture a structured binding before clang 16.
        const QString& attribute = pair.first;
        const QString& value = pair.second;
        bool found = false;
        for (const QByteArray& each : held) {
            if (QString::fromLatin1(each).compare(attribute, Qt::CaseInsensitive) != 0)
                continue;
            // Asks with the certificate's own spelling of the name, since the rule may write "cn"
            // for "CN".
            const QStringList values =
                issuer ? certificate.issuerInfo(each) : certificate.subjectInfo(each);
            found = std::any_of(values.begin(), values.end(), [&](const QString& v) {
                return v.trimmed().compare(value, Qt::CaseInsensitive) == 0;
            });
            if (found)
                break;
        }
        if (!found)
            return false;
    }
    return true;
}

std::optional<QList<CertificateRule>> CertificateRule::Parse(const QString& text,
                                                             QString* problem) {
    const auto refuse = [problem](const QString& why) {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    QList<CertificateRule> rules;
    for (const QString& written : SplitUnescaped(text, u';')) {
        const QString piece = written.trimmed();
        // Lets a trailing or doubled semicolon pass. An empty piece between commas is refused
        // further down instead.
        if (piece.isEmpty())
            continue;
        CertificateRule rule;
        const QString part = piece.section(u':', 0, 0).trimmed().toLower();
        if (part == u"issuer")
            rule.name = Name::Issuer;
        else if (part == u"subject")
            rule.name = Name::Subject;
        else
            return refuse(QStringLiteral("\"%1\" starts with neither issuer: nor subject: (write "
                                         "issuer:CN=Corp CA, or subject:O=Corp, OU=Staff)")
                              .arg(piece));
        // Takes everything after the first colon, so a value may hold colons itself.
        for (const QString& pair : SplitUnescaped(piece.section(u':', 1), u',')) {
            const qsizetype equals = pair.indexOf(u'=');
            const QString attribute = pair.left(equals).trimmed();
            // Cut at the first equals sign, so later ones belong to the value. Unescaping comes
            // after the split: "O=Corp\, Inc." arrives here whole and gives "Corp, Inc.".
            const QString value = Unescaped(pair.mid(equals + 1).trimmed()).trimmed();
            if (equals < 0 || !IsAttributeName(attribute) || value.isEmpty())
                return refuse(QStringLiteral("\"%1\" in \"%2\" is no ATTRIBUTE=VALUE (write "
                                             "CN=Corp CA, a backslash before a comma of the "
                                             "value)")
                                  .arg(pair.trimmed(), piece));
            rule.attributes.append({attribute, value});
        }
        rules << rule;
    }
    return rules;
}

qsizetype CertificateRule::Pick(const QList<CertificateRule>& rules,
                                const QList<QSslCertificate>& offered) {
    qsizetype picked = -1;
    for (qsizetype i = 0; i < offered.size(); ++i) {
        const bool matches = std::any_of(rules.begin(), rules.end(), [&](const CertificateRule& r) {
            return r.Matches(offered[i]);
        });
        // Comparing with the picked one is enough, as a second different match returns at once.
        // With A matching, offers A, A, B give 0 if B does not match and -1 if it does.
        if (!matches || (picked >= 0 && offered[picked] == offered[i]))
            continue;
        if (picked >= 0)
            return -1;
        picked = i;
    }
    return picked;
}
