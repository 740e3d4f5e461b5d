// What corvella-ini says and how it ends: its exit codes, standard output and standard error.
#pragma once

#include <QString>
#include <QTextStream>

enum ExitCode { Ok = 0, Problems = 1, Usage = 2, FileError = 3 };

QTextStream& Out();
QTextStream& Err();
// Says "corvella-ini: <message>" on standard error and gives `code`.
int Fail(ExitCode code, const QString& message);
