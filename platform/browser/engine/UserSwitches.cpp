/*
 * Decides, by name alone, which of a user's engine switches survive a managed key. Split cuts the
 * variable's text into words, KeptUnderPolicy judges one word at a time, and WhyLeftOut words the
 * refusal. Both of these rest on Touches, which sorts a name into the areas an organisation
 * manages. What follows a switch's "=" is not looked at.
 */
#include "platform/browser/engine/UserSwitches.h"

#include "platform/literals/StringLiterals.h"

#include <initializer_list>

namespace UserSwitches {

namespace {

// The switch's name: without its leading dashes and its value.
QString Name(const QString& engineSwitch) {
    QString name = engineSwitch;
    // Every leading dash goes, so "-use-gl=egl" and "--use-gl=egl" both give "use-gl".
    while (name.startsWith(u'-'))
        name.remove(0, 1);
    return name.section(u'=', 0, 0);
}

// Matches parts of a name, so one entry covers a family of switches: "sandbox" finds both
// "no-sandbox" and "disable-setuid-sandbox".
bool AnyOf(const QString& name, std::initializer_list<QStringView> parts) {
    for (QStringView part : parts)
        if (name.contains(part, Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

const QStringList& Kept() {
    // These are whole names in exact case, unlike the parts Touches looks for: "v" lets only "v"
    // through. A new entry must be a name without dashes or value.
    static const QStringList kept = {
        // Drawing and the GPU.
        u"disable-gpu"_s,
        u"disable-gpu-compositing"_s,
        u"disable-gpu-rasterization"_s,
        u"enable-gpu-rasterization"_s,
        u"ignore-gpu-blocklist"_s,
        u"disable-software-rasterizer"_s,
        u"enable-zero-copy"_s,
        u"num-raster-threads"_s,
        u"use-gl"_s,
        u"use-angle"_s,
        // Scale, colours, scrolling, fonts, touch.
        u"force-device-scale-factor"_s,
        u"force-color-profile"_s,
        u"disable-smooth-scrolling"_s,
        u"enable-smooth-scrolling"_s,
        u"font-render-hinting"_s,
        u"disable-font-subpixel-positioning"_s,
        u"touch-events"_s,
        u"force-renderer-accessibility"_s,
        // The engine's own log, and how many renderers it runs.
        u"enable-logging"_s,
        u"log-level"_s,
        u"v"_s,
        u"vmodule"_s,
        u"renderer-process-limit"_s,
    };
    return kept;
}

QStringList Split(const QByteArray& flags) {
    QStringList words;
    QString word;
    bool quoted = false, inWord = false;
    for (const QChar c : QString::fromLocal8Bit(flags)) {
        // A quote opens or closes a stretch where spaces do not split and is itself dropped:
        // --a="b c" --d gives "--a=b c" and "--d". A quote left open runs to the end of the text.
        if (c == u'"') {
            quoted = !quoted;
            inWord = true;
        } else if (c == u' ' && !quoted) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord && !word.isEmpty())
        words << word;
    return words;
}

QString Touches(const QString& engineSwitch) {
    const QString name = Name(engineSwitch);
    // The first group that matches names the switch, so the order of the tests matters for a name
    // that fits two.
    if (AnyOf(name, {u"proxy", u"host-resolver-rules", u"host-rules"}))
        return u"the proxy"_s;
    // The dash in "cert-" and "-cert" keeps a word that merely contains "cert", such as "concert",
    // from matching.
    if (AnyOf(name, {u"certificate", u"cert-", u"-cert", u"ssl", u"hsts", u"insecure",
                     u"force-quic", u"spki"}))
        return u"the certificates"_s;
    if (AnyOf(name, {u"sandbox", u"zygote", u"single-process", u"seccomp"}))
        return u"the sandbox"_s;
    if (AnyOf(name, {u"remote-debugging", u"remote-allow-origins", u"devtools"}))
        return u"remote debugging"_s;
    return {};
}

bool KeptUnderPolicy(const QString& engineSwitch, bool root) {
    // A word without a dash is no switch and is refused for root as well.
    if (!engineSwitch.startsWith(u'-'))
        return false;
    // Must come before the test of the list, which holds no sandbox switch and would refuse them
    // all.
    if (root && Touches(engineSwitch) == u"the sandbox")
        return true;
    // No name now on the list touches a managed area; the second test holds back one that is added
    // later and does.
    return Kept().contains(Name(engineSwitch)) && Touches(engineSwitch).isEmpty();
}

// Meant for a switch KeptUnderPolicy has refused; it does not check that, and would call a kept
// "--disable-gpu" not on the list.
QString WhyLeftOut(const QString& engineSwitch) {
    const QString touches = Touches(engineSwitch);
    return touches.isEmpty() ? u"not on the list of switches kept"_s : u"it touches "_s + touches;
}

std::vector<std::pair<const char*, QString>> VariablesLeftOut(bool root) {
    std::vector<std::pair<const char*, QString>> variables = {
        {"QTWEBENGINE_REMOTE_DEBUGGING", u"remote debugging"_s}};
    if (!root)
        variables.emplace_back("QTWEBENGINE_DISABLE_SANDBOX", u"the sandbox"_s);
    return variables;
}

} // namespace UserSwitches
