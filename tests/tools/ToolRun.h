// What the tests of corvella-ini share: the tool run in a HOME of the test's choosing, and the
// files and folders they make and read.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTest>

// Runs the tool; with `home`, in that HOME (and its XDG folders), and with `runtime` as the
// user's runtime folder.
int RunTool(const QStringList& arguments, QString* output = nullptr,
            const QString& home = QString(), const QString& runtime = QString());
// Runs the tool while this thread's event loop goes on (a local server of the test answers it).
int RunToolServed(const QStringList& arguments, QString* output, const QString& home);

// A blue PNG image, `side` pixels square.
QByteArray Png(int side);
QByteArray ReadAll(const QString& path);
void WriteAll(const QString& path, const QByteArray& content);
// The permission bits of `path` (its mode without the file type).
unsigned Mode(const QString& path);
// Every file and folder under `root`, relative to it.
QStringList Listing(const QString& root);
// A program folder as the package installs one: the program, its library and its skin.
void MakeProgramFolder(const QString& folder);

// Gives `path` to another user ("nobody"), as another user's file or folder is; false when
// this test may not (only the administrator gives a file away).
bool GiveToAnotherUser(const QString& path);

// Before the first test: the test's folders are made where no other user may write
// (support/PrivateFolder.h), and the usual umask is set, which the tool inherits: what it makes
// more private is its own doing.
void PrepareToolTests();

// The main function of a test of the tool.
#define CORVELLA_TOOL_TEST_MAIN(TestClass)                                                         \
    int main(int argc, char** argv) {                                                              \
        QCoreApplication app(argc, argv);                                                          \
        PrepareToolTests();                                                                        \
        TestClass test;                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
