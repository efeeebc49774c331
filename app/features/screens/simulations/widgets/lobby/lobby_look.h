#pragma once
// What the lobby's panels share: their glyphs (code points of the line-icon font), the
// colours that carry a meaning in the waiting room, and two small builders (a glyph
// label, and the rule for how many placeholder rows a list of members gets).

#include "platform/ui/tokens.h"

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace kelvra::lobby {

inline constexpr char32_t kGlyphUsers = 0xE1A4;      // users
inline constexpr char32_t kGlyphUser = 0xE19F;       // user
inline constexpr char32_t kGlyphCrown = 0xE1D6;      // crown
inline constexpr char32_t kGlyphKick = 0xE1A3;       // user-x
inline constexpr char32_t kGlyphCode = 0xE0EF;       // hash
inline constexpr char32_t kGlyphCopy = 0xE09E;       // copy
inline constexpr char32_t kGlyphSend = 0xE152;       // send
inline constexpr char32_t kGlyphFollow = 0xE1A2;     // user-plus
inline constexpr char32_t kGlyphQr = 0xE1DF;         // qr-code
inline constexpr char32_t kGlyphLink = 0xE102;       // link
inline constexpr char32_t kGlyphRefresh = 0xE145;    // refresh-cw
inline constexpr char32_t kGlyphStart = 0xE13C;      // play
inline constexpr char32_t kGlyphInfo = 0xE0F9;       // info
inline constexpr char32_t kGlyphNote = 0xE117;       // message-square
inline constexpr char32_t kGlyphChevron = 0xE06F;    // chevron-right
inline constexpr char32_t kGlyphOptions = 0xE0B7;    // ellipsis-vertical
inline constexpr char32_t kGlyphEdit = 0xE172;       // square-pen
inline constexpr char32_t kGlyphExtend = 0xE667;     // clock-plus
inline constexpr char32_t kGlyphClose = 0xE084;      // circle-x
inline constexpr char32_t kGlyphLeave = 0xE10E;      // log-out
inline constexpr char32_t kGlyphClock = 0xE087;      // clock
inline constexpr char32_t kGlyphQuestions = 0xE0CC;  // file-text
inline constexpr char32_t kGlyphLevel = 0xE529;      // layers
inline constexpr char32_t kGlyphStage = 0xE0D1;      // flag
inline constexpr char32_t kGlyphYear = 0xE063;       // calendar
inline constexpr char32_t kGlyphEnem = 0xE234;       // graduation-cap
inline constexpr char32_t kGlyphTrophy = 0xE373;     // trophy
inline constexpr char32_t kGlyphAlert = 0xE077;      // circle-alert
inline constexpr char32_t kGlyphShare = 0xE156;      // share-2

// The colours of the waiting room's states.
inline constexpr ui::Rgba kViolet = ui::color::Accent;   // not yet full, primary actions, the viewer
inline constexpr ui::Rgba kGold = ui::color::Gold;       // host, the code, the new-code action
inline constexpr ui::Rgba kGreen = ui::color::Success;   // full, presence, sharing
inline constexpr ui::Rgba kRed = ui::color::Danger;      // removal and destructive options
inline constexpr ui::Rgba kBlue = ui::color::Info;       // invite, QR and link actions
inline constexpr ui::Rgba kGrey = ui::color::TextMuted;  // disabled or muted

[[nodiscard]] QString glyphText(char32_t glyph);
// A label showing one glyph at px in colour.
[[nodiscard]] QLabel *glyphLabel(char32_t glyph, qreal px, const QColor &color, QWidget *parent = nullptr);

// The free places of a list: up to five placeholder rows, then one line for the rest.
struct FreeSlots {
    int placeholders = 0;
    int beyond = 0; // places past the placeholders; a "+N vagas disponíveis" line when above 0
};
[[nodiscard]] FreeSlots freeSlots(qint64 limit, qint64 members);
// "+3 vagas disponíveis".
[[nodiscard]] QString beyondLine(int beyond);

} // namespace kelvra::lobby
