#pragma once
// The "FONTE: " line of a statement: a thin rule beside the source, which is Markdown in
// muted italic at a small size, with underlined links.

#include "core/widgets/questions/shared/questions_themed_view.h"

namespace kelvra {

class QuestionMarkdown;

class QuestionSourceLine : public QuestionsThemedView {
    Q_OBJECT
public:
    explicit QuestionSourceLine(QString source, QWidget *parent = nullptr);

    [[nodiscard]] QuestionMarkdown *text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QuestionMarkdown *m_text;
};

} // namespace kelvra
