/*
 * Builds the body that the panel and the sheet of an event's detail share. addEventDetailContent
 * looks up the form's measures and appends the pieces to the caller's column; eventDetailRows
 * decides which facts appear and detailRowWidget lays each one out. The small painted widgets get
 * their colours and sizes in their constructors and know nothing of the event. Gaps are added as
 * explicit spacings, so the column should itself have a spacing of 0. The last functions are
 * helpers that can be used on their own.
 */
#include "features/screens/calendar/widgets/event_detail_content.h"

#include "core/utils/open_url.h"
#include "core/widgets/app_message.h"
#include "features/screens/calendar/models/calendar_date_texts.h"
#include "features/screens/calendar/widgets/calendar_countdown_banner.h"
#include "features/screens/calendar/widgets/calendar_event_badge.h"
#include "features/screens/calendar/widgets/calendar_event_meta_chips.h"
#include "features/screens/calendar/widgets/calendar_filled_button.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>

namespace kelvra {

namespace {

// calendar, clock, hourglass, user-check, user, school, external-link
constexpr char32_t kDetailDateGlyph = 0xE063;
constexpr char32_t kDetailTimeGlyph = 0xE087;
constexpr char32_t kDetailDurationGlyph = 0xE296;
constexpr char32_t kDetailSignUpGlyph = 0xE1A0;
constexpr char32_t kDetailStudentGlyph = 0xE19F;
constexpr char32_t kDetailSchoolGlyph = 0xE3E3;
constexpr char32_t kDetailLinkGlyph = 0xE0B9;

constexpr ui::Rgba kDetailPillFill{0xFF3A2F40}; // the dark theme's secondary container
constexpr ui::Rgba kDetailCardFill{0xFF1F1F1F};  // the dark theme's low container surface
constexpr ui::TextStyle kDetailPillText{11, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kDetailOlympiad{13, ui::FontWeight::Medium};
constexpr ui::TextStyle kDetailRowLabel{11, ui::FontWeight::Medium};
constexpr ui::TextStyle kDetailRowValue{14, ui::FontWeight::SemiBold};

// Filled by position in detailMeasures, so a field added or moved here needs the same change in
// both lists there.
struct DetailMeasures {
    int tile;
    qreal tileRadius;
    int badgeGap;
    int olympiadLines;
    ui::TextStyle title;
    ui::TextStyle descriptionLabel;
    ui::TextStyle description;
    // Extra space below the description: 0 in the panel, Px20 in the sheet, on top of the gap
    // before the link button.
    int afterDescription;
    qreal linkPx;
};

DetailMeasures detailMeasures(EventDetailForm form)
{
    if (form == EventDetailForm::panel)
        return {44, 12, 6, 1, ui::TextStyle{20, ui::FontWeight::Bold, -0.2, 1.3}, ui::textStyle(ui::FontRole::LabelMedium),
                ui::TextStyle{13, ui::FontWeight::Regular, 0, 1.65}, 0, 13};
    return {48, 14, 8, 2, ui::TextStyle{20, ui::FontWeight::Bold, 0, 1.35}, ui::textStyle(ui::FontRole::LabelLarge),
            ui::TextStyle{14, ui::FontWeight::Regular, 0, 1.55}, ui::space::Px20, 14};
}

// A tinted square with a glyph in the accent.
class DetailGlyphBox : public QWidget {
public:
    DetailGlyphBox(int size, qreal radius, qreal alpha, char32_t glyph, qreal glyphPx, const QColor &accent, QWidget *parent)
        : QWidget(parent), m_radius(radius), m_alpha(alpha), m_glyph{glyph, glyphPx, accent}
    {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withAlpha(m_glyph.color, m_alpha));
        // An alpha of 0 leaves the bare glyph, as the panel's info rows use it.
        if (m_alpha > 0)
            p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
        m_glyph.paint(p, QRectF(rect()));
    }

private:
    qreal m_radius;
    qreal m_alpha;
    ui::IconGlyph m_glyph;
};

// A 1 px line, indented on both sides.
class DetailDivider : public QWidget {
public:
    DetailDivider(int indent, QWidget *parent) : QWidget(parent), m_indent(indent) { setFixedHeight(ui::space::Hairline); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // With an indent of 14 and a width of 300 the line starts at x = 14 and is 272 px long.
        p.fillRect(QRect(m_indent, 0, width() - 2 * m_indent, height()), ui::withAlpha(ui::color::Outline, 0.6));
    }

private:
    int m_indent;
};

// The panel's bordered card around the info rows.
class DetailInfoCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(kDetailCardFill));
        p.setPen(QPen(ui::withAlpha(ui::color::Outline, 0.35), ui::space::Hairline));
        // The half-pixel inset centres the 1 px border on whole pixels; without it half the stroke
        // would fall outside the widget and be cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Px10, ui::radius::Px10);
    }
};

// Lays out the icon, label and value of one fact. In the panel the row brings its own padding, as
// it sits in a card without margins, and a bare 16 px icon box at the top; in the sheet it has no
// padding and a tinted 32 px box, centred vertically. The widget belongs to parent, and the caller
// places it.
QWidget *detailRowWidget(const EventDetailRow &row, EventDetailForm form, const QColor &accent, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *h = new QHBoxLayout(w);
    h->setSpacing(ui::space::Gap);
    if (form == EventDetailForm::panel) {
        h->setContentsMargins(ui::space::Px14, ui::space::Px12, ui::space::Px14, ui::space::Px12);
        h->addWidget(new DetailGlyphBox(16, 0, 0, row.icon, 15, accent, w), 0, Qt::AlignTop);
    } else {
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(new DetailGlyphBox(32, ui::radius::Control, 0.10, row.icon, 16, accent, w), 0, Qt::AlignVCenter);
    }
    auto *v = new QVBoxLayout;
    v->setSpacing(ui::space::Px2);
    v->addWidget(new ui::TextBlockView(row.label, kDetailRowLabel, ui::color::TextMuted, 1, w));
    v->addWidget(new ui::TextBlockView(row.value, kDetailRowValue, ui::color::TextPrimary, 0, w));
    h->addLayout(v, 1);
    ui::setAccessibleRole(w, QAccessible::StaticText);
    // Label and value are announced as one text, such as "Inscrição por: Aluno".
    w->setAccessibleName(row.label + QStringLiteral(": ") + row.value);
    return w;
}

} // namespace

// The date and sign-up rows are unconditional, so the list has two to four rows; an all-day event
// of a single day gets just those two.
QList<EventDetailRow> eventDetailRows(const CalendarEvent &event, EventDetailForm form)
{
    QList<EventDetailRow> rows;
    rows << EventDetailRow{kDetailDateGlyph, QStringLiteral("Data"), calendarLongDateRange(event.startDay(), event.endDay())};
    if (!event.allDay())
        rows << EventDetailRow{kDetailTimeGlyph, QStringLiteral("Horário"),
                               calendarTimeRange(StudyDay::exact(event.startDate()), StudyDay::exact(event.endDate()))};
    // The plural "dias" can be fixed because only events of several days get this row.
    if (event.isMultiDay())
        rows << EventDetailRow{kDetailDurationGlyph, QStringLiteral("Duração"),
                               QString::number(event.durationDays()) + QStringLiteral(" dias")};
    // The panel has one sign-up icon for both cases; only the sheet tells student from school by
    // the icon.
    const char32_t signUp = form == EventDetailForm::panel ? kDetailSignUpGlyph
                            : event.inscAluno()             ? kDetailStudentGlyph
                                                            : kDetailSchoolGlyph;
    rows << EventDetailRow{signUp, QStringLiteral("Inscrição por"),
                           event.inscAluno() ? QStringLiteral("Aluno") : QStringLiteral("Escola")};
    return rows;
}

// The column must already be installed on a widget: that widget becomes the parent of the pieces,
// directly or through the panel's card, and they are deleted with it.
void addEventDetailContent(QVBoxLayout *column, const CalendarEvent &event, EventDetailForm form, QWidget *headerTrailing)
{
    QWidget *owner = column->parentWidget();
    const DetailMeasures m = detailMeasures(form);
    const QColor accent = calendarEventTypeColor(event.type());

    auto *header = new QHBoxLayout;
    header->setSpacing(ui::space::Gap);
    header->addWidget(new DetailGlyphBox(m.tile, m.tileRadius, 0.12, calendarEventTypeIcon(event.type()), 22, accent, owner),
                      0, Qt::AlignTop);
    auto *headerText = new QVBoxLayout;
    headerText->setSpacing(ui::space::Px6);
    auto *badges = new QHBoxLayout;
    badges->setSpacing(m.badgeGap);
    badges->addWidget(new CalendarEventBadge(event.type(), BadgeSize::medium, owner));
    // A stage of 0 counts as none; stage 2 gives "2ª Fase".
    if (event.stage() && *event.stage() > 0) {
        CelebrationPillStyle pill = calendarPillStyle(ui::color::TextPrimary, 0, 0, kDetailPillText, 0, 0, QMargins(8, 4, 8, 4));
        // The fill and border from calendarPillStyle are replaced by one opaque colour, so no
        // outline stands out.
        pill.fill = QBrush(QColor(kDetailPillFill));
        pill.border = kDetailPillFill;
        badges->addWidget(new CelebrationPill(QString::number(*event.stage()) + QStringLiteral("ª Fase"), pill, owner));
    }
    // Takes up the spare width, so badge and pill stay together at the left.
    badges->addStretch(1);
    headerText->addLayout(badges);
    if (event.olympiad())
        headerText->addWidget(new ui::TextBlockView(event.olympiad()->name, kDetailOlympiad, ui::color::TextBody, m.olympiadLines, owner));
    header->addLayout(headerText, 1);
    // Top alignment keeps it level with the tile when the olympiad's name makes the text taller.
    if (headerTrailing)
        header->addWidget(headerTrailing, 0, Qt::AlignTop);
    column->addLayout(header);
    column->addSpacing(ui::space::GapLarge);

    auto *title = new ui::TextBlockView(event.title(), m.title, ui::color::TextPrimary, 0, owner);
    title->setAccessibleName(event.title());
    column->addWidget(title);
    column->addSpacing(ui::space::GapLarge);
    column->addWidget(new CalendarCountdownBanner(event, owner));
    column->addWidget(new CalendarEventMetaChips(event, owner));
    column->addSpacing(ui::space::GapLarge);

    const QList<EventDetailRow> rows = eventDetailRows(event, form);
    // The panel draws lines only between rows, inside the card: four rows have three lines. The
    // sheet closes each row with a line, the last one too: four rows have four.
    if (form == EventDetailForm::panel) {
        auto *card = new DetailInfoCard(owner);
        auto *cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(0, 0, 0, 0);
        cardColumn->setSpacing(0);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (i > 0)
                cardColumn->addWidget(new DetailDivider(ui::space::Px14, card));
            cardColumn->addWidget(detailRowWidget(rows[i], form, accent, card));
        }
        column->addWidget(card);
    } else {
        for (const EventDetailRow &row : rows) {
            column->addWidget(detailRowWidget(row, form, accent, owner));
            column->addSpacing(ui::space::Px10);
            column->addWidget(new DetailDivider(0, owner));
            column->addSpacing(ui::space::Px10);
        }
    }

    // Missing and empty text are treated alike: the heading and its gaps go too, so no blank
    // section is left.
    if (event.description() && !event.description()->isEmpty()) {
        column->addSpacing(ui::space::GapLarge);
        column->addWidget(new ui::TextBlockView(QStringLiteral("Descrição"), m.descriptionLabel, ui::color::TextPrimary, 1, owner));
        column->addSpacing(ui::space::Px6);
        column->addWidget(new ui::TextBlockView(*event.description(), m.description, ui::color::TextBody, 0, owner));
        column->addSpacing(m.afterDescription);
    }
    if (event.officialUrl() && !event.officialUrl()->isEmpty()) {
        column->addSpacing(ui::space::GapLarge);
        auto *button = new CalendarFilledButton(QStringLiteral("Ver página oficial"), accent, kDetailLinkGlyph, m.linkPx, {}, owner);
        // The link is copied because event is only borrowed, while the click comes later.
        const QString link = *event.officialUrl();
        // The guard turns null with the button, and launchEventLink then has no context to show an
        // error in.
        QPointer<CalendarFilledButton> guard(button);
        button->onPressed = [guard, link] { launchEventLink(guard, link); };
        column->addWidget(button);
    }
}

QScrollArea *calendarScrollArea(QWidget *parent, bool bouncing)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    // Keeps the content fitted to the viewport, so it is laid out anew when the available width
    // changes.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    ui::useKitScrollBars(scroll);
    if (bouncing)
        ui::enableBouncingScroll(scroll);
    return scroll;
}

QWidget *calendarHairline(Qt::Orientation orientation, QWidget *parent)
{
    auto *line = new QWidget(parent);
    // Only the thickness is fixed; the length comes from the layout.
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(ui::space::Hairline);
    else
        line->setFixedWidth(ui::space::Hairline);
    // A plain QWidget paints nothing by itself; auto-fill makes it paint its Window colour, which
    // is set below.
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, ui::color::Hairline);
    line->setPalette(pal);
    return line;
}

void launchEventLink(QWidget *context, const QString &link)
{
    // context may be deleted while openURL runs, so it is watched and tested again before the
    // toast.
    QPointer<QWidget> guard(context);
    bool failed = false;
    // Only OpenUrlError counts as a failed link; any other exception passes on to the caller. The
    // catch just sets a flag, so the toast is made after the handler has ended.
    try {
        openURL(link);
    } catch (const OpenUrlError &) {
        failed = true;
    }
    if (failed && guard)
        AppMessage::error(guard, QStringLiteral("Não foi possível abrir o link."));
}

} // namespace kelvra
