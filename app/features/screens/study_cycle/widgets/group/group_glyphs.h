#pragma once
// The line icons of the group detail screen (code points of the packed icon font) and the
// small helpers its cards share: a glyph view that ignores the pointer, the readable form
// of a group's colour and the colour of a number of days to the exam.

#include "core/theme/app_theme.h"
#include "core/models/parse_hex_color.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "platform/ui/icon_glyph_view.h"

#include <QColor>
#include <cmath>

namespace kelvra::groupui {

namespace glyph {
inline constexpr char32_t Archive = 0xE041;
inline constexpr char32_t ArchiveRestore = 0xE2CD;
inline constexpr char32_t ArrowUpDown = 0xE37D;
inline constexpr char32_t ArrowUpToLine = 0xE45B;
inline constexpr char32_t BookOpen = 0xE05F;
inline constexpr char32_t Calendar = 0xE063;
inline constexpr char32_t CalendarClock = 0xE304;
inline constexpr char32_t ChartColumn = 0xE2A3;
inline constexpr char32_t Check = 0xE06C;
inline constexpr char32_t CheckCheck = 0xE38E;
inline constexpr char32_t ChevronDown = 0xE06D;
inline constexpr char32_t ChevronRight = 0xE06F;
inline constexpr char32_t CircleCheck = 0xE226;
inline constexpr char32_t ClipboardCheck = 0xE219;
inline constexpr char32_t Clock = 0xE087;
inline constexpr char32_t EllipsisVertical = 0xE0B7;
inline constexpr char32_t EyeOff = 0xE0BB;
inline constexpr char32_t FileDown = 0xE318;
inline constexpr char32_t Flame = 0xE0D2;
inline constexpr char32_t Hourglass = 0xE296;
inline constexpr char32_t Layers = 0xE529;
inline constexpr char32_t Link = 0xE102;
inline constexpr char32_t ListChecks = 0xE1D0;
inline constexpr char32_t ListPlus = 0xE23F;
inline constexpr char32_t Mountain = 0xE231;
inline constexpr char32_t Pencil = 0xE1F9;
inline constexpr char32_t PieChart = 0xE06B;
inline constexpr char32_t Pin = 0xE259;
inline constexpr char32_t Play = 0xE13C;
inline constexpr char32_t Plus = 0xE13D;
inline constexpr char32_t RefreshCw = 0xE145;
inline constexpr char32_t RotateCcw = 0xE148;
inline constexpr char32_t Ruler = 0xE14B;
inline constexpr char32_t SearchX = 0xE4AD;
inline constexpr char32_t Sprout = 0xE1EB;
inline constexpr char32_t StickyNote = 0xE303;
inline constexpr char32_t Timer = 0xE1E0;
inline constexpr char32_t Trash = 0xE18E;
inline constexpr char32_t TrendingUp = 0xE191;
inline constexpr char32_t TriangleAlert = 0xE193;
inline constexpr char32_t Undo = 0xE2A1;
inline constexpr char32_t Upload = 0xE19E;
} // namespace glyph

inline QWidget *glyphView(char32_t code, qreal size, QColor color)
{
    auto *view = new ui::IconGlyphView(ui::IconGlyph{code, size, color});
    view->setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

inline QColor groupColor(const QString &hex)
{
    return parseHexColor(hex).color();
}

inline QColor readable(const QColor &color)
{
    return AppTheme::readableOnDark(color);
}

inline QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// Days to an exam: 0 or fewer red, 1 to 7 orange, 8 to 30 gold, more than 30 green.
inline QColor daysColor(int days)
{
    if (days <= 0)
        return cyclehome::Red.color();
    if (days <= 7)
        return cyclehome::Orange.color();
    if (days <= 30)
        return cyclehome::Gold.color();
    return cyclehome::Green.color();
}

inline int px(double v)
{
    return int(std::lround(v));
}

} // namespace kelvra::groupui
