// An /etc of the test's own holding the organisation's policy files, for ProgramRun::LayOverEtc.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class PolicyFolder {
  public:
    // Writes `lines` as corvella/<level>/10-corp.ini (level: managed or recommended), the
    // folder as readable as the machine's /etc; false when it cannot.
    bool Write(const QString& level, const QByteArray& lines);
    QString Path() const { return folder_.path(); }

  private:
    QTemporaryDir folder_;
};
