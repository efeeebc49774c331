#pragma once
// A Markdown statement as its blocks, one below the other with fixed gaps: caption labels,
// text and source lines. A statement that is all one text block is one Markdown view of the
// whole input.

#include "core/widgets/questions/question/question_blocks.h"

#include <QWidget>
#include <optional>

namespace kelvra {

class QuestionMarkdownContent : public QWidget {
    Q_OBJECT
public:
    QuestionMarkdownContent(const QString &text, std::optional<qreal> fontSize = std::nullopt,
                            std::optional<int> imageHeight = std::nullopt, QWidget *parent = nullptr);

    // The block views in order, with the gap above each (0 for the first).
    struct Placed {
        QuestionBlockKind kind;
        QWidget *view;
        int gapAbove;
    };
    [[nodiscard]] const QList<Placed> &placed() const { return m_placed; }

private:
    QList<Placed> m_placed;
};

} // namespace kelvra
