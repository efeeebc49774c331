/*
 * Splits a statement into blocks and builds one child view for each in a vertical column. All of
 * it happens in the constructor, which also records each view with its kind and gap in m_placed,
 * in reading order.
 */
#include "core/widgets/questions/question/question_markdown_content.h"

#include "core/widgets/questions/question/question_markdown.h"
#include "core/widgets/questions/question/question_source_line.h"
#include "core/widgets/questions/question/question_text_label.h"

#include <QVBoxLayout>

namespace kelvra {

QuestionMarkdownContent::QuestionMarkdownContent(const QString &text, std::optional<qreal> fontSize,
                                                 std::optional<int> imageHeight, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The gaps differ from pair to pair, so the layout adds none itself and the loop inserts them
    // as spacers.
    column->setSpacing(0);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    const QuestionBlocks blocks = splitQuestionBlocks(text);
    // The size is tested first, so front() is never called on an empty list.
    if (blocks->size() == 1 && blocks->front().kind == QuestionBlockKind::text) {
        auto *view = new QuestionMarkdown(text, fontSize, true, imageHeight, this);
        column->addWidget(view);
        m_placed.append({QuestionBlockKind::text, view, 0});
        return;
    }
    for (qsizetype i = 0; i < blocks->size(); ++i) {
        const QuestionBlock &block = blocks->at(i);
        // The gap depends on the kinds on both sides: the one above the third block comes from the
        // second and third.
        const int gap = i == 0 ? 0 : questionBlockGap(blocks->at(i - 1).kind, block.kind);
        if (gap > 0)
            column->addSpacing(gap);
        QWidget *view = nullptr;
        // Only text blocks take the caller's font size and image height.
        switch (block.kind) {
        case QuestionBlockKind::label: view = new QuestionTextLabel(block.text, this); break;
        case QuestionBlockKind::text: view = new QuestionMarkdown(block.text, fontSize, true, imageHeight, this); break;
        case QuestionBlockKind::source: view = new QuestionSourceLine(block.text, this); break;
        }
        column->addWidget(view);
        m_placed.append({block.kind, view, gap});
    }
}

} // namespace kelvra

#include "moc_question_markdown_content.cpp"
