// Who may do what: every kind of request that the road tells apart, and what each needs before it is served.
// docs/request-road.md shows the same table in words.
#pragma once

#include <array>
#include <cstddef>

enum class RequestKind {
    PageView,         // a GET that names no operation, fragment, action or ping destination: what a link opens
    LanguageChoice,   // a post to the log-in page's language path
    LogIn,            // "CreateSession"
    PasswordChange,   // "ModifyPwd"
    StatusPoll,       // the fragments that follow a reboot, an upgrade or provisioning
    UnnamedFragment,  // "GetDivContent" without a fragment name
    Fragment,         // any other fragment
    FirmwareImage,    // "Upgrade"
    Act,              // any other operation, a ping destination, or a post without one
    DoorRequest,      // an action that another system may send without a session (door opening, LEDs)
    Action,           // any other action, or a key of the web phone
    Fetch,            // a download or a contact's photo, which the web server asks about before it hands it out
};

// When a rule is checked.
enum class When {
    Never,
    WithSession,  // when the request carries a session, a temporary one too
    Always,
};

// What a request gets from a browser that has not logged in.
enum class WithoutLogin {
    LogInPage,
    EmptyFragment,    // the answer that tells a page that its session has ended
    Served,           // the language choice, the log-in and the password change are checked on their own
    StatusPagesOnly,  // served by a page that answers status polls; elsewhere the empty fragment
    MinusOne,         // an action's answer "-1"
    Forbidden,
};

// While the firmware is being upgraded.
enum class WhileUpgrading {
    Answered,
    AnsweredWithLogin,  // with a real log-in, not the session that follows a reboot
    PhoneInUse,         // the page that says that the device is busy
};

struct RoadRule {
    RequestKind kind;
    WithoutLogin withoutLogin;
    When mark;       // of the interface's own scripts (X-Requested-With); a door request without it loses its session
    When ownOrigin;  // as far as the browser tells: Sec-Fetch-Site, else Origin
    bool ownHost;    // a Host that is an address, "localhost" or the device's own name
    WhileUpgrading whileUpgrading;
};

// In the order of RequestKind.
inline constexpr auto kRoadRules = [] {
    using enum RequestKind;
    using enum WithoutLogin;
    using enum When;
    using enum WhileUpgrading;
    return std::to_array<RoadRule>({
        // clang-format off
        // kind            without a log-in  mark         own origin   own host  while upgrading
        {PageView,         LogInPage,        Never,       Never,       true,     PhoneInUse},
        {LanguageChoice,   Served,           WithSession, WithSession, true,     PhoneInUse},
        {LogIn,            Served,           Always,      Always,      true,     PhoneInUse},
        {PasswordChange,   Served,           Always,      Always,      true,     PhoneInUse},
        {StatusPoll,       StatusPagesOnly,  WithSession, WithSession, true,     Answered},
        {UnnamedFragment,  StatusPagesOnly,  WithSession, WithSession, true,     AnsweredWithLogin},
        {Fragment,         EmptyFragment,    WithSession, WithSession, true,     AnsweredWithLogin},
        {FirmwareImage,    LogInPage,        WithSession, WithSession, true,     AnsweredWithLogin},
        {Act,              LogInPage,        WithSession, WithSession, true,     PhoneInUse},
        {DoorRequest,      Served,           WithSession, WithSession, true,     Answered},
        {Action,           MinusOne,         WithSession, WithSession, true,     Answered},
        {Fetch,            Forbidden,        Never,       Always,      true,     Answered},
        // clang-format on
    });
}();

constexpr const RoadRule& RuleOf(RequestKind kind) { return kRoadRules[static_cast<size_t>(kind)]; }

constexpr bool Applies(When when, bool hasSession) {
    return when == When::Always || (when == When::WithSession && hasSession);
}

static_assert([] {
    for (size_t i = 0; i < std::size(kRoadRules); ++i) {
        if (static_cast<size_t>(kRoadRules[i].kind) != i) return false;
    }
    return true;
}());
