/*
 * Lays the event detail out as a fixed top bar over a scroll area. The constructor does all the
 * building: it fills the bar from left to right, handing the two callbacks to the buttons, and
 * lets addEventDetailContent fill the scrolled body in its panel form. Afterwards setReminderOn
 * passes a changed flag to the bell, and the line under the bar is painted by the panel itself.
 */
#include "features/screens/calendar/widgets/event_detail_panel.h"

#include "core/widgets/app_bar_icon_button.h"
#include "features/screens/calendar/widgets/calendar_bell_button.h"
#include "features/screens/calendar/widgets/event_detail_content.h"
#include "platform/ui/text_block_view.h"

#include <QBoxLayout>
#include <QPainter>
#include <QScrollArea>

namespace kelvra {

namespace {

// Used for the bar and for the line in paintEvent, which must agree.
constexpr int kPanelBarHeight = 46;
constexpr int kPanelButton = 32;
constexpr char32_t kPanelCloseGlyph = 0xE1B2;
constexpr ui::TextStyle kPanelBarTitle{13, ui::FontWeight::SemiBold};

// The 3 × 16 accent bar before the top bar's title.
class PanelAccentBar : public QWidget {
public:
    PanelAccentBar(const QColor &accent, QWidget *parent) : QWidget(parent), m_accent(accent) { setFixedSize(3, 16); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_accent);
        // A radius of 1.5 is half the 3 px width, so the ends are fully round.
        p.drawRoundedRect(QRectF(rect()), 1.5, 1.5);
    }

private:
    QColor m_accent;
};

} // namespace

EventDetailPanel::EventDetailPanel(const CalendarEvent &event, std::function<void()> onClose, bool reminderOn,
                                   std::function<void()> onToggleNotification, QWidget *parent)
    : QWidget(parent), m_event(event)
{
    const QColor accent = calendarEventTypeColor(event.type());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setFixedHeight(kPanelBarHeight);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(ui::space::Px16, 0, ui::space::Px8, 0);
    barRow->setSpacing(ui::space::Px8);
    barRow->addWidget(new PanelAccentBar(accent, bar));
    barRow->addWidget(new ui::TextBlockView(QStringLiteral("Detalhes do evento"), kPanelBarTitle, ui::color::TextPrimary, 1, bar), 1,
                      Qt::AlignVCenter);
    // An empty function means no bell. The test has to come before the move below, which leaves
    // onToggleNotification in an unspecified state.
    if (onToggleNotification) {
        CalendarBellStyle style{.size = kPanelButton,
                                .radius = ui::radius::Control,
                                .glyphPx = 18,
                                .onFillAlpha = 0,
                                .onBorderAlpha = 0,
                                .offFill = Qt::transparent,
                                .offBorder = Qt::transparent,
                                .offGlyph = ui::withAlpha(ui::color::TextBody, 0.5),
                                .glyphSwap = true,
                                .tooltip = true};
        m_bell = new CalendarBellButton(style, reminderOn, accent, std::move(onToggleNotification), bar);
        barRow->addWidget(m_bell);
    }
    auto *close = new AppBarIconButton(kPanelCloseGlyph, QStringLiteral("Fechar"), bar);
    close->setIcon(18, ui::color::TextBody);
    close->setMinimumSize(kPanelButton, kPanelButton);
    close->onPressed = std::move(onClose);
    barRow->addWidget(close);
    column->addWidget(bar);

    QScrollArea *scroll = calendarScrollArea(this, true);
    auto *body = new QWidget(scroll);
    body->setAutoFillBackground(false);
    auto *content = new QVBoxLayout(body);
    content->setContentsMargins(ui::space::Px20, ui::space::Px20, ui::space::Px20, ui::space::Px24);
    content->setSpacing(0);
    addEventDetailContent(content, event, EventDetailForm::panel);
    // Takes the spare height, so a short event stays at the top.
    content->addStretch(1);
    // The body already has its layout here, as QScrollArea requires; a layout added afterwards
    // would not show. From now on the scroll area owns the body.
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
}

void EventDetailPanel::setReminderOn(bool on)
{
    // m_bell is null when the panel was built without a toggle, and the call then does nothing.
    if (m_bell)
        m_bell->setOn(on);
}

void EventDetailPanel::paintEvent(QPaintEvent *)
{
    // The top bar's hairline.
    QPainter p(this);
    // With a bar 46 high the 1 px line lies at y = 45, beneath the bar widget; it can be seen
    // because the bar fills no background.
    p.fillRect(QRect(0, kPanelBarHeight - ui::space::Hairline, width(), ui::space::Hairline), ui::color::Hairline);
}

} // namespace kelvra

#include "moc_event_detail_panel.cpp"
