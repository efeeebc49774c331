/*
 * Builds two frames for the group detail: a panel that folds its content under a tappable header,
 * and a section that sets its content's outer margins by hand. A press on the header runs
 * toggle(), which flips the open flag, shows or hides the content at once, animates the chevron
 * and then tells the listener. The chevron reads its angle from the panel's own animation value,
 * so each tick just asks it to repaint. Content and subtitle can be swapped later without touching
 * the open flag. The section has no layout: each resize recomputes the content's rectangle from
 * the current width.
 */
#include "features/screens/study_cycle/widgets/group/group_panels.h"

#include "features/screens/study_cycle/widgets/group/group_glyphs.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"
#include "platform/ui/accessibility.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kelvra {

namespace {

constexpr qreal kPanelHeaderRadius = 14;
constexpr int kPanelGap = 10;
constexpr int kSectionWideSide = 32;
constexpr int kSectionWideTop = 24;
constexpr int kSectionNarrow = 16;

// Paints the rounded surface under the header's child widgets. The half-pixel inset puts the 1 px
// border on pixel centres, so a 100 px wide header is outlined from 0.5 to 99.5 and no edge is cut
// off.
class PanelHeader : public ui::Pressable {
public:
    using ui::Pressable::Pressable;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kPanelHeaderRadius, kPanelHeaderRadius);
        p.fillPath(path, cyclehome::PanelSurface.color());
        p.setPen(QPen(cyclehome::PanelBorder.color(), 1));
        p.drawPath(path);
    }
};

// The chevron, turned by a fraction of a full turn.
class TurningChevron : public QWidget {
public:
    // The animation belongs to the panel and is borrowed here, so it must live as long as this
    // widget can paint. Mouse events pass through, so a tap on the chevron still presses the
    // header.
    TurningChevron(qreal size, const ui::ValueAnimation *turn) : m_size(size), m_turn(turn)
    {
        setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Moving the origin to the centre and back makes the glyph spin in place; a value of 0.25
        // gives 90 degrees, 0.5 gives 180.
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(m_turn->value() * 360.0);
        p.translate(-width() / 2.0, -height() / 2.0);
        ui::IconGlyph{groupui::glyph::ChevronDown, m_size, cyclehome::Grey.color()}.paint(p, QRectF(rect()));
    }

private:
    qreal m_size;
    const ui::ValueAnimation *m_turn;
};

} // namespace

CollapsiblePanel::CollapsiblePanel(const Responsive &r, char32_t icon, const QString &title, const QString &subtitle, QWidget *content,
                                   bool initiallyOpen, QWidget *parent)
    : QWidget(parent), m_content(content), m_turn(initiallyOpen ? 0.5 : 0.0), m_open(initiallyOpen)
{
    setObjectName(QStringLiteral("CollapsiblePanel"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(groupui::px(r.space(kPanelGap)));
    auto *header = new PanelHeader;
    m_header = header;
    ui::setAccessibleRole(header, QAccessible::Button);
    header->setAccessibleName(title);
    header->setCursor(Qt::PointingHandCursor);
    header->setFocusPolicy(Qt::StrongFocus);
    auto *row = new QHBoxLayout(header);
    const int pad = groupui::px(r.space(14));
    row->setContentsMargins(pad, pad, pad, pad);
    row->setSpacing(groupui::px(r.space(12)));
    // The order in this row matters: icon at 0, texts at 1, chevron at 2. setSubtitle() finds the
    // texts by index 1.
    row->addWidget(groupui::glyphView(icon, r.icon(18), cyclehome::Lilac), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(groupui::px(r.space(2)));
    texts->addWidget(cycleText(r, title, 14, ui::FontWeight::Bold, cyclehome::White));
    m_subtitle = cycleText(r, subtitle, 12, ui::FontWeight::Regular, cyclehome::GreyDim, 2);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    m_chevron = new TurningChevron(r.icon(18), &m_turn);
    row->addWidget(m_chevron, 0, Qt::AlignVCenter);
    const QPointer<CollapsiblePanel> self(this);
    header->onPressed = [self] {
        if (self)
            self->toggle();
    };
    m_column->addWidget(header);
    if (m_content) {
        // Adding to the column gives the content a parent before it is made visible; a parentless
        // widget would open as its own window.
        m_column->addWidget(m_content);
        m_content->setVisible(m_open);
    }
}

void CollapsiblePanel::toggle()
{
    m_open = !m_open;
    if (m_content)
        m_content->setVisible(m_open);
    const QPointer<QWidget> chevron(m_chevron);
    ui::AnimationOptions options;
    options.easing = QEasingCurve::Linear;
    m_turn.animateTo([chevron] {
        if (chevron)
            chevron->update();
    }, m_open ? 0.5 : 0.0, kTurn, options);
    if (onToggled) {
        // Runs a copy, so the callback may reassign onToggled or destroy the panel; no member is
        // touched after the call.
        const std::function<void(bool)> told = onToggled;
        told(m_open);
    }
}

void CollapsiblePanel::setContent(QWidget *content)
{
    // Without this check, passing the current content again would hide it and schedule its
    // deletion.
    if (content == m_content)
        return;
    if (m_content) {
        m_content->hide();
        // Deletion waits for the event loop, so the old content may itself be what triggered the
        // swap. A null replacement leaves just the header.
        m_content->deleteLater();
    }
    m_content = content;
    if (m_content) {
        m_column->addWidget(m_content);
        m_content->setVisible(m_open);
    }
}

void CollapsiblePanel::setSubtitle(const QString &subtitle)
{
    if (!m_subtitle)
        return;
    const Responsive r(this);
    QWidget *replacement = cycleText(r, subtitle, 12, ui::FontWeight::Regular, cyclehome::GreyDim, 2);
    if (auto *texts = qobject_cast<QVBoxLayout *>(m_header->layout()->itemAt(1)->layout())) {
        // replaceWidget() hands back the old layout item, which the caller must delete; the old
        // widget is separate and goes through deleteLater().
        delete texts->replaceWidget(m_subtitle, replacement);
        m_subtitle->deleteLater();
        m_subtitle = replacement;
    } else {
        delete replacement;
    }
}

// ---- section ----

ResponsiveSection::ResponsiveSection(QWidget *content, int maxContentWidth, QWidget *parent)
    : QWidget(parent), m_content(content), m_maxWidth(maxContentWidth)
{
    // setParent() hides a widget, hence the explicit show(). The content must not be null.
    m_content->setParent(this);
    m_content->show();
}

void ResponsiveSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void ResponsiveSection::place()
{
    const int w = width();
    if (w >= kWideFrom) {
        // With w = 1000 and a maximum of 720, room is 936, the content gets 720 and starts at x =
        // 140. With a maximum of 1100 it gets 936 and starts at 32.
        const int room = std::max(0, w - 2 * kSectionWideSide);
        const int cw = std::min(room, m_maxWidth);
        m_content->setGeometry((w - cw) / 2, kSectionWideTop, cw, std::max(0, height() - 2 * kSectionWideTop));
    } else {
        m_content->setGeometry(kSectionNarrow, kSectionNarrow, std::max(0, w - 2 * kSectionNarrow), std::max(0, height() - 2 * kSectionNarrow));
    }
}

} // namespace kelvra

#include "moc_group_panels.cpp"
