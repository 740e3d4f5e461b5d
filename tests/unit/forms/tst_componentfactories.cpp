// The table of component classes a window description is read with.
#include "platform/core/Exceptions.h"
#include "platform/forms/Component.h"
#include "platform/forms/ComponentFactories.h"
#include "platform/literals/StringLiterals.h"

#include <QTest>
#include <memory>

namespace {

class Marked : public TComponent {
  public:
    explicit Marked(int mark) : mark(mark) {}
    void SetProperty(const QString&, const QJsonValue&) override {}
    const int mark;
};

} // namespace

class TestComponentFactories : public QObject {
    Q_OBJECT
  private slots:
    // A class added a second time is refused at once, and the first one stays: no order of
    // the libraries' additions can silently replace a class made with what it needs.
    void secondClassOfOneNameRefused() {
        ComponentFactories classes;
        classes.Add(u"TTrayIcon"_s, [](TForm*) -> TComponent* { return new Marked(1); });
        QVERIFY_THROWS_EXCEPTION(Exception, classes.Add(u"TTrayIcon"_s, [](TForm*) -> TComponent* {
            return new Marked(2);
        }));
        std::unique_ptr<TComponent> made(classes.Make(u"TTrayIcon"_s, nullptr));
        QVERIFY(made);
        QCOMPARE(static_cast<Marked*>(made.get())->mark, 1);
    }
    void unknownClassMakesNothing() {
        ComponentFactories classes;
        classes.Add(u"TStatusBar"_s, [](TForm*) -> TComponent* { return new Marked(1); });
        QCOMPARE(classes.Make(u"TStatusbar"_s, nullptr), nullptr);
    }
};

QTEST_APPLESS_MAIN(TestComponentFactories)
#include "tst_componentfactories.moc"
