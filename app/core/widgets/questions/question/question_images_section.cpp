/*
 * Puts a counted title above the figure grid and restyles that title when the bank's theme
 * changes. An empty list ends the constructor early, so the title and the grid both stay null.
 */
#include "core/widgets/questions/question/question_images_section.h"
#include "core/widgets/questions/shared/label_colour.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/question/question_images_grid.h"
#include "platform/ui/tokens.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kFiguresTitleSize = 12;
} // namespace

QString QuestionImagesSection::title(qsizetype count)
{
    return count == 1 ? QStringLiteral("Figura") : QStringLiteral("Figuras (%1)").arg(count);
}

QuestionImagesSection::QuestionImagesSection(QList<QuestionAssetModel> assets, QWidget *parent)
    : QuestionsThemedView(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapSmall);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (assets.isEmpty())
        return;
    // The title needs the count, so it is built before the list is moved into the grid.
    m_title = new QLabel(title(assets.size()), this);
    column->addWidget(m_title);
    m_grid = new QuestionImagesGrid(std::move(assets), this);
    column->addWidget(m_grid);
    // Gives the new label its first font and colour; it has to come after m_title is set, or the
    // call would return without styling anything.
    themeChanged();
}

void QuestionImagesSection::themeChanged()
{
    // Null in an empty section, which has nothing to restyle.
    if (!m_title)
        return;
    m_title->setFont(ui::font(ui::TextStyle{notifier().scaledFont(kFiguresTitleSize), ui::FontWeight::SemiBold}));
    setLabelColour(m_title, notifier().textTertiary());
}

} // namespace kelvra

#include "moc_question_images_section.cpp"
