/*
 * Lets the user choose the days of an export in a modal card, whose outcome show() awaits. The
 * chips, the boundary cards and the calendar all write to m_state and then call refresh(), which
 * brings the labels and controls in line with it, so the chosen range lives in one place. While
 * refresh() moves the calendar, m_syncing is set and the calendar's signals are ignored. The
 * dialog's own buttons leave through close(), which hands the route either a range or an empty
 * value.
 */
#include "features/screens/timer/history/export/custom_date_dialog.h"

#include "core/utils/dash_formats.h"
#include "core/widgets/app_bar_icon_button.h"
#include "features/screens/timer/history/export/custom_date_parts.h"
#include "features/screens/timer/history/export/export_period_sheet.h"
#include "platform/ui/dialog_route.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kCalendarGlyph = 0xE2BD; // calendar-range
constexpr char32_t kDateCloseGlyph = 0xE1B2;    // x
constexpr char32_t kStartGlyph = 0xE2B9;
constexpr char32_t kEndGlyph = 0xE2B7;
constexpr QRgb kDialogGold = 0xFFECC855;
constexpr QRgb kDialogCard = 0xFF1E1E1E;
constexpr QRgb kDialogBox = 0xFF262626;

// The ink goes in through the palette, and word wrap lets a long text grow in height instead of
// widening the dialog.
QLabel *dialogLabel(const QString &text, qreal px, ui::FontWeight weight, const QColor &ink, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(ui::font(ui::TextStyle{px, weight}));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ink);
    label->setPalette(palette);
    label->setWordWrap(true);
    return label;
}

// A rounded box for one block of the dialog.
class DateDialogBox : public QWidget {
public:
    explicit DateDialogBox(QWidget *parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(ui::color::Outline), 1));
        p.setBrush(QColor(kDialogBox));
        // The half-pixel inset keeps the 1 px outline inside the widget: at a width of 100 the
        // path runs from 0.5 to 99.5 and the pen covers 0 to 100.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }
};

// The gold square with the calendar glyph of the header.
class DateHeaderIcon : public QWidget {
public:
    explicit DateHeaderIcon(QWidget *parent = nullptr) : QWidget(parent) { setFixedSize(44, 44); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withAlpha(QColor(kDialogGold), 0.2));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
        // Centred by hand: a 22 px glyph in a 44 px square leaves (44 - 22) / 2 = 11 on each side.
        ui::IconGlyph{kCalendarGlyph, 22, QColor(kDialogGold)}.paint(p, QRectF(11, 11, 22, 22));
    }
};
} // namespace

QString CustomDateDialog::confirmText(ExportFormat format)
{
    switch (format) {
    case ExportFormat::image: return QStringLiteral("Gerar imagem");
    case ExportFormat::excel: return QStringLiteral("Gerar Excel");
    case ExportFormat::text: return QStringLiteral("Gerar texto");
    case ExportFormat::json: return QStringLiteral("Gerar JSON");
    }
    // Reached only by a value outside the enumerators.
    return QStringLiteral("Gerar imagem");
}

QString CustomDateDialog::subtitle(ExportFormat format)
{
    // The format's label is lowered because it lands in the middle of the sentence.
    return QStringLiteral("Escolha o intervalo e gere ") + exportPeriodFormatLabel(format).toLower() + QStringLiteral(" sem sair da tela.");
}

// Completes when the route closes. The caller gets a range only if one was confirmed, and nullopt
// in the other cases, including a missing context.
QCoro::Task<std::optional<ExportDateRange>> CustomDateDialog::show(QWidget *context, std::optional<QDateTime> firstDay,
                                                                  ExportFormat format)
{
    if (!context)
        co_return std::nullopt;
    ui::DialogOptions options;
    options.dismissible = true;
    options.maxWidth = kMaxWidth;
    options.maxHeightFraction = 0.88;
    options.barrierLabel = QStringLiteral("Fechar");
    options.insets = QMargins(12, 24, 12, 24);
    ui::DialogRoute *route = ui::DialogRoute::show(context, new CustomDateDialog(std::move(firstDay), format), options);
    // Taken before the first suspension: the route deletes itself once it has closed.
    QCoro::Task<QVariant> result = route->result();
    const QVariant chosen = co_await std::move(result);
    // close(std::nullopt) sends an invalid variant; that, or a value of another type, counts as no
    // choice. Neither context nor route is used after the wait, as both may be gone by then.
    if (!chosen.isValid() || !chosen.canConvert<ExportDateRange>())
        co_return std::nullopt;
    co_return chosen.value<ExportDateRange>();
}

// Only the date of firstDay is used, its time is dropped; without one the state works out the
// first selectable day from today alone. The blocks are built from top to bottom, and refresh()
// comes last because it writes to widgets from nearly every block.
CustomDateDialog::CustomDateDialog(std::optional<QDateTime> firstDay, ExportFormat format, QWidget *parent)
    : QWidget(parent),
      m_state(exportToday(), CustomDateState::firstSelectableDay(firstDay ? std::optional<QDate>(firstDay->date()) : std::nullopt,
                                                                 exportToday())),
      m_format(format)
{
    setAccessibleName(kTitle);
    setMaximumWidth(kMaxWidth);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content takes the width of the viewport, so its labels wrap and the horizontal bar can
    // stay off.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    // A thin bar in the dialog's own colours instead of the platform's.
    m_scroll->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical{background:transparent;width:6px;margin:2px;}"
                       "QScrollBar::handle:vertical{background:%1;border-radius:2px;min-height:24px;}"
                       "QScrollBar::add-line,QScrollBar::sub-line{height:0;}"
                       "QScrollBar::add-page,QScrollBar::sub-page{background:transparent;}")
            .arg(ui::color::Outline.color().name()));
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    m_scroll->setWidget(m_content);
    // setWidget turns the content's background on; the card behind it is painted here.
    m_content->setAutoFillBackground(false);
    outer->addWidget(m_scroll);

    auto *col = new QVBoxLayout(m_content);
    col->setContentsMargins(20, 20, 20, 20);
    col->setSpacing(16);

    // Header.
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new DateHeaderIcon(m_content), 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(dialogLabel(kTitle, 18, ui::FontWeight::Bold, ui::color::TextPrimary, m_content));
    titles->addWidget(dialogLabel(subtitle(format), 13, ui::FontWeight::Regular, ui::color::TextBody, m_content));
    // The stretch gives the titles the spare width and pushes the close button to the right edge.
    header->addLayout(titles, 1);
    auto *closeButton = new AppBarIconButton(kDateCloseGlyph, QStringLiteral("Fechar"), m_content);
    closeButton->setAccessibleName(QStringLiteral("Fechar"));
    closeButton->onPressed = [this] { close(std::nullopt); };
    header->addWidget(closeButton, 0, Qt::AlignTop);
    col->addLayout(header);

    // Summary.
    auto *summary = new DateDialogBox(m_content);
    auto *summaryCol = new QVBoxLayout(summary);
    summaryCol->setContentsMargins(16, 14, 16, 14);
    summaryCol->setSpacing(4);
    summaryCol->addWidget(dialogLabel(QStringLiteral("Resumo do intervalo"), 12, ui::FontWeight::SemiBold, ui::color::TextMuted, summary));
    // Both labels start empty; refresh() gives them their text, and hides the count while there is
    // no range.
    m_summaryDates = dialogLabel({}, 16, ui::FontWeight::Bold, ui::color::TextPrimary, summary);
    m_summaryCount = dialogLabel({}, 13, ui::FontWeight::Medium, QColor(kDialogGold), summary);
    summaryCol->addWidget(m_summaryDates);
    summaryCol->addWidget(m_summaryCount);
    col->addWidget(summary);

    // Quick ranges.
    col->addWidget(dialogLabel(QStringLiteral("Atalhos rápidos"), 13, ui::FontWeight::SemiBold, ui::color::TextBody, m_content));
    auto *chips = new QGridLayout;
    chips->setSpacing(8);
    const QList<DatePreset> presets = m_state.presets();
    for (int i = 0; i < presets.size(); ++i) {
        // The index is captured by value, since the loop variable is gone when the chip is
        // pressed.
        auto *chip = new DateChip(presets[i].label, [this, i] {
            m_state.selectPreset(i);
            refresh();
        }, m_content);
        // Chips are kept in preset order, because refresh() compares a chip's position with the
        // state's preset index.
        m_chips << chip;
        // Three chips to a row: index 4 goes to row 1, column 1.
        chips->addWidget(chip, i / 3, i % 3);
    }
    col->addLayout(chips);

    // Manual boundaries.
    col->addWidget(dialogLabel(QStringLiteral("Seleção manual"), 13, ui::FontWeight::SemiBold, ui::color::TextBody, m_content));
    auto *cards = new QHBoxLayout;
    cards->setSpacing(10);
    // Pressing a card only changes which boundary is being set; the day itself is then picked in
    // the calendar.
    m_startCard = new ManualDateCard(QStringLiteral("Data inicial"), QStringLiteral("Escolha o começo"), kStartGlyph, [this] {
        m_state.selectBoundary(DateBoundary::start);
        refresh();
    }, m_content);
    m_endCard = new ManualDateCard(QStringLiteral("Data final"), QStringLiteral("Escolha o fim"), kEndGlyph, [this] {
        m_state.selectBoundary(DateBoundary::end);
        refresh();
    }, m_content);
    cards->addWidget(m_startCard);
    cards->addWidget(m_endCard);
    col->addLayout(cards);

    // Calendar.
    auto *calendarBox = new DateDialogBox(m_content);
    auto *calendarCol = new QVBoxLayout(calendarBox);
    calendarCol->setContentsMargins(14, 12, 14, 12);
    calendarCol->setSpacing(6);
    m_selecting = dialogLabel({}, 12, ui::FontWeight::SemiBold, QColor(kDialogGold), calendarBox);
    m_month = dialogLabel({}, 15, ui::FontWeight::Bold, ui::color::TextPrimary, calendarBox);
    calendarCol->addWidget(m_selecting);
    calendarCol->addWidget(m_month);
    m_calendar = new QCalendarWidget(calendarBox);
    m_calendar->setAccessibleName(QStringLiteral("Calendário"));
    // Day and month names come in Brazilian Portuguese whatever the system language is.
    m_calendar->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(false);
    // Days outside these limits cannot be chosen in the calendar; pickDay() holds to the same two
    // limits.
    m_calendar->setDateRange(m_state.firstSelectable(), m_state.today());
    m_calendar->setMinimumHeight(240);
    // The background #262626 repeats kDialogBox, so the two must change together or the calendar
    // will stand out from its box.
    m_calendar->setStyleSheet(QStringLiteral("QCalendarWidget QWidget { background: #262626; color: #FFFFFF; }"
                                             "QCalendarWidget QAbstractItemView:disabled { color: #555555; }"
                                             "QCalendarWidget QAbstractItemView { selection-background-color: #8B45A3; }"
                                             "QCalendarWidget QToolButton { color: #FFFFFF; background: transparent; }"));
    QTextCharFormat dayNames;
    dayNames.setForeground(QColor(ui::color::TextMuted));
    dayNames.setBackground(QColor(kDialogBox));
    m_calendar->setHeaderTextFormat(dayNames);
    // Qt paints weekends red by default; this gives them the dialog's ordinary text colour.
    QTextCharFormat weekend;
    weekend.setForeground(QColor(ui::color::TextPrimary));
    m_calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
    m_calendar->setWeekdayTextFormat(Qt::Sunday, weekend);
    // The month arrows are reached through the object names Qt gives them inside the calendar. If
    // a name is not found, that arrow is skipped and keeps Qt's own look.
    for (const char *name : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"}) {
        if (auto *arrow = m_calendar->findChild<QToolButton *>(QLatin1String(name))) {
            arrow->setIcon(QIcon());
            // With the icon removed, the button must be set to text only for the drawn arrow
            // character to show.
            arrow->setToolButtonStyle(Qt::ToolButtonTextOnly);
            arrow->setText(QLatin1String(name) == QLatin1String("qt_calendar_prevmonth") ? QStringLiteral("‹") : QStringLiteral("›"));
            arrow->setFont(ui::font(ui::TextStyle{18, ui::FontWeight::Bold}));
        }
    }
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate day) {
        if (!m_syncing)
            pickDay(day);
    });
    // Paging with the arrows moves the state's month. setCurrentPage() in refresh() emits this
    // signal as well, so without the check refresh() would be entered again from within itself.
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, [this](int year, int month) {
        if (m_syncing)
            return;
        // The signal gives only a year and a month, so the first day is filled in: 2024 and 3
        // become 1 March 2024.
        m_state.showMonth(QDate(year, month, 1));
        refresh();
    });
    calendarCol->addWidget(m_calendar);
    col->addWidget(calendarBox);

    // Buttons.
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    auto *cancel = new DateDialogButton(QStringLiteral("Cancelar"), DateDialogButton::Kind::outlined, 0, [this] { close(std::nullopt); },
                                        m_content);
    m_confirm = new DateDialogButton(confirmText(format), DateDialogButton::Kind::filled, exportPeriodFormatGlyph(format),
                                     [this] {
                                         // The range is read again at the press, so close() never
                                         // gets an empty one from this button.
                                         if (m_state.range())
                                             close(m_state.range());
                                     },
                                     m_content);
    buttons->addWidget(cancel, 1);
    buttons->addWidget(m_confirm, 1);
    col->addLayout(buttons);
    // Fills the empty labels and sets the first state of the chips, cards, calendar and confirm
    // button.
    refresh();
}

void CustomDateDialog::pickDay(const QDate &day)
{
    // Both limits are included; a day beyond them changes nothing.
    if (day < m_state.firstSelectable() || day > m_state.today())
        return;
    m_state.pick(day);
    refresh();
}

// Must follow every change of m_state, as the widgets do not watch it. It reads the state and
// writes to the widgets, apart from the m_syncing flag.
void CustomDateDialog::refresh()
{
    const bool hasRange = m_state.range().has_value();
    // Without a range the date line carries a hint instead, in a smaller, regular font set just
    // below.
    m_summaryDates->setText(hasRange ? m_state.summaryDates()
                                     : QStringLiteral("Selecione um intervalo para gerar sua exportação personalizada."));
    m_summaryDates->setFont(ui::font(ui::TextStyle{hasRange ? 16.0 : 13.0, hasRange ? ui::FontWeight::Bold : ui::FontWeight::Regular}));
    m_summaryCount->setText(m_state.summaryCount());
    m_summaryCount->setVisible(hasRange);
    // At most one chip matches; when the state's preset is none of these positions, they are all
    // shown unselected.
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setSelected(m_state.preset() == i);
    const bool start = m_state.boundary() == DateBoundary::start;
    // range() is opened only when it holds a value; otherwise both cards get an empty text. The
    // second argument marks the card whose boundary is being set, so exactly one of the two is
    // active.
    m_startCard->setValue(hasRange ? shortDayText(m_state.range()->firstDay()) : QString(), start);
    m_endCard->setValue(hasRange ? shortDayText(m_state.range()->lastDay()) : QString(), !start);
    m_selecting->setText(start ? QStringLiteral("Selecionando data inicial") : QStringLiteral("Selecionando data final"));
    m_month->setText(monthYearText(m_state.calendarDate()));
    // Raised around both calls, because selecting a date in another month can turn the page just
    // as setCurrentPage() does.
    m_syncing = true;
    m_calendar->setSelectedDate(m_state.calendarDate());
    // Turns the calendar to the same month that the label above it names.
    m_calendar->setCurrentPage(m_state.calendarDate().year(), m_state.calendarDate().month());
    m_syncing = false;
    // Without a range there is nothing to export, so the button is off until one is complete.
    m_confirm->setEnabled(hasRange);
}

void CustomDateDialog::close(std::optional<ExportDateRange> range)
{
    // Does nothing when the dialog is not inside a modal route. A missing range travels as an
    // invalid QVariant, which show() turns back into nullopt.
    if (ui::ModalRoute *route = ui::ModalRoute::of(this))
        route->close(range ? QVariant::fromValue(*range) : QVariant());
}

QSize CustomDateDialog::sizeHint() const
{
    // Asks for the content's full height, as a scroll area's own hint would not follow it: content
    // of 600 px asks for 604. The route's height limit may allow less, and then the content
    // scrolls.
    return {kMaxWidth, m_content->sizeHint().height() + 4};
}

// Paints the card that shows through the scroll area, whose viewport and content have their
// background fill turned off.
void CustomDateDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(ui::color::Outline), 1));
    p.setBrush(QColor(kDialogCard));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
}

} // namespace kelvra

#include "moc_custom_date_dialog.cpp"
