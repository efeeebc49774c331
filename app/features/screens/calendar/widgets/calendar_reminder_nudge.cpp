/*
 * Shows one of three things: a pill with the number of active reminders, an invitation to switch
 * them on, or nothing. The constructor and update() store the event and the accept action, then
 * rebuild() reads the count from the controller, decides what to show and replaces the content
 * only if the kind or the text differs. Nothing here listens to the controller, so a changed count
 * appears with the next update().
 */
#include "features/screens/calendar/widgets/calendar_reminder_nudge.h"

#include "features/screens/calendar/controllers/calendar_notification_toggle.h"
#include "features/screens/calendar/widgets/calendar_filled_button.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QBoxLayout>
#include <QPainter>

namespace kelvra {

namespace {

constexpr char32_t kNudgeBellOff = 0xE059;
constexpr char32_t kNudgeBellOn = 0xE224;
constexpr ui::Rgba kNudgeInviteFill{0xFF211728};
constexpr ui::Rgba kNudgeInviteBorder{0x44ECC855};
constexpr ui::Rgba kNudgeBellTile{0x22ECC855};
constexpr ui::Rgba kNudgeAcceptText{0xFF1A1A1A};
constexpr int kNudgeTile = 40;
constexpr qreal kNudgeRadius = 16;
constexpr qreal kNudgePillFill = 0.12;
constexpr qreal kNudgePillBorder = 0.30;
constexpr ui::TextStyle kNudgeTitle{14, ui::FontWeight::Bold};
constexpr ui::TextStyle kNudgeLine{12, ui::FontWeight::Regular, 0, 1.35};
constexpr ui::TextStyle kNudgePill{12, ui::FontWeight::SemiBold};

// A rounded box in a fill and a border colour behind its children.
class NudgeBox : public QWidget {
public:
    NudgeBox(QColor fill, QColor border, qreal radius, QWidget *parent)
        : QWidget(parent), m_fill(std::move(fill)), m_border(std::move(border)), m_radius(radius)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_border, ui::space::Hairline));
        p.setBrush(m_fill);
        // The radius is capped at half the height, so a very large one gives round ends: a 28 px
        // high box never uses more than 14.
        const qreal r = std::min(m_radius, height() / 2.0);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
    }

private:
    QColor m_fill;
    QColor m_border;
    qreal m_radius;
};

// The gold "Pode" with dark text.
class NudgeAccept : public CalendarFilledButton {
public:
    NudgeAccept(std::function<void()> onTap, QWidget *parent)
        : CalendarFilledButton(QStringLiteral("Pode"), ui::color::Gold, 0, 13, std::move(onTap), parent)
    {
        // Fixed both ways, so the button keeps its own size and the texts beside it take the spare
        // width.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setTextColor(kNudgeAcceptText);
    }
};

} // namespace

// An exam gets the schedule of its reminders, naming the olympiad if there is one: with the short
// name "ABC" it reads "Te cutuco 7, 3 e 1 dia antes da ABC, e no dia." Other event types reuse the
// message of the toast for enabled reminders, so both say the same.
QString calendarInviteText(const CalendarEvent &event)
{
    if (event.type() == CalendarEventType::prova) {
        const QString tail = event.olympiad() ? QStringLiteral("antes da ") + event.olympiad()->shortName
                                              : QStringLiteral("antes dessa prova");
        return QStringLiteral("Te cutuco 7, 3 e 1 dia ") + tail + QStringLiteral(", e no dia.");
    }
    return calendarReminderEnabledToast(event.type()).message;
}

// Only 1 is singular. rebuild() calls it for counts from 1 up, so a zero never reaches the pill.
QString calendarActiveRemindersText(int count)
{
    return count == 1 ? QStringLiteral("1 lembrete ligado") : QStringLiteral("%1 lembretes ligados").arg(count);
}

CalendarReminderNudge::CalendarReminderNudge(CalendarController *controller, std::optional<CalendarEvent> countdownEvent,
                                             std::function<void()> onAccept, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Needs the layout set just above, since rebuild() puts its content into it.
    update(std::move(countdownEvent), std::move(onAccept));
}

// This hides QWidget::update(); a plain repaint of this widget has to name the base class.
void CalendarReminderNudge::update(std::optional<CalendarEvent> countdownEvent, std::function<void()> onAccept)
{
    m_event = std::move(countdownEvent);
    m_onAccept = std::move(onAccept);
    rebuild();
}

void CalendarReminderNudge::rebuild()
{
    // A controller that is gone counts as no reminders, which still leaves room for the
    // invitation.
    const int count = m_controller ? m_controller->activeRemindersCount() : 0;
    Shown shown = Shown::nothing;
    QString text;
    // Active reminders win over the invitation: with 2 active the pill appears even if an event
    // and an accept action are given. The invitation needs both of these, otherwise nothing is
    // shown.
    if (count >= 1) {
        shown = Shown::pill;
        text = calendarActiveRemindersText(count);
    } else if (m_event && m_onAccept) {
        shown = Shown::invite;
        text = calendarInviteText(*m_event);
    }
    // An unchanged result keeps the widgets as they are. m_content is null before the first build
    // and while nothing is shown; those cases go on, where deleting null has no effect and the
    // visibility is set again.
    if (shown == m_shown && text == m_text && m_content)
        return;
    m_shown = shown;
    m_text = text;
    // Deleting the content takes its child widgets along, the accept button included, so m_accept
    // must be cleared with it. Qt's layout drops a deleted widget by itself.
    delete m_content;
    m_content = nullptr;
    m_accept = nullptr;
    // An empty nudge is hidden altogether, so a surrounding layout gives it no space.
    setVisible(shown != Shown::nothing);
    if (shown == Shown::nothing)
        return;

    if (shown == Shown::pill) {
        // The plain wrapper takes the full width, while the stretch after the pill keeps the pill
        // at its natural width on the left.
        m_content = new QWidget(this);
        auto *line = new QHBoxLayout(m_content);
        line->setContentsMargins(0, 0, 0, 0);
        const QColor green = ui::color::Success;
        auto *pill = new NudgeBox(ui::withAlpha(green, kNudgePillFill), ui::withAlpha(green, kNudgePillBorder), ui::radius::Pill,
                                  m_content);
        auto *row = new QHBoxLayout(pill);
        row->setContentsMargins(ui::space::Px12, ui::space::Px6, ui::space::Px14, ui::space::Px6);
        row->setSpacing(ui::space::Px6);
        row->addWidget(new ui::IconGlyphView(ui::IconGlyph{kNudgeBellOn, 14, green}, pill));
        auto *label = new ui::TextBlockView(text, kNudgePill, green, 1, pill);
        // Stops the layout from widening or squeezing the label, so the pill fits its text.
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        row->addWidget(label);
        line->addWidget(pill);
        line->addStretch(1);
        ui::setAccessibleRole(pill, QAccessible::StaticText);
        // The pill is announced as one static text in the words it shows.
        pill->setAccessibleName(text);
    } else {
        auto *card = new NudgeBox(kNudgeInviteFill, kNudgeInviteBorder, kNudgeRadius, this);
        m_content = card;
        auto *row = new QHBoxLayout(card);
        row->setContentsMargins(ui::space::Px14, ui::space::Px12, ui::space::Px12, ui::space::Px12);
        row->setSpacing(ui::space::Px12);
        // The outline is transparent, so the tile shows only its fill behind the bell.
        auto *tile = new NudgeBox(kNudgeBellTile, Qt::transparent, ui::radius::Card, card);
        tile->setFixedSize(kNudgeTile, kNudgeTile);
        auto *tileBox = new QHBoxLayout(tile);
        tileBox->setContentsMargins(0, 0, 0, 0);
        tileBox->addWidget(new ui::IconGlyphView(ui::IconGlyph{kNudgeBellOff, 20, ui::color::Gold}, tile), 0, Qt::AlignCenter);
        row->addWidget(tile, 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(ui::space::GapText);
        texts->addWidget(new ui::TextBlockView(QStringLiteral("Quer que eu te avise?"), kNudgeTitle, ui::color::TextPrimary, 1, card));
        texts->addWidget(new ui::TextBlockView(text, kNudgeLine, ui::color::TextBody, 0, card));
        // The texts take all the width that the bell tile and the button leave over.
        row->addLayout(texts, 1);
        auto *accept = new NudgeAccept(m_onAccept, card);
        // Remembered only for the invitation; in the other two states m_accept stays null.
        m_accept = accept;
        row->addWidget(accept, 0, Qt::AlignVCenter);
        ui::setAccessibleRole(card, QAccessible::Grouping);
        card->setAccessibleName(QStringLiteral("Quer que eu te avise?"));
        card->setAccessibleDescription(text);
    }
    // The old content is already gone here, so the column holds a single widget at a time.
    layout()->addWidget(m_content);
}

} // namespace kelvra

#include "moc_calendar_reminder_nudge.cpp"
