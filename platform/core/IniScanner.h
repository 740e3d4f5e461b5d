// Reads INI text line by line, with the reading rules of the desktop's private-profile
// service: spaces and tabs around names and values are dropped, a value wrapped in a matching
// pair of quotes is unwrapped, lines starting with ";" are comments, and "\r", "\n" and
// "\r\n" end a line. Works on decoded text (QStringView) and on raw bytes (QByteArrayView);
// every line carries its position, so that an editor can change one line and keep every
// other byte.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

template <class View> class IniScanner {
  public:
    struct Line {
        enum Kind { Blank, Comment, Section, Key, Other };
        Kind kind = Blank;
        qsizetype begin = 0; // the line, without its terminator
        qsizetype end = 0;
        qsizetype next = 0; // start of the following line
        View name;          // section or key name, trimmed
        View value;         // key value, trimmed and unquoted
    };

    explicit IniScanner(View text) : text_(text) {}

    // The next line; false at the end of the text.
    bool Next(Line& line) {
        if (pos_ >= text_.size())
            return false;
        line = Line{};
        line.begin = pos_;
        const auto* const chars = text_.data();
        qsizetype end = pos_;
        while (end < text_.size() && chars[end] != '\n' && chars[end] != '\r')
            ++end;
        line.end = end;
        qsizetype next = end;
        if (next < text_.size() && text_[next] == '\r')
            ++next;
        if (next < text_.size() && text_[next] == '\n')
            ++next;
        line.next = pos_ = next;

        const View content = Trimmed(text_.sliced(line.begin, line.end - line.begin));
        if (content.isEmpty()) {
            line.kind = Line::Blank;
        } else if (content.front() == ';') {
            line.kind = Line::Comment;
        } else if (content.front() == '[') {
            line.kind = Line::Section;
            const auto close = content.indexOf(']');
            line.name = Trimmed(close < 0 ? content.sliced(1) : content.sliced(1, close - 1));
        } else if (const auto equals = content.indexOf('='); equals >= 0) {
            line.kind = Line::Key;
            line.name = Trimmed(content.first(equals));
            line.value = Unquoted(Trimmed(content.sliced(equals + 1)));
        } else {
            line.kind = Line::Other;
        }
        return true;
    }

    // Where a key of a section stands: the first section of that name is searched, up to the
    // next section header. Names match case-insensitively (ASCII letters for bytes).
    struct Found {
        bool section = false; // the section exists
        Line sectionLine;     // its header
        bool key = false;     // the key exists in it
        Line keyLine;         // the first line of the key
        bool anyKey = false;  // the section has key lines
        Line lastKeyLine;     // the last of them
    };
    static Found Find(View text, QStringView section, QStringView key) {
        Found found;
        IniScanner scanner(text);
        Line line;
        while (scanner.Next(line)) {
            if (line.kind == Line::Section) {
                if (found.section)
                    break;
                if (Matches(line.name, section)) {
                    found.section = true;
                    found.sectionLine = line;
                }
            } else if (line.kind == Line::Key && found.section) {
                found.anyKey = true;
                found.lastKeyLine = line;
                if (!found.key && Matches(line.name, key)) {
                    found.key = true;
                    found.keyLine = line;
                }
            }
        }
        return found;
    }

    // Every line of a key in the section Find searches, in order.
    static QList<Line> KeyLines(View text, QStringView section, QStringView key) {
        QList<Line> lines;
        bool inside = false;
        IniScanner scanner(text);
        Line line;
        while (scanner.Next(line)) {
            if (line.kind == Line::Section) {
                if (inside)
                    break;
                inside = Matches(line.name, section);
            } else if (line.kind == Line::Key && inside && Matches(line.name, key)) {
                lines << line;
            }
        }
        return lines;
    }

  private:
    static bool IsBlank(auto c) { return c == ' ' || c == '\t'; }

    static View Trimmed(View s) {
        qsizetype begin = 0;
        qsizetype end = s.size();
        while (begin < end && IsBlank(s[begin]))
            ++begin;
        while (end > begin && IsBlank(s[end - 1]))
            --end;
        return s.sliced(begin, end - begin);
    }

    static View Unquoted(View value) {
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            return value.sliced(1, value.size() - 2);
        return value;
    }

    static bool Matches(QStringView name, QStringView wanted) {
        return name.compare(wanted, Qt::CaseInsensitive) == 0;
    }
    static bool Matches(QByteArrayView name, QStringView wanted) {
        return QLatin1String(name.data(), name.size()).compare(wanted, Qt::CaseInsensitive) == 0;
    }

    View text_;
    qsizetype pos_ = 0;
};
