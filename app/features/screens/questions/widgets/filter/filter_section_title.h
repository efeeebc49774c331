#pragma once
// Texts of the filter editors: a section's title (14, semi-bold, spaced 0.3, white in the
// dark theme and near-black in the light one, with 10 below it) and the muted lines that
// stand in for chips ("Carregando...", the empty tag lists).

#include "core/widgets/questions/shared/questions_themed_view.h"

namespace kelvra {

class FilterSectionTitle : public QuestionsThemedView {
    Q_OBJECT
public:
    explicit FilterSectionTitle(QString text, QWidget *parent = nullptr);
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

class FilterMutedText : public QuestionsThemedView {
    Q_OBJECT
public:
    FilterMutedText(QString text, qreal px, QWidget *parent = nullptr);
    void setText(const QString &text);
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    qreal m_px;
};

} // namespace kelvra
