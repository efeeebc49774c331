/*
 * Builds the week card from one ProfilePulse, at construction only. Whether the week is a record
 * is decided first and sets the gold border, the eyebrow, the number's colour and the tone handed
 * to the dots and the bar. The wide flag then picks the paddings, the font sizes and whether the
 * number stands beside the sentences or above them.
 */
#include "features/user/profile/widgets/pulse/week_pulse_board.h"

#include "core/widgets/profile_type.h"
#include "features/user/profile/widgets/profile_text_view.h"
#include "features/user/profile/widgets/pulse/pulse_parts.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kPulseWidePad = 24;
constexpr int kPulseNarrowPad = 20;

QMargins pulsePadding(bool wide)
{
    const int p = wide ? kPulseWidePad : kPulseNarrowPad;
    return {p, p, p, p};
}

// The box has no parent yet; the caller must add it to a layout, which takes it over.
QWidget *pulseSentences(const ProfilePulse &pulse, bool wide)
{
    auto *box = new QWidget;
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(profileTextView(pulse.headline(), ProfileType::title(wide ? 20 : 18)));
    v->addSpacing(ui::space::Px4);
    v->addWidget(profileTextView(pulse.support(), ProfileType::body(wide ? 14 : 13.5)));
    return box;
}
} // namespace

bool WeekPulseBoard::isRecord(const ProfilePulse &pulse)
{
    // Equalling the best week counts, so 640 against 640 is a record, but 0 against 0 is not. A
    // week of 50 with a best of 0 is one too, and that card is gold without a bar.
    return pulse.weekXp >= 1 && pulse.weekXp >= pulse.bestWeekXp;
}

QColor WeekPulseBoard::toneOf(const ProfilePulse &pulse, const QColor &accent)
{
    return isRecord(pulse) ? ui::color::Gold.color() : accent;
}

// The base class is initialised before the members, so the border asks isRecord() again instead of
// reading m_record.
WeekPulseBoard::WeekPulseBoard(const ProfilePulse &pulse, const QColor &accent, bool wide, QWidget *parent)
    : ProfileSurface(new QWidget, pulsePadding(wide), isRecord(pulse) ? std::optional<QColor>(ui::color::Gold.color()) : std::nullopt,
                     {}, parent),
      m_record(isRecord(pulse)), m_tone(toneOf(pulse, accent))
{
    setObjectName(QStringLiteral("WeekPulseBoard"));
    auto *column = new QVBoxLayout(child());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    auto *eyebrow = new QLabel(QStringLiteral("ESTA SEMANA"));
    eyebrow->setTextFormat(Qt::PlainText);
    const ProfileTextStyle eyebrowStyle = ProfileType::eyebrow(m_record ? ui::color::Gold.color() : ui::color::TextBody.color());
    QFont eyebrowFont = eyebrowStyle.font();
    eyebrow->setFont(eyebrowFont);
    QPalette palette = eyebrow->palette();
    // QLabel paints its text with the WindowText role, so the style's colour has to go there.
    palette.setColor(QPalette::WindowText, eyebrowStyle.color);
    eyebrow->setPalette(palette);
    eyebrow->setObjectName(QStringLiteral("PulseEyebrow"));
    top->addWidget(eyebrow);
    top->addStretch(1);
    top->addWidget(new PulseDaysChip(pulse, m_tone));
    column->addLayout(top);
    column->addSpacing(wide ? 18 : 14);

    // Unlike the dots and the bar, the number doesn't take the accent in an ordinary week.
    const QColor numberColor = m_record ? ui::color::Gold.color() : ui::color::TextPrimary.color();
    auto *number = new PulseBigNumber(pulse.weekXp, numberColor, wide ? 52 : 44);
    // Borrowed from the number widget, which owns it.
    m_number = number->number();
    if (wide) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(ui::space::Px24);
        row->addWidget(number, 0, Qt::AlignTop);
        row->addWidget(pulseSentences(pulse, wide), 1, Qt::AlignTop);
        column->addLayout(row);
    } else {
        column->addWidget(number);
        column->addSpacing(ui::space::Px12);
        column->addWidget(pulseSentences(pulse, wide));
    }
    if (pulse.bestWeekXp > 0) {
        column->addSpacing(wide ? 22 : 18);
        m_bar = new PulseRecordBar(pulse, m_tone);
        column->addWidget(m_bar);
    }
    // Spare height gathers at the bottom instead of spreading between the rows.
    column->addStretch(1);
}

} // namespace kelvra

#include "moc_week_pulse_board.cpp"
