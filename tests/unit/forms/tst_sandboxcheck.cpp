// Whether the engine's sandbox is off anyway, which cause a refused user namespace is given,
// and that the box names the remedy for that cause.
#include "platform/forms/SandboxCheck.h"
#include "platform/start/UserNamespaces.h"

#include <QTest>
#include <cerrno>

using UserNamespaces::Cause;
using UserNamespaces::KernelSettings;

Q_DECLARE_METATYPE(Cause)
Q_DECLARE_METATYPE(KernelSettings)

class TestSandboxCheck : public QObject {
    Q_OBJECT
  private slots:
    void sandboxOff_data();
    void sandboxOff();
    void causeOf_data();
    void causeOf();
    void messageNamesTheRemedy_data();
    void messageNamesTheRemedy();
};

void TestSandboxCheck::sandboxOff_data() {
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<bool>("disableVariable");
    QTest::addColumn<QByteArray>("flags"); // null: the variable is not set
    QTest::addColumn<bool>("off");
    const QByteArrayList plain{"./corvella", "--webEngineArgs", "--no-unsandboxed-zygote"};
    const QByteArrayList noSandbox{"./corvella", "--webEngineArgs", "--no-unsandboxed-zygote",
                                   "--no-sandbox"};
    QTest::newRow("nothing") << plain << false << QByteArray() << false;
    QTest::newRow("the engine's variable") << plain << true << QByteArray() << true;
    QTest::newRow("--no-sandbox among the switches") << noSandbox << false << QByteArray() << true;
    QTest::newRow("a switch that only starts so")
        << QByteArrayList{"./corvella", "--webEngineArgs", "--no-sandboxes"} << false
        << QByteArray() << false;
    QTest::newRow("the program's name")
        << QByteArrayList{"--no-sandbox"} << false << QByteArray() << false;
    QTest::newRow("variable of switches, with it")
        << plain << false << QByteArray("--foo --no-sandbox") << true;
    // Where the variable is set the engine reads it alone.
    QTest::newRow("variable of switches, without it")
        << noSandbox << false << QByteArray("") << false;
}

void TestSandboxCheck::sandboxOff() {
    QFETCH(QByteArrayList, arguments);
    QFETCH(bool, disableVariable);
    QFETCH(QByteArray, flags);
    QFETCH(bool, off);
    const std::optional<QByteArray> variable =
        flags.isNull() ? std::nullopt : std::optional<QByteArray>(flags);
    QCOMPARE(SandboxCheck::SandboxOff(arguments, disableVariable, variable), off);
}

void TestSandboxCheck::causeOf_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<KernelSettings>("settings");
    QTest::addColumn<Cause>("cause");
    QTest::newRow("Debian's switch off")
        << EPERM << KernelSettings{0, 60000, {}} << Cause::DebianSwitch;
    QTest::newRow("none allowed") << EPERM << KernelSettings{1, 0, {}} << Cause::NoneAllowed;
    QTest::newRow("none allowed, without Debian's switch")
        << ENOSPC << KernelSettings{{}, 0, {}} << Cause::NoneAllowed;
    QTest::newRow("limit reached") << ENOSPC << KernelSettings{{}, 5, 0} << Cause::LimitReached;
    QTest::newRow("AppArmor restricts") << EPERM << KernelSettings{{}, 60000, 1} << Cause::AppArmor;
    QTest::newRow("AppArmor restricts, maps refused")
        << EACCES << KernelSettings{1, 60000, 1} << Cause::AppArmor;
    QTest::newRow("all allowed, still refused")
        << EPERM << KernelSettings{1, 60000, 0} << Cause::System;
    QTest::newRow("nothing readable") << EPERM << KernelSettings{} << Cause::System;
}

void TestSandboxCheck::causeOf() {
    QFETCH(int, error);
    QFETCH(KernelSettings, settings);
    QFETCH(Cause, cause);
    QCOMPARE(UserNamespaces::CauseOf(error, settings), cause);
}

void TestSandboxCheck::messageNamesTheRemedy_data() {
    QTest::addColumn<Cause>("cause");
    QTest::addColumn<KernelSettings>("settings");
    QTest::addColumn<bool>("profile");
    QTest::addColumn<QString>("remedy");
    QTest::newRow("Debian's switch") << Cause::DebianSwitch << KernelSettings{0, 60000, {}} << false
                                     << "sysctl -w kernel.unprivileged_userns_clone=1";
    QTest::newRow("none allowed") << Cause::NoneAllowed << KernelSettings{1, 0, {}} << false
                                  << "sysctl -w user.max_user_namespaces=10000";
    QTest::newRow("limit reached") << Cause::LimitReached << KernelSettings{{}, 20000, {}} << false
                                   << "sysctl -w user.max_user_namespaces=40000";
    QTest::newRow("AppArmor, the package's profile")
        << Cause::AppArmor << KernelSettings{{}, 60000, 1} << true
        << "apparmor_parser -r /etc/apparmor.d/corvella";
    QTest::newRow("AppArmor, no profile") << Cause::AppArmor << KernelSettings{{}, 60000, 1}
                                          << false << "/usr/share/corvella/apparmor/corvella";
    QTest::newRow("refused otherwise")
        << Cause::System << KernelSettings{1, 60000, 0} << false << "Operation not permitted";
}

void TestSandboxCheck::messageNamesTheRemedy() {
    QFETCH(Cause, cause);
    QFETCH(KernelSettings, settings);
    QFETCH(bool, profile);
    QFETCH(QString, remedy);
    const QString message = SandboxCheck::Message(
        cause, settings, EPERM, QStringLiteral("/usr/lib/corvella/corvella"), profile);
    QVERIFY2(message.startsWith(QStringLiteral("The browser engine cannot start its sandbox")),
             qPrintable(message));
    QVERIFY2(message.contains(remedy), qPrintable(message));
}

QTEST_GUILESS_MAIN(TestSandboxCheck)
#include "tst_sandboxcheck.moc"
