#pragma once
// A caption label of a Markdown statement ("TEXTO I"): a short gold bar and the label in
// upper case, bold, muted, one body line high; the text shrinks to the width it has.
//
//   ▌ TEXTO I
//   └ bar 3 × 14, gap 8

#include "core/widgets/questions/shared/questions_themed_view.h"

namespace kelvra {

class QuestionTextLabel : public QuestionsThemedView {
    Q_OBJECT
public:
    explicit QuestionTextLabel(QString label, QWidget *parent = nullptr);

    [[nodiscard]] QString shownText() const { return m_label.toUpper(); }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void themeChanged() override;

private:
    [[nodiscard]] QFont labelFont() const;
    [[nodiscard]] int lineHeight() const;

    QString m_label;
};

} // namespace kelvra
