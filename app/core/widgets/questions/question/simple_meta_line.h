#pragma once
// The simple style's header: one muted line, "ORM · Nível 2 · 2022 · Matemática".

#include "core/widgets/questions/shared/questions_themed_view.h"

namespace kelvra {

struct QuestionModel;

class SimpleMetaLine : public QuestionsThemedView {
    Q_OBJECT
public:
    explicit SimpleMetaLine(const QuestionModel &question, QWidget *parent = nullptr);
    // A line of the caller's (the ENEM card's "ENEM · 2021 · C. Natureza").
    explicit SimpleMetaLine(QString text, QWidget *parent = nullptr);

    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] QSize sizeHint() const override;

    static constexpr qreal kTextSize = 12;

protected:
    void paintEvent(QPaintEvent *event) override;
    void themeChanged() override;

private:
    QString m_text;
};

} // namespace kelvra
