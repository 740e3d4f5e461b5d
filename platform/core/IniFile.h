// Read-only INI files, with the reading rules of the desktop's private-profile service:
// section and key names match case-insensitively, the first matching section and the first
// matching key in it win, spaces and tabs around names and values are dropped, a value
// wrapped in a matching pair of quotes is unwrapped, and lines starting with ";" are
// comments. A value is returned whole, however long.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The text of a file as the service reads it: UTF-16 when it starts with a UTF-16 byte-order
// mark, otherwise bytes in the ANSI code page.
QString IniFileText(const QByteArray& content, unsigned codePage);

// Finds one value in INI text. No value when the section or key is absent.
std::optional<QString> FindIniValue(const QString& text, const QString& section,
                                    const QString& key);

// The keys of one section of INI text, read in one pass with the same rules as FindIniValue:
// for reading many keys of one text.
class IniSectionValues {
  public:
    IniSectionValues(const QString& text, const QString& section);
    // What FindIniValue gives for `key`.
    std::optional<QString> Value(const QString& key) const;

  private:
    QString text_;
    // The section's key lines in order: name and value, as stretches of text_.
    QList<std::pair<QStringView, QStringView>> keys_;
};

class TIniFile {
  public:
    // Only records the path; the file is read anew on every read.
    explicit TIniFile(QString fileName) : fileName_(std::move(fileName)) {}

    const QString& FileName() const { return fileName_; }

    // No value when the file cannot be read, or the section or key is absent.
    std::optional<QString> ReadValue(const QString& section, const QString& key) const;

  private:
    QString fileName_;
};
