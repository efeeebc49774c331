/*
 * Lays out an open rail: a header with icon, title and close button, a divider line, and the given
 * content below. The divider is no widget but a gap in the column that paintEvent() fills.
 * applyTheme() runs once at the end of the constructor and again on each theme change, passing the
 * close button its action anew.
 */
#include "features/screens/questions/widgets/desktop/rail_open.h"

#include "core/services/questions/questions_display_notifier.h"
#include "features/screens/questions/widgets/desktop/rail_icon_button.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kRailOpenIcon = 15;
constexpr int kRailOpenIconGap = ui::space::Px8;
constexpr qreal kRailOpenLabelPx = 12;
constexpr qreal kRailOpenLabelSpacing = 0.8;
constexpr int kRailOpenPadLeft = ui::space::Px16;
constexpr int kRailOpenPadRight = ui::space::Px6;
constexpr int kRailOpenPadV = ui::space::Px8;
constexpr char32_t kRailOpenCloseGlyph = 0xE21C;  // panel-left-close
} // namespace

RailOpen::RailOpen(const QString &label, char32_t icon, QuestionsDisplayNotifier *display, std::function<void()> toggle, QWidget *content,
                   QWidget *parent)
    : QWidget(parent), m_display(display ? display : &QuestionsThemeScope::fallback()), m_toggle(std::move(toggle)), m_content(content)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new QWidget(this);
    auto *row = new QHBoxLayout(m_header);
    row->setContentsMargins(kRailOpenPadLeft, kRailOpenPadV, kRailOpenPadRight, kRailOpenPadV);
    row->setSpacing(0);
    m_icon = new ui::IconGlyphView(ui::IconGlyph{icon, kRailOpenIcon, m_display->primaryAccent()}, m_header);
    row->addWidget(m_icon);
    row->addSpacing(kRailOpenIconGap);
    m_label = new QLabel(label, m_header);
    m_label->setFont(ui::font(ui::TextStyle{kRailOpenLabelPx, ui::FontWeight::Bold, kRailOpenLabelSpacing}));
    row->addWidget(m_label, 1);
    m_close = new RailIconButton(kRailOpenCloseGlyph, m_display, m_header);
    row->addWidget(m_close);
    column->addWidget(m_header);
    // Without this gap the content would start right under the header and could paint over the
    // line, as children are drawn above their parent.
    column->addSpacing(ui::space::Hairline);  // the divider, painted
    // The content is optional. When given, it becomes this widget's child and takes the remaining
    // height; when null, a stretch keeps the header at the top.
    if (m_content) {
        m_content->setParent(this);
        column->addWidget(m_content, 1);
    } else {
        column->addStretch(1);
    }
    // Passes a copy of m_toggle, which applyTheme() needs again later. An empty toggle leaves the
    // button disabled. The text also becomes its accessible name.
    m_close->setState(m_display->textTertiary(), m_toggle, 0, QStringLiteral("Fechar ") + label);
    connect(m_display, &QuestionsDisplayNotifier::changed, this, &RailOpen::applyTheme);
    applyTheme();
}

void RailOpen::applyTheme()
{
    m_icon->setColor(m_display->primaryAccent());
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, m_display->textSecondary());
    m_label->setPalette(pal);
    // setState() replaces everything at once, so the action and the tooltip go along with the
    // colour; leaving out the action would disable the button.
    m_close->setState(m_display->textTertiary(), m_toggle, 0, m_close->tooltipText());
    update();
}

void RailOpen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // QRect::bottom() is the last row inside the header: for a height of 47 it is 46, so the line
    // starts at 47, the first row of the gap.
    p.fillRect(QRect(0, m_header->geometry().bottom() + 1, width(), ui::space::Hairline), m_display->borderSubtle());
}

} // namespace kelvra

#include "moc_rail_open.cpp"
