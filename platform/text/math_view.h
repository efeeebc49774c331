#pragma once
// One formula as a widget: typeset in display or text style at a size and colour, scaled
// down (never up) to the width it is given. A formula the typesetter rejects is replaced
// by the widget the error builder makes, or by its source in red monospace.

#include "platform/text/math_formula.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace kelvra {

class MathView : public QWidget {
    Q_OBJECT
public:
    using ErrorBuilder = std::function<QWidget *(const QString &source, const QString &message, QWidget *parent)>;

    explicit MathView(QWidget *parent = nullptr);
    MathView(const QString &source, MathStyle style, qreal fontSize, const QColor &color, QWidget *parent = nullptr);

    void setFormula(const QString &source, MathStyle style, qreal fontSize, const QColor &color);
    void setErrorBuilder(ErrorBuilder builder);
    void setAlignment(Qt::Alignment alignment);
    [[nodiscard]] const MathFormula &formula() const { return m_formula; }
    // The scale the formula is drawn at in the current width (1 when it fits).
    [[nodiscard]] qreal drawScale() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildError();

    MathFormula m_formula;
    ErrorBuilder m_errorBuilder;
    QPointer<QWidget> m_error;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

} // namespace kelvra
