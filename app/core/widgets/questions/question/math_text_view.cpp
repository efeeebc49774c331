/*
 * Stacks one child widget per block of the shared content, in order, and gathers an accessible
 * name on the way. Nothing is parsed here: the paragraphs' flows and the formulas' typeset pieces
 * come ready from the content, which the view keeps alive through its shared pointer.
 */
#include "core/widgets/questions/question/math_text_view.h"

#include "core/widgets/zoomable_image.h"
#include "core/widgets/questions/question/formula_error_view.h"
#include "platform/text/text_flow_view.h"
#include "platform/ui/tokens.h"

#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kBlockGap = ui::space::GapSmall;
} // namespace

MathTextView::MathTextView(std::shared_ptr<const MathTextContent> content, QWidget *parent)
    : QWidget(parent), m_content(std::move(content))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kBlockGap);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    const qreal size = m_content->key.scaledSize;
    QStringList spoken;
    for (const MathTextBlock &block : m_content->blocks) {
        switch (block.kind) {
        case MathTextBlock::Kind::Paragraph: {
            auto *view = new TextFlowView(this);
            // The flow itself is shared, not copied, so views of the same content work on one
            // layout. The name is read only after the flow is set.
            view->setSharedFlow(block.flow);
            spoken << view->accessibleName();
            column->addWidget(view);
            break;
        }
        case MathTextBlock::Kind::Display: {
            // The size has to be the one `build` typeset the pieces at: 18 for a 16 px text. The
            // error view takes the plain text size instead, captured by value because the callback
            // may outlive this constructor.
            auto *view = new BlockMath(block.source, block.pieces, size + kDisplayMathExtra,
                                       [size](const QString &piece, QWidget *parent) -> QWidget * {
                                           return new FormulaErrorView(piece, size, parent);
                                       },
                                       this);
            spoken << QStringLiteral("$$") + block.source + QStringLiteral("$$");
            column->addWidget(view);
            break;
        }
        // Figures add nothing to the accessible name.
        case MathTextBlock::Kind::Image:
            column->addWidget(new ZoomableImage(block.url, m_content->key.imageHeight, true, this));
            break;
        }
    }
    setAccessibleName(spoken.join(QLatin1Char('\n')));
}

} // namespace kelvra

#include "moc_math_text_view.cpp"
