#pragma once
// A piece of question text: a statement, an alternative's text, an official solution.
// Markdown texts go to the Markdown blocks view; plain texts with formulas and figures are
// drawn from the shared cache of built texts, so a rebuild with unchanged inputs costs no
// parsing or typesetting. Follows the bank's font scale and theme.

#include "core/widgets/questions/shared/questions_themed_view.h"

#include <QColor>
#include <optional>

namespace kelvra {

class QuestionStatement : public QuestionsThemedView {
    Q_OBJECT
public:
    struct Options {
        qreal fontSize = 16;
        bool showImages = true;
        std::optional<int> imageHeight;
        bool isMarkdown = false;
        bool largerInlineMath = false;
        // Plain numbers as text and chemistry upright in inline formulas (MathTextKey).
        bool plainFormulas = false;
        std::optional<QColor> color;  // none: the palette's primary text colour
    };

    QuestionStatement(QString text, Options options, QWidget *parent = nullptr);

    [[nodiscard]] const QString &text() const { return m_text; }
    // The view currently shown (Markdown blocks or the formula text).
    [[nodiscard]] QWidget *content() const { return m_content; }

    // Markdown image references, removed when images are off.
    [[nodiscard]] static QString withoutImages(const QString &markdown);

protected:
    void themeChanged() override;

private:
    void rebuild();

    QString m_text;
    Options m_options;
    QWidget *m_content = nullptr;
    QString m_builtFor;  // what the current content was built from
};

} // namespace kelvra
