/*
 * Walks the XML once, token by token, and returns at the first rule broken, so one reason is given
 * even when several apply. An empty string means that the whole document was read and no rule was
 * broken.
 */
#include "tools/SafeSvg.h"

#include "platform/literals/StringLiterals.h"

#include <QXmlStreamReader>

namespace SafeSvg {

QString Refusal(const QByteArray& data) {
    QXmlStreamReader xml(data);
    bool root = true;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            return u"it has a document type"_s;
        case QXmlStreamReader::EntityReference:
            return u"it refers to an entity"_s;
        case QXmlStreamReader::StartElement: {
            // The name comes without its prefix and in lower case, so <svg:Script> is caught like
            // <script>.
            const QString element = xml.name().toString().toLower();
            if (root && element != u"svg")
                return u"its root is <%1>, not <svg>"_s.arg(xml.name());
            root = false;
            if (element == u"script")
                return u"it holds a script"_s;
            for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                // Without the prefix xlink:href is tested as href; the messages show the qualified
                // name instead.
                const QString name = attribute.name().toString().toLower();
                if (name.startsWith(u"on"))
                    return u"it has an event attribute (%1)"_s.arg(attribute.qualifiedName());
                const QString value = attribute.value().trimmed().toString();
                if (name == u"href" && !value.startsWith(u'#') &&
                    !value.startsWith(u"data:", Qt::CaseInsensitive))
                    return u"it refers to what is not in it (%1)"_s.arg(attribute.qualifiedName());
            }
            break;
        }
        default:
            break;
        }
    }
    // The loop also ends on a parse error, so only this tells a broken file from a finished one.
    if (xml.hasError())
        return u"it is not well-formed XML (%1)"_s.arg(xml.errorString());
    if (root)
        return u"it holds no <svg>"_s;
    return QString();
}

} // namespace SafeSvg
