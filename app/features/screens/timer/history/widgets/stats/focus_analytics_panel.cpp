/*
 * Shows the focus analytics as one dashboard card whose body is a spinner, a failure note or the
 * figures. A change goes through setState into build(), which picks the state, creates the
 * matching body, wraps it in a new DashCard and swaps that for the old card. The free functions
 * turn the numbers into Portuguese texts, and the private widgets paint them by hand. Height
 * depends on width, so the height calculations have to agree with what is laid out and painted,
 * and passHeightOn tells the surroundings when the result changes.
 */
#include "features/screens/timer/history/widgets/stats/focus_analytics_panel.h"

#include "core/utils/responsive.h"
#include "core/widgets/dashboard/dash_card.h"
#include "features/screens/timer/history/widgets/dashboard/focus_filter_bar.h"
#include "features/screens/timer/history/widgets/dashboard/focus_history_glyphs.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/text_block.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kFapLoadingHeight = 120;
constexpr int kFapGap = 12;
constexpr int kFapSummaryGap = 14;
constexpr qreal kFapRadius = 12;
constexpr qreal kFapPad = 12;
constexpr int kFapCardHeight = 84;
constexpr qreal kFapSpinner = 28;
constexpr double kFapFillFrom = 0.14, kFapFillTo = 0.05, kFapBorder = 0.26, kFapSummaryBorder = 0.14;
// QRgb is 0xAARRGGBB and QColor::fromRgba keeps the alpha byte, so the leading FF is what makes
// these opaque.
constexpr QRgb kFapBlue = 0xFF29B6F6;
constexpr QRgb kFapGreen = 0xFF4CAF50;
constexpr QRgb kFapOrange = 0xFFFFA726;
const ui::TextStyle kFapTitle{12, ui::FontWeight::SemiBold};
const ui::TextStyle kFapValue{20, ui::FontWeight::Bold};
const ui::TextStyle kFapCaption{11, ui::FontWeight::Regular};
const ui::TextStyle kFapSummary{13, ui::FontWeight::Regular, 0, 1.45};
const ui::TextStyle kFapNote{13, ui::FontWeight::Regular};

// Takes 1 to 7 and shifts by one into the table, so 1 gives "Segunda" and 7 "Domingo". Anything
// else, such as the 0 sent without data, gives the fallback text instead of reading outside the
// array.
QString fapWeekdayName(int isoWeekday)
{
    static const std::array<QString, 7> names{QStringLiteral("Segunda"), QStringLiteral("Terça"),  QStringLiteral("Quarta"),
                                              QStringLiteral("Quinta"),  QStringLiteral("Sexta"),  QStringLiteral("Sábado"),
                                              QStringLiteral("Domingo")};
    return isoWeekday >= 1 && isoWeekday <= 7 ? names[size_t(isoWeekday - 1)] : QStringLiteral("sem padrão");
}

class FapLoading : public QWidget {
public:
    FapLoading()
    {
        setFixedHeight(kFapLoadingHeight);
        auto *col = new QVBoxLayout(this);
        col->setContentsMargins(0, 0, 0, 0);
        // Created without a parent; adding it to the layout below makes this widget its owner.
        auto *spin = new FocusSpinner(int(kFapSpinner));
        spin->setObjectName(QStringLiteral("analyticsSpinner"));
        spin->setActive(true);
        col->addWidget(spin, 0, Qt::AlignCenter);
    }
};

class FapUnavailableState : public QWidget {
public:
    FapUnavailableState() : m_text(FocusAnalyticsPanel::kUnavailable, kFapNote)
    {
        setObjectName(QStringLiteral("analyticsUnavailable"));
        setAccessibleName(FocusAnalyticsPanel::kUnavailable);
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // The text counts for at least 20 px, the height of the icon box, so a single short line
    // cannot squeeze the icon. At 320 px the text gets 320 - 36 - 20 = 264 px; if it wraps to 38
    // px, the result is 38 + 24 = 62.
    [[nodiscard]] int heightForWidth(int w) const override
    {
        return int(std::ceil(std::max<qreal>(20, m_text.layout(textWidth(w))) + 2 * kFapPad));
    }
    [[nodiscard]] QSize sizeHint() const override { return {320, heightForWidth(320)}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color::Hairline.color());
        p.drawRoundedRect(QRectF(rect()), kFapRadius, kFapRadius);
        ui::IconGlyph{focusglyph::Alert, 18, QColor::fromRgba(kFapOrange)}.paint(p, QRectF(kFapPad, (height() - 20) / 2.0, 20, 20));
        // Laid out again because heightForWidth uses the same text block and may last have been
        // asked about another width.
        const qreal h = m_text.layout(textWidth(width()));
        m_text.paint(p, QPointF(kFapPad + 20 + kFapPad, (height() - h) / 2), ui::color::TextBody.color());
    }

private:
    // The three pads are the left edge, the space between icon and text, and the right edge. The
    // floor of 40 keeps the width positive in a very narrow row.
    [[nodiscard]] static qreal textWidth(int w) { return std::max<qreal>(40, w - 3 * kFapPad - 20); }
    mutable ui::TextBlock m_text;
};

class FapMetricCard : public QWidget {
public:
    // The texts are painted, not held in child labels, so the accessible name and description are
    // what assistive tools can read.
    explicit FapMetricCard(FocusMetricCardData d) : m_d(std::move(d))
    {
        setObjectName(QStringLiteral("metricCard"));
        setAccessibleName(m_d.title);
        setAccessibleDescription(m_d.value + QStringLiteral(" · ") + m_d.caption);
    }
    [[nodiscard]] const FocusMetricCardData &data() const { return m_d; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Inset by half a pixel so the 1 px border runs along pixel centres and is not cut at the
        // widget's edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QLinearGradient fill(box.topLeft(), box.topRight());
        fill.setColorAt(0, ui::withAlpha(m_d.accent, kFapFillFrom));
        fill.setColorAt(1, ui::withAlpha(m_d.accent, kFapFillTo));
        p.setPen(QPen(ui::withAlpha(m_d.accent, kFapBorder), 1));
        p.setBrush(fill);
        p.drawRoundedRect(box, kFapRadius, kFapRadius);
        const QFont tf = ui::font(kFapTitle), vf = ui::font(kFapValue), cf = ui::font(kFapCaption);
        const qreal th = QFontMetricsF(tf).height(), vh = QFontMetricsF(vf).height(), ch = QFontMetricsF(cf).height();
        const qreal inner = width() - 2 * kFapPad;
        // Centres the three lines as one block; y then moves down line by line. With line heights
        // of 16, 26 and 14 in an 84 px card, the block starts at 14.
        qreal y = (height() - th - vh - ch) / 2;
        ui::IconGlyph{m_d.icon, 15, m_d.accent}.paint(p, QRectF(kFapPad, y + (th - 16) / 2, 16, 16));
        p.setFont(tf);
        p.setPen(ui::color::TextPrimary.color());
        p.drawText(QRectF(kFapPad + 16 + ui::space::GapTight, y, inner - 20, th), Qt::AlignLeft | Qt::AlignVCenter, m_d.title);
        y += th;
        p.setFont(vf);
        p.drawText(QRectF(kFapPad, y, inner, vh), Qt::AlignLeft | Qt::AlignVCenter, QFontMetricsF(vf).elidedText(m_d.value, Qt::ElideRight, inner));
        y += vh;
        p.setFont(cf);
        p.setPen(ui::color::TextBody.color());
        p.drawText(QRectF(kFapPad, y, inner, ch), Qt::AlignLeft | Qt::AlignVCenter, QFontMetricsF(cf).elidedText(m_d.caption, Qt::ElideRight, inner));
    }

private:
    FocusMetricCardData m_d;
};

class FapSummary : public QWidget {
public:
    explicit FapSummary(const QString &text) : m_text(text, kFapSummary)
    {
        setObjectName(QStringLiteral("analyticsSummary"));
        setAccessibleName(text);
    }
    // The parent asks this to reserve the height, and paintEvent lays out with the same width
    // formula. Change both together, or the last lines may be cut off.
    [[nodiscard]] int heightFor(int w) const { return int(std::ceil(m_text.layout(std::max<qreal>(40, w - 2 * kFapPad)) + 2 * kFapPad)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ui::color::Gold.withAlpha(kFapSummaryBorder).color(), 1));
        p.setBrush(ui::color::Hairline.color());
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kFapRadius, kFapRadius);
        m_text.layout(std::max<qreal>(40, width() - 2 * kFapPad));
        m_text.paint(p, QPointF(kFapPad, kFapPad), ui::color::TextBody.color());
    }

private:
    mutable ui::TextBlock m_text;
};

// The four cards in a grid from 620 px of its own width (one column below), then the summary.
class FapAnalyticsState : public QWidget {
public:
    explicit FapAnalyticsState(const AdvancedTimerAnalytics &a)
    {
        setObjectName(QStringLiteral("analyticsState"));
        for (const FocusMetricCardData &d : focusAnalyticsCards(a))
            m_cards.append(new FapMetricCard(d));
        // The cards were created without a parent; this hands their ownership to the widget and
        // makes them its children on screen.
        for (QWidget *c : m_cards)
            c->setParent(this);
        m_summary = new FapSummary(focusAnalyticsSummary(a));
        m_summary->setParent(this);
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // Mirrors the arithmetic of resizeEvent, and the two must change together. With a gap of 12,
    // the grid takes 2 * 84 + 12 = 180 px and the column 4 * 84 + 3 * 12 = 372 px, before the
    // summary and the space above it.
    [[nodiscard]] int heightForWidth(int w) const override
    {
        const int gap = this->gap();
        const int cards = w >= FocusAnalyticsPanel::kGridFrom ? 2 * kFapCardHeight + gap : 4 * kFapCardHeight + 4 * gap - gap;
        return cards + int(Responsive(this).space(kFapSummaryGap)) + m_summary->heightFor(w);
    }
    [[nodiscard]] QSize sizeHint() const override { return {FocusAnalyticsPanel::kGridFrom, heightForWidth(FocusAnalyticsPanel::kGridFrom)}; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const int w = width(), gap = this->gap();
        int y = 0;
        if (w >= FocusAnalyticsPanel::kGridFrom) {
            const int half = (w - gap) / 2;
            // i % 2 is the column and i / 2 the row. The right column is placed from the right
            // edge, so an odd pixel lands in the gap: at 621 px with a gap of 12, half is 304 and
            // the right card starts at 317, leaving 13 between them.
            for (int i = 0; i < 4; ++i)
                m_cards[i]->setGeometry(i % 2 ? w - half : 0, (i / 2) * (kFapCardHeight + gap), half, kFapCardHeight);
            y = 2 * kFapCardHeight + gap;
        } else {
            for (int i = 0; i < 4; ++i) {
                m_cards[i]->setGeometry(0, y, w, kFapCardHeight);
                y += kFapCardHeight + (i < 3 ? gap : 0);
            }
        }
        y += int(Responsive(this).space(kFapSummaryGap));
        m_summary->setGeometry(0, y, w, m_summary->heightFor(w));
    }

private:
    [[nodiscard]] int gap() const { return int(Responsive(this).space(kFapGap)); }
    QList<QWidget *> m_cards;
    FapSummary *m_summary = nullptr;
};
} // namespace

// Pads to two digits and does not check the range: 9 gives "09:00" and 24 gives "24:00".
QString focusAnalyticsHour(int hour)
{
    return QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0'));
}

// Whole hours drop the minutes part: 59 gives "59 min", 60 gives "1h" and 61 gives "1h 1min". Zero
// and negative values take the first branch.
QString focusAnalyticsMinutes(int m)
{
    if (m < 60)
        return QString::number(m) + QStringLiteral(" min");
    if (m % 60 == 0)
        return QString::number(m / 60) + QStringLiteral("h");
    return QString::number(m / 60) + QStringLiteral("h ") + QString::number(m % 60) + QStringLiteral("min");
}

// The arg() chains insert numbers only, so an inserted value cannot be mistaken for a later
// marker; the last percent sign in "%3%" is literal. The tag is joined with + and keeps a percent
// sign of its own. Without a best tag the fourth card stays and shows a hint, so there are four
// cards either way.
std::array<FocusMetricCardData, 4> focusAnalyticsCards(const AdvancedTimerAnalytics &a)
{
    const PeakWindow &w = a.peakWindow;
    return {{
        {focusglyph::Gauge, QStringLiteral("Focus Score"), QString::number(a.focusScore) + QStringLiteral("/100"),
         QStringLiteral("%1/%2 dias ativos · consistência %3%").arg(a.activeDays).arg(a.periodDays).arg(a.consistencyScore),
         ui::color::Gold.color()},
        {focusglyph::Clock, QStringLiteral("Janela Ideal"), focusAnalyticsHour(w.startHour) + QLatin1Char('-') + focusAnalyticsHour(w.endHour),
         focusAnalyticsMinutes(w.minutes) + QStringLiteral(" acumulados"), QColor::fromRgba(kFapBlue)},
        {focusglyph::Timer, QStringLiteral("Pomodoro"), QString::number(a.pomodoro.completedCycles) + QStringLiteral(" ciclos"),
         QStringLiteral("%1 foco · pausa %2%").arg(a.pomodoro.workSessions).arg(a.pomodoro.breakRatio), QColor::fromRgba(kFapGreen)},
        {focusglyph::Tag, QStringLiteral("Tag Destaque"), a.bestTag ? QStringLiteral("#") + a.bestTag->tag : QStringLiteral("Sem tag"),
         a.bestTag ? QString::number(a.bestTag->avgMinutes) + QStringLiteral(" min por sessão") : QStringLiteral("Adicione tags para liberar esse insight"),
         ui::color::Accent.color()},
    }};
}

// Builds whole sentences even from empty figures: a weekday of 0 reads "sem padrão", and a missing
// peak window, read as zeros, gives "00:00 e 00:00". Only the tag sentence has a variant for
// absent data.
QString focusAnalyticsSummary(const AdvancedTimerAnalytics &a)
{
    QString s = QStringLiteral("Seu melhor dia é ") + fapWeekdayName(a.bestWeekday) + QStringLiteral(", e a janela com mais volume ficou entre ") +
                focusAnalyticsHour(a.peakWindow.startHour) + QStringLiteral(" e ") + focusAnalyticsHour(a.peakWindow.endHour) +
                QStringLiteral(". Você acumulou ") + QString::number(a.deepFocusDays) +
                QStringLiteral(" dias com pelo menos 25 minutos líquidos de foco. ");
    if (!a.bestTag)
        s += QStringLiteral("Use tags nas sessões para destravar o insight temático.");
    else
        s += QStringLiteral("Sua tag mais forte é #") + a.bestTag->tag + QStringLiteral(", com ") + QString::number(a.bestTag->sessionCount) +
             QStringLiteral(" sessões registradas.");
    return s;
}

FocusAnalyticsPanel::FocusAnalyticsPanel(bool loading, std::optional<AdvancedTimerAnalytics> analytics, QWidget *parent)
    : QWidget(parent), m_loading(loading), m_analytics(std::move(analytics))
{
    setObjectName(QStringLiteral("focusAnalyticsPanel"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // Needs the layout created above, since build() puts the card into it.
    build();
}

void FocusAnalyticsPanel::setState(bool loading, std::optional<AdvancedTimerAnalytics> analytics)
{
    // Compared by value, so repeating the same state keeps the existing card and a running spinner
    // is not restarted.
    if (loading == m_loading && analytics == m_analytics)
        return;
    m_loading = loading;
    m_analytics = std::move(analytics);
    build();
}

void FocusAnalyticsPanel::build()
{
    m_state = m_loading ? State::loading : m_analytics ? State::analytics : State::unavailable;
    QWidget *body = nullptr;
    switch (m_state) {
    case State::loading: body = new FapLoading; break;
    case State::unavailable: body = new FapUnavailableState; break;
    // The dereference holds because this state is chosen only when m_analytics has a value.
    case State::analytics: body = new FapAnalyticsState(*m_analytics); break;
    }
    DashCardOptions o;
    o.subtitle = QStringLiteral("score de foco, consistência, Pomodoro e a tag que mais rende");
    auto *card = new DashCard(focusglyph::Sparkles, QStringLiteral("Análise avançada"), ui::color::Gold.color(), body, o);
    // replaceWidget returns the old layout item, which the caller must delete, and leaves the old
    // widget alive, so that is deleted separately. The deletion is immediate: a pointer taken from
    // card() before a rebuild is dangling afterwards.
    if (m_card) {
        delete layout()->replaceWidget(m_card, card);
        delete m_card;
    } else {
        layout()->addWidget(card);
    }
    m_card = card;
    passHeightOn();
}

QSize FocusAnalyticsPanel::sizeHint() const
{
    // Falls back to the grid width while there is no width yet. The height comes from QWidget's
    // own heightForWidth, which asks the layout.
    const int w = width() > 0 ? width() : kGridFrom;
    return {w, heightForWidth(w)};
}

void FocusAnalyticsPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Notifies only when the new width changes the height, so a resize that keeps the height does
    // not cause another layout pass.
    if (heightForWidth(width()) != m_hintedHeight)
        passHeightOn();
}

void FocusAnalyticsPanel::passHeightOn()
{
    // Stored before the notification, so a resize that follows with the same resulting height
    // finds it equal and the exchange ends.
    m_hintedHeight = heightForWidth(width() > 0 ? width() : kGridFrom);
    updateGeometry();
    // A wrapper without a layout (an entrance) does not pass a new height on by itself.
    if (QWidget *host = parentWidget(); host && !host->layout())
        host->updateGeometry();
}

} // namespace kelvra

#include "moc_focus_analytics_panel.cpp"
