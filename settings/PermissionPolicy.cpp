/*
 * Decides how a site's permission question is answered, from words that Of copies out of the
 * settings. For reads only that copy, so later changes to the settings do not reach it. Keys, enum
 * and arrays are matched by position alone.
 */
#include "settings/PermissionPolicy.h"

#include "platform/literals/StringLiterals.h"
#include "settings/ProgramSettings.h"

QString PermissionPolicy::KeyOf(SitePermission permission) {
    return Keys().at(static_cast<qsizetype>(permission));
}

const QStringList& PermissionPolicy::Keys() {
    static const QStringList keys = {u"notifications"_s,     u"camera"_s,    u"microphone"_s,
                                     u"camera+microphone"_s, u"screen"_s,    u"clipboard"_s,
                                     u"location"_s,          u"othersites"_s};
    return keys;
}

PermissionPolicy PermissionPolicy::Of(const ProgramSettings& settings) {
    PermissionPolicy policy;
    // In the enum's order: the members share one type, so a swap would compile and give one
    // permission another's word.
    policy.own = {settings.notifications,    settings.camera, settings.microphone,
                  settings.cameraMicrophone, settings.screen, settings.clipboard,
                  settings.location};
    for (std::size_t i = 0; i < Count; ++i)
        policy.managed[i] = settings.managed.contains(Keys().at(static_cast<qsizetype>(i)));
    policy.othersAsk = settings.otherSitesAsk;
    policy.othersManaged = settings.managed.contains(Keys().constLast());
    return policy;
}

PermissionPolicy::Decision PermissionPolicy::For(std::optional<SitePermission> permission,
                                                 bool ownSite) const {
    // No permission becomes Count, 7, one past the arrays' end; `named` then keeps both from being
    // indexed.
    const auto index = permission ? static_cast<std::size_t>(*permission) : Count;
    const bool named = index < Count;
    if (ownSite)
        return named ? Decision{own[index], managed[index]} : Decision{};
    // Never more than the deployment's own sites get.
    if (named && own[index] == PermissionAnswer::Block)
        return {PermissionAnswer::Block, managed[index]};
    if (!othersAsk)
        return {PermissionAnswer::Block, othersManaged};
    // An own-site "allow" ends here too: another site asking for an allowed camera gets an
    // unmanaged Ask.
    return {};
}
