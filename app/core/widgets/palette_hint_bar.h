#pragma once
// The command palette's foot: key caps with the word each key does ("navegar", "abrir",
// "fechar"). A key cap is a small outlined box holding a text or a glyph.

#include <QString>
#include <QWidget>

namespace kelvra {

class PaletteKeyCap : public QWidget {
    Q_OBJECT
public:
    PaletteKeyCap(QString text, char32_t glyph, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    char32_t m_glyph;
};

class PaletteHintBar : public QWidget {
    Q_OBJECT
public:
    explicit PaletteHintBar(QWidget *parent = nullptr);
};

} // namespace kelvra
