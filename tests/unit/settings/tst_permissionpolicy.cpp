// What the organisation's keys say of a site's question: the word of its permission for the
// deployment's own sites, never more for any other site, and "othersites" for the rest.
#include "platform/literals/StringLiterals.h"
#include "settings/PermissionPolicy.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingKeys.h"

#include <QTest>

// Lets a Decision be stored in a QVariant, which is how QTest keeps a column's value until QFETCH
// takes it out.
Q_DECLARE_METATYPE(PermissionPolicy::Decision)

class TestPermissionPolicy : public QObject {
    Q_OBJECT
  private slots:
    void decision_data();
    void decision();
    void values_data();
    void values();
    void fromTheSettings();
};

void TestPermissionPolicy::decision_data() {
    // The policy as "key=word" lines, "managed:" before a managed one.
    QTest::addColumn<QStringList>("policy");
    // Held as an int so that a row can say -1, which is no SitePermission; decision() turns it
    // into an empty optional.
    QTest::addColumn<int>("permission"); // -1: one no key names
    QTest::addColumn<bool>("ownSite");
    QTest::addColumn<PermissionPolicy::Decision>("decision");
    using enum PermissionAnswer;
    using D = PermissionPolicy::Decision;
    const int notifications = int(SitePermission::Notifications);
    const int camera = int(SitePermission::Camera);
    const int both = int(SitePermission::CameraAndMicrophone);
    QTest::newRow("nothing said: asked") << QStringList() << camera << true << D{Ask, false};
    QTest::newRow("nothing said, another site: asked")
        << QStringList() << camera << false << D{Ask, false};
    QTest::newRow("managed allow, own site")
        << QStringList{u"managed:notifications=allow"_s} << notifications << true << D{Allow, true};
    QTest::newRow("recommended allow, own site")
        << QStringList{u"notifications=allow"_s} << notifications << true << D{Allow, false};
    // The answer falls back to asking, and managed is false as well, because the managed key did
    // not decide this answer.
    QTest::newRow("an own site's allow is not another's")
        << QStringList{u"managed:notifications=allow"_s} << notifications << false << D{Ask, false};
    // A block is passed on to other sites together with its managed mark; only the allow stops at
    // the deployment's own sites.
    QTest::newRow("an own site's block holds for others too")
        << QStringList{u"managed:camera=block"_s} << camera << false << D{Block, true};
    // Camera and microphone together have a key of their own, so blocking the camera alone leaves
    // the combined question at its default.
    QTest::newRow("one permission's word is not another's")
        << QStringList{u"managed:camera=block"_s} << both << true << D{Ask, false};
    QTest::newRow("other sites may not ask")
        << QStringList{u"managed:othersites=block"_s} << camera << false << D{Block, true};
    // With no key for the permission, othersites alone decides. The line is not marked managed, so
    // the decision is not either.
    QTest::newRow("other sites may not ask, what no key names either")
        << QStringList{u"othersites=block"_s} << -1 << false << D{Block, false};
    // For an own site othersites is not consulted, and the permission's own key gives the answer.
    QTest::newRow("other sites may not ask: the own site's allow holds")
        << QStringList{u"managed:othersites=block"_s, u"managed:camera=allow"_s} << camera << true
        << D{Allow, true};
    QTest::newRow("what no key names, own site: asked")
        << QStringList{u"managed:othersites=block"_s} << -1 << true << D{Ask, false};
}

void TestPermissionPolicy::decision() {
    QFETCH(QStringList, policy);
    QFETCH(int, permission);
    QFETCH(bool, ownSite);
    QFETCH(PermissionPolicy::Decision, decision);
    PermissionPolicy rules;
    // Taken by value, since the prefix is cut from the line below; whether it was there has to be
    // noted first.
    for (QString line : policy) {
        const bool managed = line.startsWith(u"managed:");
        line.remove(u"managed:"_s);
        const QString key = line.section(u'=', 0, 0);
        // The word goes through the same table of keys that checks settings, so a row can hold
        // only what a policy could say. The key must be in that table, because the result of the
        // lookup is used directly.
        const QVariant parsed = FindSettingKey(key)->Parse(line.section(u'=', 1)).value;
        QVERIFY(parsed.isValid());
        // The position in Keys() is also the index into own and managed. The key othersites has to
        // be listed too, but it is kept in fields of its own and its index goes unused.
        const qsizetype index = PermissionPolicy::Keys().indexOf(key);
        QVERIFY(index >= 0);
        if (key == u"othersites") {
            rules.othersAsk = parsed.toBool();
            rules.othersManaged = managed;
        } else {
            rules.own[index] = parsed.value<PermissionAnswer>();
            rules.managed[index] = managed;
        }
    }
    const std::optional<SitePermission> asked =
        permission < 0 ? std::nullopt : std::optional(SitePermission(permission));
    const PermissionPolicy::Decision got = rules.For(asked, ownSite);
    QCOMPARE(int(got.answer), int(decision.answer));
    QCOMPARE(got.managed, decision.managed);
}

void TestPermissionPolicy::values_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    // An empty problem means the text is accepted; otherwise the whole message is compared, so
    // rewording it means changing the row.
    QTest::addColumn<QString>("problem");
    QTest::newRow("allow") << u"camera"_s << u"allow"_s << QString();
    // Case and surrounding spaces are ignored: " Block " is taken as block.
    QTest::newRow("any case, spaces") << u"camera+microphone"_s << u" Block "_s << QString();
    QTest::newRow("another word") << u"location"_s << u"yes"_s
                                  << u"\"yes\" is none of allow, ask and block"_s;
    QTest::newRow("other sites: block") << u"othersites"_s << u"block"_s << QString();
    QTest::newRow("other sites are never allowed unasked")
        << u"othersites"_s << u"allow"_s
        << u"\"allow\" is neither ask (other sites may ask) nor block"_s;
}

// The rows of the table take the words, and no other.
void TestPermissionPolicy::values() {
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, problem);
    QCOMPARE(SettingProblem(key, text), problem);
}

// Each key's member reaches its permission, with whether it is managed; by default each is
// asked and other sites may ask.
void TestPermissionPolicy::fromTheSettings() {
    ProgramSettings settings;
    const PermissionPolicy defaults = PermissionPolicy::Of(settings);
    // A default-made ProgramSettings stands for a deployment where nothing is configured, so each
    // answer must be Ask and none managed.
    for (std::size_t i = 0; i < PermissionPolicy::Count; ++i) {
        QCOMPARE(int(defaults.own[i]), int(PermissionAnswer::Ask));
        QVERIFY(!defaults.managed[i]);
    }
    QVERIFY(defaults.othersAsk);
    settings.cameraMicrophone = PermissionAnswer::Block;
    settings.location = PermissionAnswer::Allow;
    settings.otherSitesAsk = false;
    // Managed keys are listed by name, apart from their values. Location is set above but not
    // listed here, so its Allow must arrive unmanaged.
    settings.managed = {u"camera+microphone"_s, u"othersites"_s};
    const PermissionPolicy policy = PermissionPolicy::Of(settings);
    // A permission's enum value is its index in own and managed, so the order of the enum and of
    // the keys must stay the same.
    const auto both = std::size_t(SitePermission::CameraAndMicrophone);
    const auto location = std::size_t(SitePermission::Location);
    QCOMPARE(int(policy.own[both]), int(PermissionAnswer::Block));
    QVERIFY(policy.managed[both]);
    QCOMPARE(int(policy.own[location]), int(PermissionAnswer::Allow));
    QVERIFY(!policy.managed[location]);
    QVERIFY(!policy.othersAsk && policy.othersManaged);
    // The way back from a permission to its key has to give the name the settings use, plus sign
    // included.
    QCOMPARE(PermissionPolicy::KeyOf(SitePermission::CameraAndMicrophone), u"camera+microphone"_s);
}

QTEST_GUILESS_MAIN(TestPermissionPolicy)
#include "tst_permissionpolicy.moc"
