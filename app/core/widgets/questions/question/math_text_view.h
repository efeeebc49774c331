#pragma once
// A plain question text drawn from its shared built content: paragraphs with inline
// formulas, display formulas and figures as blocks one below the other, left-aligned.

#include "core/widgets/questions/question/math_text_content.h"

#include <QWidget>

namespace kelvra {

class MathTextView : public QWidget {
    Q_OBJECT
public:
    explicit MathTextView(std::shared_ptr<const MathTextContent> content, QWidget *parent = nullptr);

    [[nodiscard]] const std::shared_ptr<const MathTextContent> &content() const { return m_content; }

private:
    std::shared_ptr<const MathTextContent> m_content;
};

} // namespace kelvra
