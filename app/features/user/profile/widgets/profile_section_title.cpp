/*
 * Lays a heading out as a row: two stacked labels in a stretching column, then the trailing widget
 * if there is one.
 */
#include "features/user/profile/widgets/profile_section_title.h"

#include "core/widgets/profile_type.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kProfileSectionTitleSize = 20;

// Wrapping lets a long heading grow downwards instead of forcing the row wider.
QLabel *sectionLabel(const QString &text, const ProfileTextStyle &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(style.font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, style.color);
    label->setPalette(palette);
    return label;
}
} // namespace

// The eyebrow is upper-cased before it reaches the label, so eyebrowLabel() returns the changed
// text and not the argument.
ProfileSectionTitle::ProfileSectionTitle(const QString &eyebrow, const QString &title, const QColor &accent,
                                         QWidget *trailing, QWidget *parent)
    : QWidget(parent), m_eyebrow(sectionLabel(eyebrow.toUpper(), ProfileType::eyebrow(accent), this)),
      m_title(sectionLabel(title, ProfileType::title(kProfileSectionTitleSize), this)), m_trailing(trailing)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::Gap);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapTight);
    column->addWidget(m_eyebrow);
    column->addWidget(m_title);
    // With the only stretch in the row, the labels absorb the spare width and push the trailing
    // widget to the end.
    row->addLayout(column, 1);
    // Adding it to the layout makes this widget its parent, which is how ownership passes. The
    // member is a QPointer, so trailing() turns null if the element is deleted elsewhere.
    if (m_trailing)
        row->addWidget(m_trailing, 0, Qt::AlignBottom);
}

} // namespace kelvra

#include "moc_profile_section_title.cpp"
