#pragma once
// "Alternativas" above the branded tiles and the branded image grid, with the hint
// "Segure para riscar" at the right end when the owner allows striking.

#include "core/widgets/questions/shared/questions_themed_view.h"

namespace kelvra {

class AlternativesSectionLabel : public QuestionsThemedView {
    Q_OBJECT
public:
    explicit AlternativesSectionLabel(bool withStrikeHint, QWidget *parent = nullptr);

    [[nodiscard]] bool showsHint() const { return m_hint; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_hint;
};

} // namespace kelvra
