// What corvella-ini says and how it ends: its exit codes, standard output and standard error.
// Both streams print text only: much of what the tool says comes from outside (a site's name,
// a server's reason phrase, a manifest's addresses, a file's name), and a control character in
// it is written as \uXXXX (PlainText::Escaped), so that no escape reaches the terminal.
#pragma once

#include <QString>
#include <QTextStream>

enum ExitCode { Ok = 0, Problems = 1, Usage = 2, FileError = 3 };

QTextStream& Out();
QTextStream& Err();
// Says "corvella-ini: <message>" on standard error and gives `code`.
int Fail(ExitCode code, const QString& message);
