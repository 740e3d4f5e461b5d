#include "platform/core/AnsiCodePage.h"

#include "platform/literals/StringLiterals.h"

#include <QHash>
#include <QSysInfo>
#include <cerrno>
#include <cstdlib>
#include <iconv.h>
#include <utility>

namespace {

unsigned CodePageForLanguage(const QString& language, const QString& territory,
                             const QString& modifier) {
    if (language == u"zh") {
        static const QStringList traditional = {u"TW"_s, u"HK"_s, u"MO"_s};
        return traditional.contains(territory) ? 950 : 936;
    }
    if (language == u"sr")
        return modifier == u"latin" ? 1250 : 1251;
    if (language == u"uz")
        return modifier == u"cyrillic" ? 1251 : 1254;
    if (language == u"az")
        return modifier == u"cyrillic" ? 1251 : 1254;

    static const QHash<QString, unsigned> byLanguage = {
        {u"ja"_s, 932},
        {u"ko"_s, 949},
        {u"th"_s, 874},
        {u"vi"_s, 1258},
        {u"el"_s, 1253},
        {u"tr"_s, 1254},
        {u"he"_s, 1255},
        {u"iw"_s, 1255},
        {u"yi"_s, 1255},
        {u"ar"_s, 1256},
        {u"fa"_s, 1256},
        {u"ur"_s, 1256},
        {u"ps"_s, 1256},
        {u"ug"_s, 1256},
        {u"et"_s, 1257},
        {u"lv"_s, 1257},
        {u"lt"_s, 1257},
        // Central European
        {u"pl"_s, 1250},
        {u"cs"_s, 1250},
        {u"sk"_s, 1250},
        {u"hu"_s, 1250},
        {u"sl"_s, 1250},
        {u"hr"_s, 1250},
        {u"ro"_s, 1250},
        {u"sq"_s, 1250},
        {u"bs"_s, 1250},
        {u"hsb"_s, 1250},
        {u"dsb"_s, 1250},
        // Cyrillic
        {u"ru"_s, 1251},
        {u"uk"_s, 1251},
        {u"be"_s, 1251},
        {u"bg"_s, 1251},
        {u"mk"_s, 1251},
        {u"kk"_s, 1251},
        {u"ky"_s, 1251},
        {u"tt"_s, 1251},
        {u"mn"_s, 1251},
        {u"tg"_s, 1251},
        {u"ba"_s, 1251},
        {u"cv"_s, 1251},
        {u"sah"_s, 1251},
    };
    return byLanguage.value(language, 1252);
}

// The converters this thread opened, kept for its next conversions: opening one is most of
// the cost of converting a line of dat.ini. A converter is used by one thread at a time.
class Converters {
  public:
    ~Converters() {
        for (const Entry& entry : entries_)
            iconv_close(entry.cd);
    }
    // A converter from `from` to `to` in its initial state; (iconv_t)-1 when there is none.
    iconv_t Get(const char* to, const char* from) {
        for (const Entry& entry : entries_)
            if (entry.to == to && entry.from == from) {
                iconv(entry.cd, nullptr, nullptr, nullptr, nullptr);
                return entry.cd;
            }
        const iconv_t cd = iconv_open(to, from);
        if (cd != reinterpret_cast<iconv_t>(-1))
            entries_.push_back({to, from, cd});
        return cd;
    }

  private:
    struct Entry {
        QByteArray to, from;
        iconv_t cd;
    };
    QList<Entry> entries_;
};

// Runs iconv over the whole input into this thread's scratch buffer and returns what was
// written, valid until the thread's next conversion: the callers copy it once, at its exact
// size. An invalid or cut-off sequence in the input is replaced by `replacement` (already in
// the target encoding) and skipped `step` bytes at a time.
QByteArrayView Convert(const char* to, const char* from, QByteArrayView input,
                       QByteArrayView replacement, qsizetype step, bool* replaced) {
    if (replaced)
        *replaced = false;
    thread_local Converters converters;
    const iconv_t cd = converters.Get(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    thread_local QByteArray output;
    // A large conversion does not keep its buffer for the thread's life.
    if (output.size() > 64 * 1024)
        output = QByteArray();
    if (output.size() < input.size() * 4 + 16)
        output.resize(input.size() * 4 + 16);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = static_cast<size_t>(input.size());
    char* out = output.data();
    size_t outLeft = static_cast<size_t>(output.size());
    auto grow = [&] {
        const qsizetype used = out - output.data();
        output.resize(output.size() * 2);
        out = output.data() + used;
        outLeft = static_cast<size_t>(output.size() - used);
    };
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG) {
            grow();
            continue;
        }
        // EILSEQ or EINVAL: one unit that does not convert.
        while (outLeft < static_cast<size_t>(replacement.size()))
            grow();
        memcpy(out, replacement.data(), static_cast<size_t>(replacement.size()));
        out += replacement.size();
        outLeft -= static_cast<size_t>(replacement.size());
        const size_t skip = std::min(inLeft, static_cast<size_t>(step));
        in += skip;
        inLeft -= skip;
        if (replaced)
            *replaced = true;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // Flush any shift state.
    while (iconv(cd, nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1) && errno == E2BIG)
        grow();
    return QByteArrayView(output.constData(), out - output.constData());
}

// QString holds UTF-16 in the machine's byte order, so iconv reads and writes it in that order:
// the charset's name and the bytes of U+FFFD (which stands for what does not convert) follow it.
constexpr bool LittleEndian = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
constexpr const char* NativeUtf16 = LittleEndian ? "UTF-16LE" : "UTF-16BE";
constexpr const char* NativeReplacement = LittleEndian ? "\xFD\xFF" : "\xFF\xFD";

// UTF-16 text as the bytes iconv reads for NativeUtf16.
QByteArrayView Utf16Bytes(QStringView text) {
    return QByteArrayView(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

} // namespace

unsigned CodePageForLocale(const QString& localeName) {
    QString name = localeName;
    QString modifier;
    if (const auto at = name.indexOf(u'@'); at >= 0) {
        modifier = name.mid(at + 1).toLower();
        name.truncate(at);
    }
    if (const auto dot = name.indexOf(u'.'); dot >= 0)
        name.truncate(dot);
    if (name.isEmpty() || name == u"C" || name == u"POSIX")
        return 936;
    const auto parts = name.split(u'_');
    const QString language = parts.value(0).toLower();
    const QString territory = parts.value(1).toUpper();
    return CodePageForLanguage(language, territory, modifier);
}

unsigned AnsiCodePage() {
    static const unsigned codePage = [] {
        for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            const char* value = std::getenv(variable);
            if (value && *value)
                return CodePageForLocale(QString::fromLocal8Bit(value));
        }
        return CodePageForLocale(QString());
    }();
    return codePage;
}

const char* CodePageCharset(unsigned codePage) {
    static constexpr std::pair<unsigned, const char*> known[] = {
        {874, "CP874"},   {932, "CP932"},   {936, "CP936"},   {949, "CP949"},   {950, "CP950"},
        {1250, "CP1250"}, {1251, "CP1251"}, {1252, "CP1252"}, {1253, "CP1253"}, {1254, "CP1254"},
        {1255, "CP1255"}, {1256, "CP1256"}, {1257, "CP1257"}, {1258, "CP1258"}};
    for (const auto& [page, charset] : known)
        if (page == codePage)
            return charset;
    return nullptr;
}

namespace {

const char* CharsetOrDefault(unsigned codePage) {
    const char* charset = CodePageCharset(codePage);
    return charset ? charset : "CP936";
}

} // namespace

QString AnsiToDisplay(const QByteArray& bytes, unsigned codePage) {
    if (bytes.isEmpty())
        return QString();
    const QByteArrayView utf16 =
        Convert(NativeUtf16, CharsetOrDefault(codePage), bytes, NativeReplacement, 1, nullptr);
    return QString(reinterpret_cast<const QChar*>(utf16.data()), utf16.size() / 2);
}

QString AnsiToDisplay(const QByteArray& bytes) {
    return AnsiToDisplay(bytes, AnsiCodePage());
}

AnsiConversion DisplayToAnsi(const QString& text, unsigned codePage) {
    AnsiConversion result;
    if (text.isEmpty())
        return result;
    const char* charset = CharsetOrDefault(codePage);
    bool replaced = false;
    result.bytes = Convert(charset, NativeUtf16, Utf16Bytes(text), "?", 2, &replaced).toByteArray();
    // Convert one character at a time only when something failed, to name it.
    if (replaced) {
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype length =
                text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()
                    ? 2
                    : 1;
            const QStringView unit = QStringView(text).sliced(i, length);
            bool bad = false;
            Convert(charset, NativeUtf16, Utf16Bytes(unit), "?", 2, &bad);
            if (bad) {
                result.unmappable = unit.toUcs4().value(0);
                break;
            }
            i += length;
        }
    }
    return result;
}

QByteArray DisplayToAnsi(const QString& text) {
    return DisplayToAnsi(text, AnsiCodePage()).bytes;
}
