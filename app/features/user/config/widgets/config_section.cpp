/*
 * Puts a title above a card that stacks the given widgets in order. The card paints its own border
 * and the lines between rows; the lines are no widgets but are worked out from the rows' geometry
 * at each paint, so a hidden row takes its line with it.
 */
#include "features/user/config/widgets/config_section.h"

#include "platform/ui/tokens.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kSettingsSectionTitlePx = 11;
constexpr qreal kSettingsSectionTitleSpacing = 1.2;
constexpr int kSettingsSectionTitleInset = 4;
} // namespace

// items must hold the same widgets as the card's layout, in the same order. They are plain
// pointers, so a row must not be destroyed while the card can still paint.
class ConfigSectionBox : public QWidget {
public:
    explicit ConfigSectionBox(QWidget *parent = nullptr) : QWidget(parent) {}

    QList<QWidget *> items;

    [[nodiscard]] QList<QLine> dividers() const
    {
        QList<QLine> lines;
        QWidget *previous = nullptr;
        for (QWidget *item : items) {
            // isHidden asks for the row's own flag, so the answer is right even before the card is
            // on screen. With rows A, B and C and B hidden there is one line, above C; a single
            // row has none.
            if (item->isHidden())
                continue;
            if (previous) {
                const int y = item->geometry().top() - 1; // the layout's 1 px gap
                lines.append(QLine(ConfigSection::kDividerIndent, y, width() - 1, y));
            }
            previous = item;
        }
        return lines;
    }

protected:
    bool event(QEvent *e) override
    {
        // A child shown or hidden moves the dividers.
        if (e->type() == QEvent::LayoutRequest)
            update();
        return QWidget::event(e);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel inwards, so that a one-pixel pen covers whole pixels and is not cut off at
        // the edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(ui::color::Outline.color(), ui::space::Hairline));
        p.setBrush(ui::color::Surface.color());
        p.drawRoundedRect(box, ui::radius::Card, ui::radius::Card);
        // Switched off to keep the straight dividers sharp.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(ui::color::Hairline.color(), ui::space::Hairline));
        for (const QLine &line : dividers())
            p.drawLine(line);
    }
};

ConfigSection::ConfigSection(const QString &title, const QList<QWidget *> &children, QWidget *parent)
    : QWidget(parent), m_children(children)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapSmall);
    // Stored in capitals, so title() returns "IDENTIDADE" for "Identidade".
    m_title = new QLabel(title.toUpper());
    QFont font = ui::font(ui::TextStyle{.px = kSettingsSectionTitlePx, .weight = ui::FontWeight::Bold});
    font.setLetterSpacing(QFont::AbsoluteSpacing, kSettingsSectionTitleSpacing);
    m_title->setFont(font);
    m_title->setMinimumHeight(m_title->fontMetrics().height());
    m_title->setContentsMargins(kSettingsSectionTitleInset, 0, 0, 0);
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, ui::color::TextMuted);
    m_title->setPalette(palette);
    column->addWidget(m_title);

    m_card = new ConfigSectionBox;
    m_card->items = children;
    auto *stack = new QVBoxLayout(m_card);
    // Keeps the rows off the border painted at the top and bottom.
    stack->setContentsMargins(0, ui::space::Hairline, 0, ui::space::Hairline);
    stack->setSpacing(ui::space::Hairline);
    // Adding a child makes the card its parent, so the children are deleted with the section
    // unless they are moved out first, as UsernameSection does with its form.
    for (QWidget *child : children)
        stack->addWidget(child);
    column->addWidget(m_card);
}

QString ConfigSection::title() const
{
    return m_title->text();
}

QList<QLine> ConfigSection::dividers() const
{
    return m_card->dividers();
}

QWidget *ConfigSection::card() const
{
    return m_card;
}

} // namespace kelvra

#include "moc_config_section.cpp"
