// A skinned window and its skin component, built and destroyed in either order: what draws
// the skin (frame, caption bar, caption buttons) holds the skin itself, never a reference into
// the component. Built with AddressSanitizer, any read of freed memory stops the test.
#include "platform/components/ComponentClasses.h"
#include "platform/forms/ComponentFactories.h"
#include "platform/forms/DescriptionReader.h"
#include "platform/forms/Form.h"
#include "platform/literals/StringLiterals.h"
#include "platform/skin/SkinClasses.h"
#include "platform/skin/SkinData.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A window of 300 x 200 with a status bar and the demo skin.
QByteArray SkinnedWindow() {
    return QByteArray(R"({
      "name": "Form1",
      "properties": [["Caption", "Skinned"], ["ClientWidth", 300], ["ClientHeight", 200]],
      "components": [
        {"name": "StatusBar1", "class": "TStatusBar", "properties": [["Align", "alBottom"]]},
        {"name": "SkinData1", "class": "TSkinData",
         "properties": [["Active", true], ["SkinFile", "SKIN"], ["SkinControls", ["StatusBar"]],
                        ["Options", ["CaptionButtonHints"]]]}
      ]})")
        .replace("SKIN", CORVELLA_SOURCE_DIR "/demo/System4-BLACK2.skn");
}

} // namespace

class TestSkinLife : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void skinOutlivesItsComponent_data();
    void skinOutlivesItsComponent();

  private:
    QTemporaryDir dir_;
    ComponentFactories classes_;
};

void TestSkinLife::initTestCase() {
    AddComponentClasses(classes_, nullptr);
    AddSkinClasses(classes_);
    QVERIFY(dir_.isValid());
    QFile file(dir_.filePath(u"Form1.json"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(SkinnedWindow());
}

void TestSkinLife::skinOutlivesItsComponent_data() {
    QTest::addColumn<bool>("componentFirst");
    QTest::newRow("window destroyed with its components") << false;
    QTest::newRow("skin component destroyed before the window") << true;
}

void TestSkinLife::skinOutlivesItsComponent() {
    QFETCH(bool, componentFirst);
    auto* form = new TForm;
    DescriptionReader(*form, classes_).Load(dir_.filePath(u"Form1.json"_s));
    // The skin took the window over: its frame, caption bar and buttons.
    QVERIFY(!form->SkinFrame().isNull());
    QWidget* caption = form->findChild<QWidget*>(u"SkinCaption"_s);
    QVERIFY(caption);
    const QList<QAbstractButton*> buttons = caption->findChildren<QAbstractButton*>();
    QVERIFY(!buttons.isEmpty());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    const QImage before = form->grab().toImage();

    if (componentFirst) {
        delete form->findChild<TSkinData*>();
        QVERIFY(!form->findChild<TSkinData*>());
        // Frame, caption and buttons draw as before, from the skin they hold, also while the
        // pointer passes over the buttons.
        QCOMPARE(form->grab().toImage(), before);
        for (QAbstractButton* button : buttons)
            QTest::mouseMove(button);
        QTest::mouseMove(form, form->rect().center());
        QCOMPARE(form->grab().toImage(), before);
    }
    delete form;
}

QTEST_MAIN(TestSkinLife)
#include "tst_skinlife.moc"
