/*
 * Puts a pressable header above a body and hides or shows the body with it. A press calls
 * setExpanded with the opposite of the current state, and setExpanded keeps the state, the chevron
 * and the body's visibility in step. The constructor goes through it too, so the first state is
 * applied in the same way as later ones.
 */
#include "core/widgets/planning/planning_section.h"

#include "core/widgets/planning/planning_style.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/pressable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kGlyphChevronDown = 0xE06D; // chevron-down
constexpr char32_t kGlyphChevronUp = 0xE070;   // chevron-up
constexpr qreal kChevronSize = 18;
} // namespace

// The chevron is painted, not added as a child, in a 20-wide strip at the right edge that the row
// layout's right margin keeps free of text.
class PlanningSectionHeader : public ui::Pressable {
public:
    using ui::Pressable::Pressable;
    bool expanded = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(ui::iconFont(kChevronSize));
        p.setPen(planning::MutedText.color());
        const QRect box(width() - int(kChevronSize) - 2, 0, int(kChevronSize) + 2, height());
        p.drawText(box, Qt::AlignCenter, QString::fromUcs4(expanded ? &kGlyphChevronUp : &kGlyphChevronDown, 1));
    }
};

PlanningSection::PlanningSection(const QString &title, QWidget *body, bool expanded, QWidget *leading, QWidget *parent)
    : QWidget(parent), m_body(body)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapSmall);
    m_header = new PlanningSectionHeader;
    m_header->setCursor(Qt::PointingHandCursor);
    // Tab reaches the header, while a click does not move the focus to it.
    m_header->setFocusPolicy(Qt::TabFocus);
    ui::setAccessibleRole(m_header, QAccessible::Button);
    m_header->setAccessibleName(title);
    auto *row = new QHBoxLayout(m_header);
    row->setContentsMargins(0, ui::space::GapTight, int(kChevronSize) + ui::space::GapSmall, ui::space::GapTight);
    row->setSpacing(ui::space::Gap);
    if (leading) {
        // Leading widget, title and subtitle let the mouse through, so a press on them reaches the
        // header below.
        leading->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(leading, 0, Qt::AlignVCenter);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(ui::space::GapText);
    auto *titleLabel = planning::label(title, planning::text::Body, ui::color::TextPrimary.color(), ui::FontWeight::SemiBold);
    titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(titleLabel);
    m_subtitle = planning::label(QString(), planning::text::Hint, planning::SecondaryText.color());
    m_subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_subtitle->hide();
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    column->addWidget(m_header);
    // The body is optional; adding it to the column makes it a child of the section, which then
    // deletes it.
    if (m_body)
        column->addWidget(m_body);
    m_header->onPressed = [this] { setExpanded(!m_expanded); };
    // The opposite state is stored first because setExpanded returns early when nothing changes;
    // without this the body's visibility would not be set here.
    m_expanded = !expanded;
    setExpanded(expanded);
}

void PlanningSection::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
    // A hidden label takes no room in the layout, so without a subtitle the header shrinks to its
    // title.
    m_subtitle->setVisible(!subtitle.isEmpty());
}

QString PlanningSection::subtitle() const
{
    return m_subtitle->text();
}

QWidget *PlanningSection::header() const
{
    return m_header;
}

void PlanningSection::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    m_header->expanded = expanded;
    m_header->update();
    if (m_body)
        m_body->setVisible(expanded);
}

} // namespace kelvra

#include "moc_planning_section.cpp"
