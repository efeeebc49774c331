/*
 * Draws a tab strip and turns clicks into moves of a shared tab selection. relayout computes one
 * rectangle per tab when the widget is resized; painting, hit testing and tabRect read that list,
 * so the drawn and the clickable areas match. The selection owns the current index and the
 * animated position, and its signals merely trigger repaints here. Both the selection and the
 * display may be null or vanish: painting then falls back to index 0 and to fixed token colours.
 */
#include "features/screens/questions/screens/bank_tab_switch.h"

#include "features/screens/questions/services/questions_display_notifier.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tab_selection.h"
#include "platform/ui/tokens.h"

#include <QMouseEvent>
#include <QPainter>

namespace kelvra {

namespace {

constexpr int kSwitchHeight = 48;
constexpr int kSwitchMaxContent = 1280;
constexpr qreal kSwitchIconSize = 15;
constexpr int kSwitchIconGap = 6;
constexpr qreal kSwitchUnderline = 2.5;
constexpr int kSwitchUnderlineInset = 24;
constexpr double kSegmentFill = 0.12;
constexpr double kSegmentBorder = 0.35;
constexpr ui::TextStyle kSwitchSelected{13, ui::FontWeight::SemiBold, 0.3};
constexpr ui::TextStyle kSwitchIdle{13, ui::FontWeight::Regular, 0.3};
constexpr char32_t kOlympiadTabGlyph = 0xE373; // trophy
constexpr char32_t kEnemTabGlyph = 0xE234;     // graduation-cap

char32_t glyphOf(BankTab tab)
{
    return tab == BankTab::enem ? kEnemTabGlyph : kOlympiadTabGlyph;
}

} // namespace

BankTabSwitch::BankTabSwitch(ui::TabSelection *selection, QuestionsDisplayNotifier *display, QList<BankTab> tabs,
                             bool large, QWidget *parent)
    : QWidget(parent), m_selection(selection), m_display(display), m_tabs(std::move(tabs)), m_large(large)
{
    setObjectName(QStringLiteral("BankTabSwitch"));
    setAccessibleName(QStringLiteral("Abas do banco"));
    ui::setAccessibleRole(this, QAccessible::PageTabList);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // An explicit hide also keeps the widget hidden when its parent is shown later.
    if (m_tabs.size() < 2)
        hide();
    setCursor(Qt::PointingHandCursor);
    if (m_selection) {
        // update has several overloads; qOverload<>() picks the one without arguments.
        connect(m_selection, &ui::TabSelection::animationTicked, this, qOverload<>(&QWidget::update));
        connect(m_selection, &ui::TabSelection::changed, this, qOverload<>(&QWidget::update));
    }
}

QString BankTabSwitch::label(BankTab tab, bool large)
{
    if (tab == BankTab::enem)
        return QStringLiteral("ENEM");
    return large ? QStringLiteral("Olimpíadas") : QStringLiteral("OLIMPIADAS");
}

QSize BankTabSwitch::sizeHint() const
{
    // The width hint of 0 leaves the width to the layout, and the Expanding policy lets it
    // stretch.
    return {0, m_tabs.size() < 2 ? 0 : kSwitchHeight};
}

QRect BankTabSwitch::tabRect(int index) const
{
    // An index out of range gives an empty rectangle, as does a call before the first resize event
    // has filled the list.
    return index >= 0 && index < m_rects.size() ? m_rects.at(index) : QRect();
}

void BankTabSwitch::resizeEvent(QResizeEvent *)
{
    relayout();
}

void BankTabSwitch::relayout()
{
    // Cleared before the early return, so too few tabs leave an empty list, which painting and
    // clicks treat as nothing to do.
    m_rects.clear();
    if (m_tabs.size() < 2)
        return;
    if (!m_large) {
        const int w = width() / int(m_tabs.size());
        // The last tab takes the remainder of the integer division: at 401 px with two tabs, w is
        // 200 and the second tab runs from 200 with a width of 201.
        for (int i = 0; i < m_tabs.size(); ++i)
            m_rects << QRect(i * w, 0, i + 1 == m_tabs.size() ? width() - i * w : w, height());
        return;
    }
    // The strip is centred and capped: where the cap applies in a 2000 px window, x starts at
    // (2000 - 1280) / 2 = 360.
    const int content = qMin(width() - 2 * ui::space::GapLarge, kSwitchMaxContent);
    int x = (width() - content) / 2;
    // Measured in the selected, heavier style for all tabs, so segments keep their size when the
    // selection moves.
    const QFontMetrics fm(ui::font(kSwitchSelected));
    for (BankTab tab : std::as_const(m_tabs)) {
        const int w = 2 * ui::space::PaddingControl + int(kSwitchIconSize) + kSwitchIconGap +
                      fm.horizontalAdvance(label(tab, true));
        m_rects << QRect(x, ui::space::GapSmall, w, height() - 2 * ui::space::GapSmall);
        x += w + ui::space::GapSmall;
    }
}

//   narrow: [ ♦ OLIMPIADAS | ♦ ENEM ]      large: (♦ Olimpíadas) (♦ ENEM)
//            ══════════                     segments at the left of a centred strip
void BankTabSwitch::paintEvent(QPaintEvent *)
{
    if (m_rects.isEmpty())
        return;
    const QuestionsDisplayNotifier *d = m_display;
    const QColor accent = d ? d->primaryAccent() : QColor(ui::color::Gold);
    const QColor idle = d ? d->textTertiary() : QColor(ui::color::TextMuted);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), d ? d->cardBackground() : QColor(ui::color::Surface));
    p.fillRect(QRect(0, height() - ui::space::Hairline, width(), ui::space::Hairline),
               d ? d->borderSubtle() : QColor(ui::color::Hairline));
    // Tab colours and weights follow the index, while the underline below follows the animated
    // position.
    const int selected = m_selection ? m_selection->index() : 0;
    for (int i = 0; i < m_rects.size(); ++i) {
        const QRect r = m_rects.at(i);
        const bool on = i == selected;
        const QColor colour = on ? accent : idle;
        if (m_large && on) {
            QColor fill = accent;
            fill.setAlphaF(kSegmentFill);
            QColor border = accent;
            border.setAlphaF(kSegmentBorder);
            p.setPen(QPen(border, ui::space::Hairline));
            p.setBrush(fill);
            // A stroke is centred on its path, so the half pixel inset keeps a 1 px border inside
            // the rectangle.
            p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Card, ui::radius::Card);
        }
        const QString text = label(m_tabs.at(i), m_large);
        const QFont f = ui::font(on ? kSwitchSelected : kSwitchIdle);
        const int textWidth = QFontMetrics(f).horizontalAdvance(text);
        const int rowWidth = int(kSwitchIconSize) + kSwitchIconGap + textWidth;
        // Icon, gap and text are centred as one row: text 79 px wide makes a row of 15 + 6 + 79 =
        // 100, which starts 50 px left of the centre.
        const int x = r.center().x() - rowWidth / 2;
        ui::IconGlyph{glyphOf(m_tabs.at(i)), kSwitchIconSize, colour}.paint(
            p, QRectF(x, r.center().y() - kSwitchIconSize / 2, kSwitchIconSize, kSwitchIconSize));
        p.setFont(f);
        p.setPen(colour);
        p.drawText(QRect(x + int(kSwitchIconSize) + kSwitchIconGap, r.top(), textWidth + 1, r.height()),
                   Qt::AlignVCenter | Qt::AlignLeft, text);
    }
    if (!m_large && m_selection) {
        // The underline slides with the selection's animated position.
        const double at = m_selection->animationValue();
        const double w = double(width()) / m_rects.size();
        // Halfway between two tabs at 400 px, at is 0.5 and w is 200, so the line starts at 100 +
        // 24 = 124 and is 200 - 48 = 152 wide.
        const QRectF line(at * w + kSwitchUnderlineInset, height() - kSwitchUnderline, w - 2 * kSwitchUnderlineInset,
                          kSwitchUnderline);
        p.fillRect(line, ui::color::Accent.color());
    }
}

void BankTabSwitch::mouseReleaseEvent(QMouseEvent *event)
{
    // The rectangle's index is passed on as the selection's index, so m_tabs must be in the
    // selection's order. A release in a gap between segments matches nothing.
    for (int i = 0; i < m_rects.size(); ++i) {
        if (m_rects.at(i).contains(event->position().toPoint()) && m_selection) {
            m_selection->animateTo(i);
            return;
        }
    }
}

} // namespace kelvra

#include "moc_bank_tab_switch.cpp"
