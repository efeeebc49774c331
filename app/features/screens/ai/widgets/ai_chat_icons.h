#pragma once
// The AI chat's glyphs by role, one table for every view of the chat (line icons).

#include "platform/ui/icon_glyph.h"

#include <array>
#include <utility>

namespace kelvra::ai_icon {

inline constexpr ui::IconRef Copy{0xE09E};              // copy
inline constexpr ui::IconRef Check{0xE06C};             // check
inline constexpr ui::IconRef Flag{0xE0D1};              // flag
inline constexpr ui::IconRef Plus{0xE13D};              // plus
inline constexpr ui::IconRef Send{0xE04A};              // arrow-up
inline constexpr ui::IconRef Stop{0xE167};              // square
inline constexpr ui::IconRef Image{0xE0F6};             // image
inline constexpr ui::IconRef Question{0xE322};          // file-question
inline constexpr ui::IconRef Close{0xE1B2};             // x
inline constexpr ui::IconRef SidePanel{0xE12A};         // panel-left
inline constexpr ui::IconRef NewConversation{0xE40C};   // message-square-plus
inline constexpr ui::IconRef Search{0xE151};            // search
inline constexpr ui::IconRef SearchEmpty{0xE4AD};       // search-x
inline constexpr ui::IconRef Conversations{0xE40D};     // messages-square
inline constexpr ui::IconRef More{0xE0B6};              // ellipsis
inline constexpr ui::IconRef Pencil{0xE1F9};            // pencil
inline constexpr ui::IconRef Trash{0xE18E};             // trash-2
inline constexpr ui::IconRef Settings{0xE154};          // settings
inline constexpr ui::IconRef Loading{0xE10A};           // loader-circle
inline constexpr ui::IconRef Chevron{0xE06D};           // chevron-down
inline constexpr ui::IconRef Arrow{0xE049};             // arrow-right
inline constexpr ui::IconRef Lock{0xE10B};              // lock
inline constexpr ui::IconRef Sparkle{0xE412};           // sparkles
inline constexpr ui::IconRef StudyCycle{0xE145};        // refresh-cw
// The reply cards' roles.
inline constexpr ui::IconRef Questions{0xE1D0};         // list-checks
inline constexpr ui::IconRef Subject{0xE05F};           // book-open
inline constexpr ui::IconRef Topic{0xE17F};             // tag
inline constexpr ui::IconRef Olympiad{0xE373};          // trophy
inline constexpr ui::IconRef Difficulty{0xE1BF};        // gauge
inline constexpr ui::IconRef Person{0xE19F};            // user
inline constexpr ui::IconRef Group{0xE1A4};             // users
inline constexpr ui::IconRef Missing{0xE082};           // circle-help
inline constexpr ui::IconRef Review{0xE172};            // square-pen
// The empty chat's suggestions.
inline constexpr ui::IconRef WeekProgress{0xE191};      // trending-up
inline constexpr ui::IconRef DayPlan{0xE2B7};           // calendar-check
inline constexpr ui::IconRef Mistakes{0xE180};          // target
inline constexpr ui::IconRef FocusRoutine{0xE1E0};      // timer

// Every role with its name, for the check that the packed font has each glyph.
inline constexpr std::array<std::pair<const char *, ui::IconRef>, 37> kAll{{
    {"Copy", Copy},
    {"Check", Check},
    {"Flag", Flag},
    {"Plus", Plus},
    {"Send", Send},
    {"Stop", Stop},
    {"Image", Image},
    {"Question", Question},
    {"Close", Close},
    {"SidePanel", SidePanel},
    {"NewConversation", NewConversation},
    {"Search", Search},
    {"SearchEmpty", SearchEmpty},
    {"Conversations", Conversations},
    {"More", More},
    {"Pencil", Pencil},
    {"Trash", Trash},
    {"Settings", Settings},
    {"Loading", Loading},
    {"Chevron", Chevron},
    {"Arrow", Arrow},
    {"Lock", Lock},
    {"Sparkle", Sparkle},
    {"StudyCycle", StudyCycle},
    {"Questions", Questions},
    {"Subject", Subject},
    {"Topic", Topic},
    {"Olympiad", Olympiad},
    {"Difficulty", Difficulty},
    {"Person", Person},
    {"Group", Group},
    {"Missing", Missing},
    {"Review", Review},
    {"WeekProgress", WeekProgress},
    {"DayPlan", DayPlan},
    {"Mistakes", Mistakes},
    {"FocusRoutine", FocusRoutine},
}};

} // namespace kelvra::ai_icon
