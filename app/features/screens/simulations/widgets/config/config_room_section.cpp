/*
 * Shows one room size in four forms: a sentence, a slider, a number box and a painted row of
 * seats. setValues feeds them all from size and cap. A slider move is rounded and reported through
 * onChanged without touching the sentence, box or seats, so the host has to return the new size
 * through setValues. The seats are drawn by hand, and measuring and painting both take their
 * positions from place, so the height asked for fits what is drawn.
 */
#include "features/screens/simulations/widgets/config/config_room_section.h"

#include "core/utils/responsive.h"
#include "features/screens/simulations/widgets/config/config_slider.h"
#include "features/screens/simulations/widgets/config/config_text.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kGlyphCrown = 0xE1D6;
constexpr char32_t kGlyphInfo = 0xE0F9;
constexpr qreal kDiscWide = 24;
constexpr qreal kDiscNarrow = 20;
constexpr int kDiscWideFrom = 600;
constexpr qreal kDiscGap = ui::space::Px4;
constexpr qreal kHostRing = 1.5;
constexpr double kSeatFill = 0.25;
constexpr double kSeatBorder = 0.5;
constexpr double kHostFill = 0.3;
constexpr qreal kPillText = 11;
constexpr qreal kRoomLineText = 14;
constexpr qreal kRoomNoteText = 12;
constexpr int kRoomBoxWidth = 40;
constexpr int kRoomBoxHeight = 28;
constexpr int kMinDivisions = 1;
constexpr int kMaxDivisions = 48;
} // namespace

// ── seats ──  (♛)(·)(·)(·) … (·) [+5]
MembersPreview::MembersPreview(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void MembersPreview::setRoomSize(qint64 size)
{
    if (size == m_size)
        return;
    m_size = size;
    // Reads the new m_size through both helpers, so it must follow the assignment. A size of 25 is
    // described as "20 +5", a size of 10 as "10".
    setAccessibleDescription(QString::number(discCount()) + (pillText().isEmpty() ? QString() : QLatin1Char(' ') + pillText()));
    updateGeometry();
    update();
}

int MembersPreview::discCount() const
{
    // The host's disc remains even for a size of 0 or less. Limiting in 64 bits before the cast
    // keeps a huge size from being cut to a wrong int.
    return int(std::min<qint64>(std::max<qint64>(m_size, 1), kMaxDiscs));
}

QString MembersPreview::pillText() const
{
    return m_size > kMaxDiscs ? QStringLiteral("+%1").arg(m_size - kMaxDiscs) : QString();
}

qreal MembersPreview::disc() const
{
    // Worked out on each call and not stored, so measuring and painting follow the current width.
    return Responsive(this).width() >= kDiscWideFrom ? kDiscWide : kDiscNarrow;
}

qreal MembersPreview::pillWidth() const
{
    // Must be the font paintEvent draws the pill with, or the text would not fit its pill.
    const QFontMetricsF fm(ui::font(ui::TextStyle{kPillText, ui::FontWeight::Bold}));
    return fm.horizontalAdvance(pillText()) + 2 * ui::space::Px8;
}

// Fills rows from the left and wraps when the next item would pass the right edge. For discs of
// 24, a gap of 4 and a width of 100, the left edges are 0, 28 and 56; the fourth disc would end at
// 108, so it starts the next row at y 28.
QList<QPointF> MembersPreview::place(int width) const
{
    const qreal d = disc();
    QList<QPointF> out;
    qreal x = 0;
    qreal y = 0;
    const auto put = [&](qreal w) {
        // Testing x > 0 keeps an item wider than the whole width on its row instead of leaving an
        // empty row above it.
        if (x > 0 && x + w > width) {
            x = 0;
            y += d + kDiscGap;
        }
        out.append(QPointF(x, y));
        x += w + kDiscGap;
    };
    for (int i = 0; i < discCount(); ++i)
        put(d);
    // The pill has to be placed last: paintEvent takes its corner from points.last().
    if (!pillText().isEmpty())
        put(pillWidth());
    return out;
}

int MembersPreview::heightForWidth(int width) const
{
    const QList<QPointF> points = place(width);
    // The last item is on the lowest row, so its bottom edge is the total height: 28 + 24 = 52 for
    // two rows of 24-wide discs with a gap of 4. Rounding up keeps a fraction from being cut off.
    return points.isEmpty() ? 0 : int(std::ceil(points.last().y() + disc()));
}

QSize MembersPreview::sizeHint() const
{
    return {int(kDiscWide * 10), heightForWidth(int(kDiscWide * 10))};
}

void MembersPreview::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal d = disc();
    const QList<QPointF> points = place(width());
    for (int i = 0; i < discCount(); ++i) {
        const QRectF box(points[i], QSizeF(d, d));
        if (i == 0) {
            p.setPen(QPen(ui::color::Gold.color(), kHostRing));
            p.setBrush(ui::color::Gold.withAlpha(kHostFill).color());
            // Inset by half the pen, 0.75, so the whole ring stays inside the disc's box.
            p.drawEllipse(box.adjusted(kHostRing / 2, kHostRing / 2, -kHostRing / 2, -kHostRing / 2));
            ui::IconGlyph{kGlyphCrown, d * 0.55, ui::color::Gold}.paint(p, box);
        } else {
            p.setPen(QPen(ui::color::Accent.withAlpha(kSeatBorder).color(), ui::space::Hairline));
            p.setBrush(ui::color::Accent.withAlpha(kSeatFill).color());
            p.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }
    if (!pillText().isEmpty()) {
        const QRectF pill(points.last(), QSizeF(pillWidth(), d));
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color::Accent.withAlpha(kSeatFill).color());
        // Corner radii of half the height give the pill round ends that match the discs.
        p.drawRoundedRect(pill, d / 2, d / 2);
        p.setPen(ui::color::TextPrimary.color());
        p.setFont(ui::font(ui::TextStyle{kPillText, ui::FontWeight::Bold}));
        p.drawText(pill, Qt::AlignCenter, pillText());
    }
}

// ── the section ──
//   Até 10 pessoas na sala, você incluído
//   ━━━━━━━━━━━━━━━━━━●────  [10]
//   (♛)(·)(·)…
//   ⓘ Você entra automaticamente como host.
ConfigRoomSection::ConfigRoomSection(QWidget *parent) : QWidget(parent)
{
    m_line = configLabel(QString(), kRoomLineText, ui::color::TextPrimary, ui::FontWeight::Medium);
    m_slider = new ConfigSlider;
    m_slider->onChanged = [this](double v) {
        // The slider works in doubles; rounding makes 9.9999 a 10, where a plain cast would give
        // 9.
        if (onChanged)
            onChanged(qint64(std::llround(v)));
    };
    m_box = configLabel(QString(), kRoomLineText, ui::color::TextPrimary, ui::FontWeight::Bold);
    m_box->setWordWrap(false);
    m_box->setAlignment(Qt::AlignCenter);
    m_box->setFixedSize(kRoomBoxWidth, kRoomBoxHeight);
    // Without this a label doesn't paint its palette's Window colour, and the tint set below would
    // not show.
    m_box->setAutoFillBackground(true);
    QPalette pal = m_box->palette();
    pal.setColor(QPalette::Window, ui::color::Accent.withAlpha(0.25).color());
    m_box->setPalette(pal);
    m_preview = new MembersPreview;

    auto *sliderRow = new QHBoxLayout;
    sliderRow->setSpacing(ui::space::Gap);
    sliderRow->addWidget(m_slider, 1);
    sliderRow->addWidget(m_box);
    auto *info = new QHBoxLayout;
    info->setSpacing(ui::space::GapTight + 2);
    auto *icon = configLabel(QString(QChar(char16_t(kGlyphInfo))), kRoomNoteText, ui::color::TextMuted);
    // The glyph is a private code point set as label text, so it needs the icon font in place of
    // the text font configLabel was asked for.
    icon->setFont(ui::iconFont(kRoomNoteText + 2));
    icon->setWordWrap(false);
    info->addWidget(icon, 0, Qt::AlignTop);
    info->addWidget(configLabel(QStringLiteral("Você entra automaticamente como host."), kRoomNoteText, ui::color::TextMuted), 1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Gap);
    column->addWidget(m_line);
    column->addLayout(sliderRow);
    column->addWidget(m_preview);
    column->addLayout(info);
    setValues(m_values);
}

QString ConfigRoomSection::sizeLine(qint64 size)
{
    return QStringLiteral("Até %1 %2 na sala, você incluído").arg(size).arg(size == 1 ? QStringLiteral("pessoa") : QStringLiteral("pessoas"));
}

int ConfigRoomSection::divisionsFor(qint64 cap)
{
    // A cap of 10 gives 8 divisions over 2 to 10, one seat each. A cap of 2 would give 0 and is
    // raised to 1; a cap of 100 would give 98 and is held at 48, so a division then spans about
    // 2.04 seats.
    return int(std::clamp<qint64>(cap - 2, kMinDivisions, kMaxDivisions));
}

void ConfigRoomSection::setValues(const ConfigRoomValues &values)
{
    m_values = values;
    m_line->setText(sizeLine(values.size));
    m_box->setText(QString::number(values.size));
    // The range goes first so that the value meets the new bounds. Taking at least 2 as the upper
    // end keeps it from falling below the lower one: a cap of 1 gives 2 to 2.
    m_slider->setRange(2, double(std::max<qint64>(values.cap, 2)), divisionsFor(values.cap));
    m_slider->setValue(double(values.size));
    m_preview->setRoomSize(values.size);
}

} // namespace kelvra

#include "moc_config_room_section.cpp"
