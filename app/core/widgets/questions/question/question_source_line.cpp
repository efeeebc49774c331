/*
 * Shows a source text beside a thin vertical rule. The layout's left margin keeps the text clear
 * of the strip where paintEvent draws the rule.
 */
#include "core/widgets/questions/question/question_source_line.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/question/question_markdown.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kelvra {

namespace {
constexpr int kSourceRuleWidth = ui::space::Px2;
constexpr int kSourceRuleGap = ui::space::Px10;
} // namespace

// No size is passed because the Source sheet uses its own. The view starts without a parent and
// gets this widget as one when the layout takes it.
QuestionSourceLine::QuestionSourceLine(QString source, QWidget *parent)
    : QuestionsThemedView(parent), m_text(new QuestionMarkdown(std::move(source), std::nullopt, true))
{
    m_text->setSheet(QuestionMarkdown::Sheet::Source);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(kSourceRuleWidth + kSourceRuleGap, 0, 0, 0);
    layout->addWidget(m_text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void QuestionSourceLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Runs the full height, however many lines the source wraps to.
    p.fillRect(QRect(0, 0, kSourceRuleWidth, height()), notifier().borderDefault());
}

} // namespace kelvra

#include "moc_question_source_line.cpp"
