/*
 * Reads a program's accessibility tree through blocking D-Bus calls and flattens it into a list,
 * where each node's depth keeps the nesting. It uses two connections: the constructor opens the
 * session bus, and Enable asks there for the accessibility bus's address and opens that one.
 * Enable therefore has to succeed before Read or WaitFor can find a node. Read picks applications
 * by name under the registry's root and walks each; WaitFor repeats Read until a node is accepted.
 */
#include "support/AccessibleTree.h"

#include "platform/literals/StringLiterals.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QTest>

namespace {

const QString AccessibleInterface = u"org.a11y.atspi.Accessible"_s;

struct Ref {
    QString service;
    QString path;
};

QDBusMessage Call(const QDBusConnection& bus, const Ref& ref, const QString& interface,
                  const QString& method, const QVariantList& arguments = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(ref.service, ref.path, interface, method);
    call.setArguments(arguments);
    // Each call may block for up to 5 s, so a program that stops answering slows a walk by that
    // much per call.
    return QDBusConnection(bus).call(call, QDBus::Block, 5000);
}

QVariant Property(const QDBusConnection& bus, const Ref& ref, const QString& interface,
                  const QString& name) {
    const QDBusMessage reply =
        Call(bus, ref, u"org.freedesktop.DBus.Properties"_s, u"Get"_s, {interface, name});
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

QList<Ref> Children(const QDBusConnection& bus, const Ref& ref) {
    const QDBusMessage reply = Call(bus, ref, AccessibleInterface, u"GetChildren"_s);
    QList<Ref> children;
    // An object that fails to answer, say one that went away during the walk, counts as having no
    // children.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return children;
    // The reply is an array of (service, path) structures, taken apart by hand. Keep this const:
    // it selects the reading overloads of QDBusArgument.
    const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString service;
        QDBusObjectPath path;
        list.beginStructure();
        list >> service >> path;
        list.endStructure();
        children << Ref{service, path.path()};
    }
    list.endArray();
    return children;
}

void Walk(const QDBusConnection& bus, const Ref& ref, int depth, int limit,
          QList<AccessibleTree::Node>* nodes) {
    // The list is shared by the whole walk, so the limit counts all nodes read so far and also
    // ends the recursion if objects refer back to each other.
    if (nodes->size() >= limit)
        return;
    AccessibleTree::Node node;
    node.depth = depth;
    node.role =
        Call(bus, ref, AccessibleInterface, u"GetRoleName"_s).arguments().value(0).toString();
    node.name = Property(bus, ref, AccessibleInterface, u"Name"_s).toString();
    if (node.role == u"progress bar")
        node.value = Property(bus, ref, u"org.a11y.atspi.Value"_s, u"CurrentValue"_s).toDouble();
    if (node.role == u"text")
        node.text = Call(bus, ref, u"org.a11y.atspi.Text"_s, u"GetText"_s, {0, -1})
                        .arguments()
                        .value(0)
                        .toString();
    // Added before its children, so a parent precedes its subtree: depths run 0, 1, 2, 1 for a
    // root with two children, the first having a child.
    nodes->append(node);
    for (const Ref& child : Children(bus, ref))
        Walk(bus, child, depth + 1, limit, nodes);
}

} // namespace

AccessibleTree::AccessibleTree(const QString& address)
    : address_(address), session_(u"tree-session"_s), accessibility_(u"tree-a11y"_s) {
    QDBusConnection::connectToBus(address_, session_);
}

AccessibleTree::~AccessibleTree() {
    QDBusConnection::disconnectFromBus(accessibility_);
    QDBusConnection::disconnectFromBus(session_);
}

bool AccessibleTree::Enable() {
    const QDBusConnection session(session_);
    const Ref bus{u"org.a11y.Bus"_s, u"/org/a11y/bus"_s};
    for (const QString& property : {u"IsEnabled"_s, u"ScreenReaderEnabled"_s})
        Call(session, bus, u"org.freedesktop.DBus.Properties"_s, u"Set"_s,
             {u"org.a11y.Status"_s, property, QVariant::fromValue(QDBusVariant(true))});
    // The replies to the two Set calls are not looked at; only the address and the connection
    // decide the result.
    const QString address =
        Call(session, bus, u"org.a11y.Bus"_s, u"GetAddress"_s).arguments().value(0).toString();
    if (address.isEmpty())
        return false;
    return QDBusConnection::connectToBus(address, accessibility_).isConnected();
}

QList<AccessibleTree::Node> AccessibleTree::Read(const QString& application, int limit) {
    const QDBusConnection bus(accessibility_);
    const Ref root{u"org.a11y.atspi.Registry"_s, u"/org/a11y/atspi/accessible/root"_s};
    QList<Node> nodes;
    for (const Ref& app : Children(bus, root))
        if (Property(bus, app, AccessibleInterface, u"Name"_s).toString().contains(application))
            Walk(bus, app, 0, limit, &nodes);
    return nodes;
}

bool AccessibleTree::WaitFor(const std::function<bool(const Node&)>& wanted, QString* dump,
                             int ms) {
    return QTest::qWaitFor(
        [&] {
            // Cleared on each try, so the dump holds one reading. The loop runs on after a match
            // to keep that reading whole.
            dump->clear();
            bool found = false;
            for (const Node& n : Read(u"corvella"_s)) {
                *dump += QString(n.depth * 2, u' ') + n.role + u": "_s + n.name + u'\n';
                found = found || wanted(n);
            }
            return found;
        },
        ms);
}
