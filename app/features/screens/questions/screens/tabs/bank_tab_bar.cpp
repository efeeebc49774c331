#include "features/screens/questions/screens/tabs/bank_tab_bar.h"

#include "features/screens/questions/services/questions_display_notifier.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tab_selection.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace kelvra {

namespace {
constexpr char32_t kTabBarOlympiadsGlyph = 0xE373;  // trophy
constexpr char32_t kTabBarEnemGlyph = 0xE234;       // graduation-cap
constexpr qreal kTabIcon = 15;
constexpr qreal kTabIconGap = 6;
constexpr qreal kTabLabel = 13;
constexpr qreal kMobileLetterSpacing = 0.3;
constexpr qreal kIndicatorHeight = 2.5;
constexpr qreal kIndicatorInset = 24;
constexpr QRgb kIndicatorPurple = 0xFF8B45A3;
constexpr int kTabBarSegmentedMaxWidth = 1280;
constexpr int kTabBarSegmentedPadH = ui::space::Px16;
constexpr int kTabBarSegmentGap = ui::space::Px8;
constexpr int kTabBarSegmentPadH = 14;
constexpr int kTabBarSegmentHeight = 34;
constexpr qreal kTabBarSegmentRadius = 12;
constexpr double kTabBarSegmentFill = 0.12;
constexpr double kTabBarSegmentBorder = 0.35;
constexpr std::chrono::milliseconds kTabBarSegmentLook{200};

QFont tabFont(bool selected, qreal letterSpacing)
{
    return ui::font(ui::TextStyle{kTabLabel, selected ? ui::FontWeight::SemiBold : ui::FontWeight::Regular, letterSpacing});
}

// Icon, gap and label centred (or left-aligned) in box.
void paintTabContent(QPainter &p, const QRectF &box, BankTab tab, const QString &label, const QFont &font,
                     const QColor &color, bool centred)
{
    const qreal textW = QFontMetricsF(font).horizontalAdvance(label);
    const qreal contentW = kTabIcon + kTabIconGap + textW;
    const qreal x = centred ? box.center().x() - contentW / 2 : box.left();
    ui::IconGlyph{bankTabGlyph(tab), kTabIcon, color}.paint(
        p, QRectF(x, box.center().y() - kTabIcon / 2, kTabIcon, kTabIcon));
    p.setFont(font);
    p.setPen(color);
    p.drawText(QRectF(x + kTabIcon + kTabIconGap, box.top(), textW + 1, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
               label);
}
} // namespace

char32_t bankTabGlyph(BankTab tab)
{
    return tab == BankTab::enem ? kTabBarEnemGlyph : kTabBarOlympiadsGlyph;
}

BankTabStrip::BankTabStrip(ui::TabSelection *selection, QList<BankTab> tabs, QWidget *parent)
    : QuestionsThemedView(parent), m_selection(selection), m_tabs(std::move(tabs))
{
    ui::setAccessibleRole(this, QAccessible::PageTabList);
    setMouseTracking(true);
    if (m_selection) {
        connect(m_selection, &ui::TabSelection::changed, this, [this] { selectionChanged(); });
        connect(m_selection, &ui::TabSelection::animationTicked, this, qOverload<>(&QWidget::update));
    }
}

int BankTabStrip::tabAt(const QPoint &point) const
{
    for (int i = 0; i < m_rects.size(); ++i)
        if (m_rects.at(i).contains(point))
            return i;
    return -1;
}

QRect BankTabStrip::tabRect(int index) const
{
    return index >= 0 && index < m_rects.size() ? m_rects.at(index) : QRect();
}

void BankTabStrip::activate(int index)
{
    if (m_selection && index >= 0 && index < m_tabs.size())
        m_selection->animateTo(index);
}

void BankTabStrip::resizeEvent(QResizeEvent *event)
{
    QuestionsThemedView::resizeEvent(event);
    relayout();
}

void BankTabStrip::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton ? tabAt(event->position().toPoint()) : -1;
}

void BankTabStrip::mouseReleaseEvent(QMouseEvent *event)
{
    const int hit = tabAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && hit >= 0 && hit == m_pressed)
        activate(hit);
    m_pressed = -1;
}

void BankTabStrip::mouseMoveEvent(QMouseEvent *event)
{
    setCursor(tabAt(event->position().toPoint()) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void BankTabStrip::paintStripBackground(QPainter &p) const
{
    const QuestionsDisplayNotifier &n = notifier();
    p.fillRect(rect(), n.cardBackground());
    p.fillRect(QRect(0, height() - ui::space::Hairline, width(), ui::space::Hairline), n.borderSubtle());
}

void BankTabStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintStripBackground(p);
    paintTabs(p);
}

QString BankMobileTabBar::labelOf(BankTab tab)
{
    return tab == BankTab::enem ? QStringLiteral("ENEM") : QStringLiteral("OLIMPIADAS");
}

QSize BankMobileTabBar::sizeHint() const
{
    return {0, BankTabBar::kHeight};
}

void BankMobileTabBar::relayout()
{
    m_rects.clear();
    const int n = int(tabs().size());
    for (int i = 0; i < n; ++i) {
        const int left = width() * i / n;
        const int right = width() * (i + 1) / n;
        m_rects.append(QRect(left, 0, right - left, height()));
    }
    update();
}

QRectF BankMobileTabBar::indicatorRect() const
{
    if (m_rects.isEmpty() || !selection())
        return {};
    const qreal tabW = qreal(width()) / m_rects.size();
    const qreal x = selection()->animationValue() * tabW + kIndicatorInset;
    return {x, height() - ui::space::Hairline - kIndicatorHeight, std::max<qreal>(0, tabW - 2 * kIndicatorInset),
            kIndicatorHeight};
}

void BankMobileTabBar::paintTabs(QPainter &p)
{
    const QuestionsDisplayNotifier &n = notifier();
    const int current = selection() ? selection()->index() : 0;
    for (int i = 0; i < m_rects.size(); ++i) {
        const bool on = i == current;
        paintTabContent(p, m_rects.at(i), tabs().at(i), labelOf(tabs().at(i)), tabFont(on, on ? kMobileLetterSpacing : 0),
                        on ? n.primaryAccent() : n.textTertiary(), true);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kIndicatorPurple));
    const QRectF bar = indicatorRect();
    p.drawRoundedRect(bar, kIndicatorHeight / 2, kIndicatorHeight / 2);
}

BankDesktopSegmented::BankDesktopSegmented(ui::TabSelection *selection, QList<BankTab> tabs, QWidget *parent)
    : BankTabStrip(selection, std::move(tabs), parent)
{
    const int current = selection ? selection->index() : 0;
    for (int i = 0; i < this->tabs().size(); ++i)
        m_looks.push_back(std::make_unique<ui::ValueAnimation>(i == current ? 1.0 : 0.0));
}

QString BankDesktopSegmented::labelOf(BankTab tab)
{
    return tab == BankTab::enem ? QStringLiteral("ENEM") : QStringLiteral("Olimpíadas");
}

QSize BankDesktopSegmented::sizeHint() const
{
    return {0, BankTabBar::kHeight};
}

double BankDesktopSegmented::selectedAmount(int index) const
{
    return index >= 0 && index < int(m_looks.size()) ? m_looks[size_t(index)]->value() : 0;
}

void BankDesktopSegmented::relayout()
{
    m_rects.clear();
    const int content = std::min(width(), kTabBarSegmentedMaxWidth);
    int x = (width() - content) / 2 + kTabBarSegmentedPadH;
    const int top = (height() - kTabBarSegmentHeight) / 2;
    for (BankTab tab : tabs()) {
        // Measured in the selected weight, so a segment keeps its width as its look changes.
        const qreal textW = QFontMetricsF(tabFont(true, 0)).horizontalAdvance(labelOf(tab));
        const int w = int(std::ceil(kTabBarSegmentPadH * 2 + kTabIcon + kTabIconGap + textW));
        m_rects.append(QRect(x, top, w, kTabBarSegmentHeight));
        x += w + kTabBarSegmentGap;
    }
    update();
}

void BankDesktopSegmented::selectionChanged()
{
    const int current = selection() ? selection()->index() : 0;
    for (size_t i = 0; i < m_looks.size(); ++i)
        m_looks[i]->animateTo([this] { update(); }, int(i) == current ? 1.0 : 0.0, kTabBarSegmentLook);
    update();
}

void BankDesktopSegmented::paintTabs(QPainter &p)
{
    const QuestionsDisplayNotifier &n = notifier();
    const int current = selection() ? selection()->index() : 0;
    for (int i = 0; i < m_rects.size(); ++i) {
        const double t = selectedAmount(i);
        QColor fill = n.primaryAccent();
        fill.setAlphaF(float(kTabBarSegmentFill * t));
        QColor border = n.primaryAccent();
        border.setAlphaF(float(kTabBarSegmentBorder * t));
        const QRectF box = QRectF(m_rects.at(i)).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(border, ui::space::Hairline));
        p.setBrush(fill);
        p.drawRoundedRect(box, kTabBarSegmentRadius, kTabBarSegmentRadius);
        const QColor ink = ui::blend(n.textTertiary(), n.primaryAccent(), t);
        paintTabContent(p, box.adjusted(kTabBarSegmentPadH, 0, -kTabBarSegmentPadH, 0), tabs().at(i), labelOf(tabs().at(i)),
                        tabFont(i == current, 0), ink, false);
    }
}

BankTabBar::BankTabBar(ui::TabSelection *selection, QList<BankTab> tabs, bool large, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    if (tabs.size() < 2) {
        setFixedHeight(0);
        return;
    }
    if (large)
        m_strip = new BankDesktopSegmented(selection, std::move(tabs), this);
    else
        m_strip = new BankMobileTabBar(selection, std::move(tabs), this);
    row->addWidget(m_strip);
    setFixedHeight(kHeight);
}

QSize BankTabBar::sizeHint() const
{
    return {0, m_strip ? kHeight : 0};
}

} // namespace kelvra

#include "moc_bank_tab_bar.cpp"
