// The dat.ini editor on any file: nothing crashes, and on every file that is not UTF-16 (which
// the tool refuses) an edit does exactly what it says. After a set the program reads the new
// value; after a remove it reads the key as absent; and every byte outside the edited line is
// kept.
#include "platform/core/IniFile.h"
#include "settings/SettingKeys.h"
#include "tools/SettingsEditor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#define CHECK(condition)                                                                           \
    if (!(condition)) {                                                                            \
        std::fprintf(stderr, "failed: %s\n", #condition);                                          \
        std::abort();                                                                              \
    }

namespace {

// The program's reading of a file, decoded once: each key is looked up in the same text.
class Reading {
  public:
    explicit Reading(const QByteArray& content)
        : text_(IniFileText(content, 936)), values_(text_, SettingsSection.toString()) {}
    std::optional<QString> operator[](const QString& key) const { return values_.Value(key); }
    // The value as one look-up in the text reads it (what the program does at start).
    std::optional<QString> Alone(const QString& key) const {
        return FindIniValue(text_, SettingsSection.toString(), key);
    }

  private:
    QString text_;
    IniSectionValues values_;
};

// Line terminators in a stretch of bytes: "\r\n", "\n" and a lone "\r" count once each.
int Terminators(QByteArrayView bytes) {
    int n = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
            ++n;
    return n;
}

// `after` is `before` with at most one line replaced or removed, or one line (or a section
// header and a line) added: what lies outside the changed stretch is the same.
void CheckOnlyOneLineChanged(const QByteArray& before, const QByteArray& after) {
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const QByteArrayView removed(before.constData() + prefix, before.size() - prefix - suffix);
    const QByteArrayView added(after.constData() + prefix, after.size() - prefix - suffix);
    // A replaced line keeps its terminator; a removed one takes its own (one) with it; an
    // added one brings at most a terminator, a section header and its terminator, and its own.
    CHECK(Terminators(removed) <= 1 && Terminators(added) <= 3);
}

// Lines with their terminators ("\r\n", "\n" or a lone "\r").
QList<QByteArrayView> Lines(const QByteArray& bytes) {
    QList<QByteArrayView> lines;
    lines.reserve(bytes.count('\n') + bytes.count('\r') + 1);
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        if (bytes[i] == '\n' || bytes[i] == '\r') {
            lines << QByteArrayView(bytes.constData() + start, i + 1 - start);
            start = i + 1;
        }
    }
    if (start < bytes.size())
        lines << QByteArrayView(bytes.constData() + start, bytes.size() - start);
    return lines;
}

// `after` is `before` with whole lines taken out, the others kept byte for byte and in order:
// some choice of kept lines, put together, gives `after` exactly. (Put together, a line ended
// by a lone "\r" and a blank line after it read as one line: bytes, not lines, are compared.)
void CheckOnlyLinesRemoved(const QByteArray& before, const QByteArray& after) {
    const QList<QByteArrayView> lines = Lines(before);
    // Mostly, keeping each line that comes next in `after` shows it at once.
    qsizetype at = 0;
    for (const QByteArrayView line : lines)
        if (QByteArrayView(after).sliced(at).startsWith(line))
            at += line.size();
    if (at == after.size())
        return;
    // Otherwise: the lengths of `after` that kept lines can make, line by line.
    std::vector<char> reachable(static_cast<size_t>(after.size()) + 1, 0);
    reachable[0] = 1;
    for (const QByteArrayView line : lines)
        for (qsizetype p = after.size() - line.size(); p >= 0; --p)
            if (reachable[static_cast<size_t>(p)] &&
                std::memcmp(after.constData() + p, line.data(), static_cast<size_t>(line.size())) ==
                    0)
                reachable[static_cast<size_t>(p + line.size())] = 1;
    CHECK(reachable.back());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const QStringList& keys = SettingKeys();
    const QString key = keys[data[0] % keys.size()];
    // The value as the tool writes it: Base64 text of some bytes.
    const qsizetype valueSize = std::min<qsizetype>(data[1] % 32, size - 2);
    const QByteArray value =
        QByteArray(reinterpret_cast<const char*>(data) + 2, valueSize).toBase64();
    const QByteArray content(reinterpret_cast<const char*>(data) + 2 + valueSize,
                             static_cast<qsizetype>(size) - 2 - valueSize);

    const QByteArray set = SetIniKey(content, key, value);
    const QByteArray removed = RemoveIniKey(content, key);
    if (content.startsWith("\xFF\xFE") || content.startsWith("\xFE\xFF"))
        return 0; // refused by the tool; only no crash is asked of the functions
    const Reading before(content), afterSet(set), afterRemove(removed);
    CHECK(afterSet.Alone(key) == QString::fromLatin1(value));
    CHECK(!afterRemove.Alone(key).has_value());
    // The one-pass reading agrees with the look-up of a single key.
    CHECK(afterSet[key] == afterSet.Alone(key) && afterRemove[key] == afterRemove.Alone(key) &&
          before[key] == before.Alone(key));
    CheckOnlyOneLineChanged(content, set);
    CheckOnlyLinesRemoved(content, removed);
    // What "check" says of the file with the value set: each key's own rules (a proxy
    // address, host names) read whatever the value decodes to.
    for (const SettingReport& report : CheckSettings(set, 936))
        CHECK(report.key != key || report.present);
    // Every line the program could read as the key goes, and only those.
    for (const QString& other : keys)
        CHECK(other == key || afterRemove[other] == before[other]);
    return 0;
}
