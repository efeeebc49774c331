/*
 * Paints two lists of study topics: the ones with the most time, with bars relative to the first,
 * and the neglected ones, with a status pill and a button that opens the queue. Rows are drawn in
 * the order received, without sorting. An empty list gets a DashCardEmpty child instead, and
 * m_empty is then what the sizing, resizing and painting code tests first. Row offsets are worked
 * out again in paintEvent(), so they must agree with the sums in heightForWidth().
 */
#include "features/screens/study_cycle/dashboard/widgets/shared/topic_lists.h"

#include "core/utils/responsive.h"
#include "core/utils/study_day.h"
#include "core/widgets/dashboard/dash_card_empty.h"
#include "core/models/parse_hex_color.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kTlTopEmptyIcon = 0xE05F;     // book-open
constexpr char32_t kTlNeglectEmptyIcon = 0xE343; // party-popper
constexpr char32_t kTlLinkIcon = 0xE1D0;         // list-checks
// The day count from which a topic turns to the warning colour, 14 itself included.
constexpr qint64 kTlLateDays = 14;
constexpr qreal kTlBar = 4;
const ui::TextStyle kTlName{13, ui::FontWeight::Medium};
const ui::TextStyle kTlSub{11.5, ui::FontWeight::Regular};
const ui::TextStyle kTlRank{13, ui::FontWeight::Bold};
const ui::TextStyle kTlTime{12, ui::FontWeight::SemiBold};
const ui::TextStyle kTlPill{11, ui::FontWeight::SemiBold};
const ui::TextStyle kTlLink{13, ui::FontWeight::SemiBold};

QColor tlColor(const DashTopic &t)
{
    return parseHexColor(t.groupColorHex).color();
}

// «Abrir a fila da semana», a full-width tinted button.
class TlQueueLink : public QWidget {
public:
    explicit TlQueueLink(std::function<void()> onTap) : m_onTap(std::move(onTap))
    {
        setAccessibleName(QStringLiteral("Abrir a fila da semana"));
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(40);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ui::color::Accent.withAlpha(0.30).color(), 1));
        p.setBrush(ui::color::Accent.withAlpha(0.12).color());
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        const QFont f = ui::font(kTlLink);
        // The painted label is the accessible name, so the two cannot drift apart.
        const QString text = accessibleName();
        const qreal tw = QFontMetricsF(f).horizontalAdvance(text);
        // Centres icon and text as one group, 22 being the 16 px icon plus a 6 px gap. At width
        // 300 a 150 px text puts the icon at 64 and the text at 86.
        const qreal x = (width() - tw - 22) / 2;
        ui::IconGlyph{kTlLinkIcon, 16, ui::color::AccentLight}.paint(p, QRectF(x, (height() - 16) / 2.0, 16, 16));
        p.setFont(f);
        p.setPen(ui::color::AccentLight.color());
        p.drawText(QRectF(x + 22, 0, tw + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Needs the release to land inside the button; an empty callback is ignored.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};
} // namespace

// ---- Top topics ----

TopTopicsList::TopTopicsList(std::vector<DashTopic> topics, QWidget *parent) : QWidget(parent), m_topics(std::move(topics))
{
    setObjectName(QStringLiteral("topTopicsList"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The 140 here is also what heightForWidth() returns for the empty list, so keep the two
    // equal.
    if (m_topics.empty())
        m_empty = new DashCardEmpty(kTlTopEmptyIcon, QStringLiteral("Nenhum conteúdo com tempo registrado ainda."), 140, this);
}

// Share of the first topic's time, so the list must come with the largest first; a later, larger
// entry would be cut to a full bar. With 7200 s in front, 1800 s gives 0.25. The index check also
// covers an empty list before front() is called, and the minimum of 1 avoids dividing by zero.
double TopTopicsList::barShare(const std::vector<DashTopic> &topics, int index)
{
    if (index < 0 || index >= int(topics.size()))
        return 0;
    const double reference = double(std::max<qint64>(topics.front().investedSeconds, 1));
    return std::clamp(double(topics[size_t(index)].investedSeconds) / reference, 0.0, 1.0);
}

// rank counts from 1, so the caller passes the row index plus one.
QColor TopTopicsList::rankColor(int rank)
{
    return rank <= 3 ? ui::color::Gold.color() : ui::color::TextMuted.color();
}

double TopTopicsList::rowHeight() const
{
    return 30;
}

// The width does not matter, because names are elided rather than wrapped. Where space(10) is 10,
// five topics take 5 × 30 + 4 × 10 = 190.
int TopTopicsList::heightForWidth(int) const
{
    if (m_empty)
        return 140;
    const int n = int(m_topics.size());
    return int(std::ceil(n * rowHeight() + std::max(0, n - 1) * Responsive(this).space(10)));
}

QSize TopTopicsList::sizeHint() const
{
    return {320, heightForWidth(320)};
}

void TopTopicsList::resizeEvent(QResizeEvent *)
{
    if (m_empty)
        m_empty->setGeometry(rect());
}

void TopTopicsList::paintEvent(QPaintEvent *)
{
    if (m_empty)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double gap = Responsive(this).space(10);
    const QFont rankF = ui::font(kTlRank), nameF = ui::font(kTlName), timeF = ui::font(kTlTime);
    for (int i = 0; i < int(m_topics.size()); ++i) {
        const DashTopic &t = m_topics[size_t(i)];
        const double y = i * (rowHeight() + gap);
        p.setFont(rankF);
        p.setPen(rankColor(i + 1));
        p.drawText(QRectF(0, y, 22, rowHeight()), Qt::AlignVCenter | Qt::AlignLeft, QString::number(i + 1));
        const QString time = formatStudyDuration(t.investedSeconds);
        // The time is measured first, since the name and bar share what remains: at width 320 a 50
        // px time leaves 320 − 26 − 50 − 12 = 232.
        const double tw = QFontMetricsF(timeF).horizontalAdvance(time);
        p.setFont(timeF);
        p.setPen(ui::color::TextBody.color());
        p.drawText(QRectF(width() - tw - 1, y, tw + 1, rowHeight()), Qt::AlignVCenter | Qt::AlignRight, time);
        const QRectF column(26, y, std::max(0.0, width() - 26 - tw - 12), rowHeight());
        p.setFont(nameF);
        p.setPen(ui::color::TextPrimary.color());
        p.drawText(QRectF(column.left(), y, column.width(), 20), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(nameF).elidedText(t.name, Qt::ElideRight, column.width()));
        // Within the 30 px row the name takes the top 20 and the bar runs from 22 to 26.
        const QRectF track(column.left(), y + 22, column.width(), kTlBar);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color::Hairline.color());
        p.drawRoundedRect(track, kTlBar / 2, kTlBar / 2);
        const double share = barShare(m_topics, i);
        // A topic without time shows the bare track.
        if (share > 0) {
            p.setBrush(tlColor(t));
            p.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * share, kTlBar), kTlBar / 2, kTlBar / 2);
        }
    }
}

// ---- Neglected topics ----

NeglectedTopicsList::NeglectedTopicsList(std::vector<DashTopic> topics, std::function<void()> openQueue, QWidget *parent)
    : QWidget(parent), m_topics(std::move(topics))
{
    setObjectName(QStringLiteral("neglectedTopicsList"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (m_topics.empty()) {
        m_empty = new DashCardEmpty(kTlNeglectEmptyIcon,
                                    QStringLiteral("Nada atrasado. Todos os conteúdos com meta desta semana estão em dia."), 110, this);
        // No link is made for an empty list, so the other methods must check m_empty before they
        // touch m_link.
        return;
    }
    m_link = new TlQueueLink(std::move(openQueue));
    // The link's constructor takes no parent, so it is attached here, which also hands over
    // ownership.
    m_link->setParent(this);
}

QString NeglectedTopicsList::statusText(const DashTopic &t)
{
    // Checked before the day count, so a topic marked as never studied does not show a dash or a
    // number. After that, no count gives «—», 0 gives «hoje» and 5 gives «há 5d».
    if (t.neverStudied)
        return QStringLiteral("ainda não começou");
    const auto d = t.daysSinceStudied();
    if (!d)
        return QStringLiteral("—");
    if (*d == 0)
        return QStringLiteral("hoje");
    return QStringLiteral("há ") + QString::number(*d) + QLatin1Char('d');
}

QColor NeglectedTopicsList::statusColor(const DashTopic &t)
{
    // A missing day count is treated as 0 and stays muted; 13 days is muted too, 14 is not.
    return t.daysSinceStudied().value_or(0) >= kTlLateDays ? ui::color::Warning.color() : ui::color::TextMuted.color();
}

double NeglectedTopicsList::rowHeight() const
{
    // The 34 px floor leaves room for the name and subject lines on small scales.
    return std::max(34.0, Responsive(this).space(26));
}

// Used for both the total height and the link's position, so the button stays right below the
// rows.
double NeglectedTopicsList::rowsHeight() const
{
    const int n = int(m_topics.size());
    return n * rowHeight() + std::max(0, n - 1) * Responsive(this).space(9);
}

int NeglectedTopicsList::heightForWidth(int) const
{
    if (m_empty)
        return 110;
    // Where space() returns its argument unchanged, three topics need 3 × 34 + 2 × 9 = 120 for the
    // rows, then 13 of gap and 40 for the link: 173.
    return int(std::ceil(rowsHeight() + Responsive(this).space(13) + m_link->height()));
}

QSize NeglectedTopicsList::sizeHint() const
{
    return {320, heightForWidth(320)};
}

void NeglectedTopicsList::resizeEvent(QResizeEvent *)
{
    if (m_empty) {
        m_empty->setGeometry(rect());
        return;
    }
    // There is no layout, so the link is placed by hand on each resize, with the same offset as in
    // heightForWidth().
    m_link->setGeometry(0, int(std::ceil(rowsHeight() + Responsive(this).space(13))), width(), m_link->height());
}

void NeglectedTopicsList::paintEvent(QPaintEvent *)
{
    if (m_empty)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Responsive r(this);
    const double gap = r.space(9), stripe = r.space(26);
    const QFont nameF = ui::font(kTlName), subF = ui::font(kTlSub), pillF = ui::font(kTlPill);
    for (int i = 0; i < int(m_topics.size()); ++i) {
        const DashTopic &t = m_topics[size_t(i)];
        const double y = i * (rowHeight() + gap);
        p.setPen(Qt::NoPen);
        p.setBrush(tlColor(t));
        // The stripe is centred in the row and cannot be taller than it, because rowHeight() is at
        // least space(26).
        p.drawRoundedRect(QRectF(0, y + (rowHeight() - stripe) / 2, 3, stripe), 1.5, 1.5);
        const QString status = statusText(t);
        const QColor sc = statusColor(t);
        // Adds 9 px on each side of the status text.
        const double pw = QFontMetricsF(pillF).horizontalAdvance(status) + 18;
        const QRectF pill(width() - pw, y + (rowHeight() - 22) / 2, pw, 22);
        p.setBrush(ui::withAlpha(sc, 0.14));
        p.drawRoundedRect(pill, 11, 11);
        p.setFont(pillF);
        p.setPen(sc);
        p.drawText(pill, Qt::AlignCenter, status);
        // One 12 is the text's left offset, the other the gap before the pill. At width 320 an 80
        // px pill leaves 240 − 24 = 216.
        const double cw = std::max(0.0, pill.left() - 12 - 12);
        p.setFont(nameF);
        p.setPen(ui::color::TextPrimary.color());
        // Name and subject meet 2 px below the row's middle, at 19 in a 34 px row.
        p.drawText(QRectF(12, y, cw, rowHeight() / 2 + 2), Qt::AlignBottom | Qt::AlignLeft,
                   QFontMetricsF(nameF).elidedText(t.name, Qt::ElideRight, cw));
        p.setFont(subF);
        p.setPen(ui::color::TextMuted.color());
        p.drawText(QRectF(12, y + rowHeight() / 2 + 2, cw, rowHeight() / 2 - 2), Qt::AlignTop | Qt::AlignLeft,
                   QFontMetricsF(subF).elidedText(t.subjectName, Qt::ElideRight, cw));
    }
}

} // namespace kelvra

#include "moc_topic_lists.cpp"
