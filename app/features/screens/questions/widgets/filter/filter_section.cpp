/*
 * Assembles the fixed pieces of a filter editor's body and hands each back as a plain QWidget.
 * make() stacks a title over the given choices and marks the section with an object name and an
 * accessible name; titleOf() reads both back, so the two functions must agree on that object name.
 * divider() and columnRule() return the same painted rule in different orientations. With a null
 * parent the caller owns the result.
 */
#include "features/screens/questions/widgets/filter/filter_section.h"

#include "core/services/questions/questions_display_notifier.h"
#include "features/screens/questions/widgets/filter/filter_section_title.h"
#include "core/widgets/questions/shared/questions_themed_view.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kDividerAround = 18;

// A line in the divider colour, across (horizontal) or down (vertical) its box.
class FilterRule : public QuestionsThemedView {
public:
    FilterRule(Qt::Orientation orientation, QWidget *parent) : QuestionsThemedView(parent), m_orientation(orientation)
    {
        if (orientation == Qt::Horizontal) {
            // Leaves 18 above and 18 below the line, whatever the hairline's thickness.
            // paintEvent() starts its line at y = 18, so both must use the same constant.
            setFixedHeight(2 * kDividerAround + ui::space::Hairline);
            setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        } else {
            setFixedWidth(ui::space::Hairline);
            setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (m_orientation == Qt::Horizontal)
            p.fillRect(QRectF(0, kDividerAround, width(), ui::space::Hairline), notifier().borderSubtle());
        else
            p.fillRect(rect(), notifier().borderSubtle());
    }

private:
    Qt::Orientation m_orientation;
};
} // namespace

QWidget *FilterSection::make(const QString &title, QWidget *choices, QWidget *parent)
{
    auto *section = new QWidget(parent);
    section->setObjectName(QStringLiteral("filterSection"));
    section->setAccessibleName(title);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new FilterSectionTitle(title, section));
    // Null choices leave a section with its title alone.
    if (choices)
        column->addWidget(choices);
    return section;
}

QWidget *FilterSection::divider(QWidget *parent)
{
    return new FilterRule(Qt::Horizontal, parent);
}

QWidget *FilterSection::columnRule(QWidget *parent)
{
    return new FilterRule(Qt::Vertical, parent);
}

// Tests the given widget itself and does not climb to its parents. Null, or a widget with another
// object name, gives an empty string.
QString FilterSection::titleOf(const QWidget *section)
{
    return section && section->objectName() == QLatin1String("filterSection") ? section->accessibleName() : QString();
}

} // namespace kelvra
