// The organisation's word on what sites may ask for: for each permission a site may ask
// ("notifications", "camera", "microphone", "camera+microphone", "screen", "clipboard",
// "location") "allow", "ask" or "block" for the deployment's own sites (ask by default), and
// "othersites", "ask" or "block": whether any other site may ask at all (ask by default).
// Keys of the organisation's policy files only, managed or recommended.
//
// What holds for a question (For): a site of the deployment's own gets its permission's word; a
// question no key names (the pointer lock, the local fonts) is asked. Any other site never gets
// more than the deployment's own: it is asked, unless "othersites" is "block" or its
// permission's word is "block", and never allowed unasked. A managed word holds over whatever
// the user answered before; a recommended one only where the user has not answered.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <optional>

struct ProgramSettings;

enum class SitePermission {
    Notifications,
    Camera,
    Microphone,
    CameraAndMicrophone,
    Screen, // with or without its sound
    Clipboard,
    Location,
};

enum class PermissionAnswer { Ask, Allow, Block };

struct PermissionPolicy {
    static constexpr std::size_t Count = 7;

    // The key of a permission, as the policy files write it.
    static QString KeyOf(SitePermission permission);
    // Every permission's key, in the enum's order, and "othersites" last.
    static const QStringList& Keys();
    // The policy the settings hold (each key's member), and which of its keys are managed.
    static PermissionPolicy Of(const ProgramSettings& settings);

    // The word for each permission, for the deployment's own sites, and whether the
    // organisation manages it.
    std::array<PermissionAnswer, Count> own{};
    std::array<bool, Count> managed{};
    // Whether other sites may ask, and whether that is managed.
    bool othersAsk = true;
    bool othersManaged = false;

    struct Decision {
        PermissionAnswer answer = PermissionAnswer::Ask;
        bool managed = false; // holds over the user's earlier answers
        bool operator==(const Decision&) const = default;
    };
    // What holds for a question of `permission` (none: one that no key names) from a site that
    // is the deployment's own (`ownSite`) or not.
    Decision For(std::optional<SitePermission> permission, bool ownSite) const;
};
