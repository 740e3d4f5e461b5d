/*
 * Picks the fault lines out of a run's standard error and compares them with the patterns a test
 * has given. Allowed patterns, expected ones and those shared by every run each excuse a line they
 * match; an expected one must also match at least once.
 */
#include "support/ProgramWarnings.h"

#include "platform/literals/StringLiterals.h"

#include <algorithm>

namespace {

// Built on first use and shared by all runs in the test process; patterns are only ever added.
QList<QRegularExpression>& EveryRun() {
    static QList<QRegularExpression> patterns;
    return patterns;
}

bool Matches(const QList<QRegularExpression>& patterns, const QString& line) {
    for (const QRegularExpression& pattern : patterns)
        if (pattern.match(line).hasMatch())
            return true;
    return false;
}

// Ends the test program on a bad pattern, which would otherwise match nothing and go unnoticed.
QRegularExpression Pattern(const QString& pattern) {
    QRegularExpression expression(pattern);
    if (!expression.isValid())
        qFatal("not a regular expression: %s", qPrintable(pattern));
    return expression;
}

} // namespace

// A warning in category qt.qpa reads "Qt warning: qt.qpa: text"; debug and info messages get no
// mark, so Faults passes them over.
const char* const ProgramWarnings::MessagePattern =
    "%{if-warning}Qt warning: %{endif}%{if-critical}Qt critical: %{endif}"
    "%{if-fatal}Qt fatal: %{endif}%{if-category}%{category}: %{endif}%{message}";

// Judged line by line from the start: the further lines of a longer message carry no mark and are
// left out.
QStringList ProgramWarnings::Faults(const QString& output) {
    static const QRegularExpression fault(
        u"^(corvella: (warning|critical|fatal): |Qt (warning|critical|fatal): )"_s);
    QStringList faults;
    for (const QString& line : output.split(u'\n'))
        if (fault.match(line).hasMatch())
            faults << line;
    return faults;
}

void ProgramWarnings::AllowInEveryRun(const QStringList& patterns) {
    for (const QString& pattern : patterns)
        EveryRun() << Pattern(pattern);
}

void ProgramWarnings::Allow(const QString& pattern) {
    allowed_ << Pattern(pattern);
}

void ProgramWarnings::Expect(const QString& pattern) {
    expected_ << Pattern(pattern);
}

QString ProgramWarnings::Unexpected(const QString& output) const {
    const QStringList faults = Faults(output);
    QString unexpected;
    for (const QString& line : faults)
        if (!Matches(allowed_, line) && !Matches(expected_, line) && !Matches(EveryRun(), line))
            unexpected += u"\n  "_s + line;
    if (!unexpected.isEmpty())
        unexpected.prepend(u"the program wrote what the test does not expect:"_s);
    // Tested against the fault lines only, so an expected text on an unmarked line does not count.
    for (const QRegularExpression& pattern : expected_) {
        if (std::none_of(faults.cbegin(), faults.cend(),
                         [&](const QString& line) { return pattern.match(line).hasMatch(); }))
            unexpected +=
                u"\nthe program did not write what the test expects: "_s + pattern.pattern();
    }
    return unexpected;
}
