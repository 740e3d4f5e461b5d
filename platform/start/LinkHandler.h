// Links a site handles: a site of the deployment may ask to be the desktop's program for the
// links of a scheme (a page's navigator.registerProtocolHandler), mailto: or a scheme of its
// own ("web+ticket"), with the template of its page for them ("https://mail.example.org/
// ?compose=%s"). A link of that scheme handed to the deployment from outside opens the
// template's address with "%s" replaced by the whole link, percent-escaped, as browsers do.
// Only the form is judged here; whether the filled address is of the deployment's own sites is
// OutsideAddress's judgement.
#pragma once

#include <QList>
#include <QString>
#include <QUrl>

struct LinkHandler {
    QString scheme;  // "mailto", "web+ticket"
    QString pattern; // the site's template, with "%s" where the link goes
    bool operator==(const LinkHandler&) const = default;

    // Whether a site may ask to handle `scheme`: "mailto", or "web+" and one or more ASCII
    // lower-case letters. The engine allows more (irc:, tel:, ...); this program no other.
    static bool SchemeAllowed(const QString& scheme);
    // Whether `pattern` is a template: an http or https address with a host that holds "%s".
    static bool PatternAllowed(const QString& pattern);
    // The address `pattern` gives for `link`: its first "%s" replaced by the whole link in its
    // encoded form, every character but ASCII letters, digits and -_.!~*'() percent-escaped
    // (its "%" too); invalid when `pattern` holds no "%s".
    static QUrl Fill(const QString& pattern, const QUrl& link);
    // The handler of `link`'s scheme among `handlers`; none (an empty scheme) when none is.
    static LinkHandler Of(const QList<LinkHandler>& handlers, const QUrl& link);
};
