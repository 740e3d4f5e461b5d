// What a run of the program may report as a fault, the way an end-to-end test holds it: any
// fault the test did not name fails it. A fault is a line on standard error that is
// - a warning (or critical) of the program's own: "corvella: warning: <text>" (Logging);
// - a warning of Qt's, in the program or the engine's processes, which Qt writes with the mark
//   of MessagePattern ("Qt warning: <category>: <text>");
// - an error of the program's own scripts in a page, which the program reports as a warning of
//   its own ("corvella: warning: the program's script <name>, line <n>: <error>").
// The engine's own lines ("[pid:tid:time:ERROR:file.cc(n)] ...") are not: they tell of the
// machine and of the pages (a certificate the test's server presents on purpose, a TLS
// handshake it refuses, no GPU, no bus where a test has none), not of the program's code,
// and what the program makes of an engine's failure it says itself, as a warning of its own
// (a page that could not be loaded, a certificate refused, a renderer that ended).
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

class ProgramWarnings {
  public:
    // QT_MESSAGE_PATTERN for the program: Qt's form, each warning marked.
    static const char* const MessagePattern;
    // The lines of `output` that report a fault.
    static QStringList Faults(const QString& output);
    // Lines that may come in every run of this test program (a whole file's), each a regular
    // expression that matches part of the line; from initTestCase.
    static void AllowInEveryRun(const QStringList& patterns);

    // A fault that may come in this run.
    void Allow(const QString& pattern);
    // A fault that must come in this run (and may come more than once).
    void Expect(const QString& pattern);
    // What the test did not expect of `output` (each fault no pattern matches, each expected
    // one that did not come), for the test's failure; empty when nothing.
    QString Unexpected(const QString& output) const;

  private:
    QList<QRegularExpression> allowed_, expected_;
};
