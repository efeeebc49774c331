#pragma once
// A stage caption: written in lower case, drawn in capitals, small, grey and spaced.

#include <QWidget>

namespace kelvra {

class StageLabel : public QWidget {
    Q_OBJECT
public:
    explicit StageLabel(const QString &text, QWidget *parent = nullptr);

    // What is drawn (and announced): the text in capitals.
    [[nodiscard]] QString shownText() const { return m_shown; }
    void setAlignment(Qt::Alignment alignment);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_shown;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

} // namespace kelvra
