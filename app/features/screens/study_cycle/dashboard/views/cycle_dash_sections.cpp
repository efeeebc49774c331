#include "features/screens/study_cycle/dashboard/views/cycle_dash_sections.h"

#include "core/utils/dash_formats.h"
#include "core/widgets/dashboard/dash_card.h"
#include "core/widgets/dashboard/dash_card_empty.h"
#include "features/screens/study_cycle/dashboard/models/dash_record_views.h"
#include "platform/ui/tokens.h"

#include <QMouseEvent>
#include <QPainter>

namespace kelvra {

QString cycleDashInterimText()
{
    return QStringLiteral("Este quadro ainda está sendo construído.");
}

QString cycleDashWeekSubtitle(const DashWeek &week)
{
    return QStringLiteral("semana de ") + fmtDayMonth(week.weekStart);
}

DashCard *cycleDashCard(char32_t icon, const QString &title, const QColor &accent, QWidget *body, const QString &subtitle,
                        bool wide, int emptyHeight)
{
    DashCardOptions o;
    o.subtitle = subtitle;
    o.hoverLift = wide;
    o.fillHeight = false;
    if (!body)
        body = new DashCardEmpty(icon, cycleDashInterimText(), emptyHeight);
    auto *card = new DashCard(icon, title, accent, body, o);
    card->setAccessibleName(title);
    return card;
}

namespace {
// One group: its colour dot and label on a dark pill, outlined when chosen.
class CdsGroupChip : public QWidget {
public:
    CdsGroupChip(const DashGroup &g, bool chosen, std::function<void()> onTap)
        : m_label(g.label.isEmpty() ? QStringLiteral("Grupo") : g.label), m_color(dashGroupColor(g)), m_chosen(chosen),
          m_onTap(std::move(onTap))
    {
        setAccessibleName(m_label);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(sizeHint());
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetrics fm(ui::font({12, ui::FontWeight::SemiBold, 0, 0}));
        return {std::min(240, fm.horizontalAdvance(m_label) + 38), 30};
    }
    void click()
    {
        if (m_onTap)
            m_onTap();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(m_chosen ? m_color : ui::color::Outline.color(), m_chosen ? 1.5 : 1));
        p.setBrush(m_chosen ? ui::withAlpha(m_color, 0.18) : ui::color::Hairline.color());
        p.drawRoundedRect(box, 15, 15);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(QRectF(12, 11, 8, 8));
        const QFont font = ui::font({12, ui::FontWeight::SemiBold, 0, 0});
        p.setFont(font);
        p.setPen(m_chosen ? ui::color::TextPrimary.color() : ui::color::TextBody.color());
        const QRectF text(26, 0, width() - 36, height());
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, QFontMetricsF(font).elidedText(m_label, Qt::ElideRight, text.width()));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            click();
    }

private:
    QString m_label;
    QColor m_color;
    bool m_chosen;
    std::function<void()> m_onTap;
};
constexpr int kCdsChipGap = 8;
} // namespace

CycleDashGroupChips::CycleDashGroupChips(const std::vector<DashGroup> &groups, const std::optional<QString> &chosen,
                                         std::function<void(const QString &)> onTap, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("groupChips"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    for (const DashGroup &g : groups) {
        const QString id = g.groupId;
        auto *chip = new CdsGroupChip(g, chosen && *chosen == id, [onTap, id] {
            if (onTap)
                onTap(id);
        });
        chip->setParent(this);
        m_chips << chip;
    }
}

int CycleDashGroupChips::place(int width, bool apply) const
{
    int x = 0, y = 0, rowHeight = 0;
    for (QWidget *chip : m_chips) {
        const QSize s = chip->sizeHint();
        if (x > 0 && x + s.width() > width) {
            x = 0;
            y += rowHeight + kCdsChipGap;
            rowHeight = 0;
        }
        if (apply)
            chip->move(x, y);
        x += s.width() + kCdsChipGap;
        rowHeight = std::max(rowHeight, s.height());
    }
    return m_chips.isEmpty() ? 0 : y + rowHeight;
}

int CycleDashGroupChips::heightForWidth(int width) const
{
    return place(width, false);
}

QSize CycleDashGroupChips::sizeHint() const
{
    return {320, heightForWidth(width() > 0 ? width() : 320)};
}

void CycleDashGroupChips::resizeEvent(QResizeEvent *)
{
    place(width(), true);
}

} // namespace kelvra

#include "moc_cycle_dash_sections.cpp"
