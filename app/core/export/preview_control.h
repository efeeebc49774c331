#pragma once
// The controls of the text preview page that follow its copied state: the app bar chip,
// the terminal bar's copy glyph, the copy button and the share button. Each cross-fades
// between its normal and its copied look; a tap asks for its intent.

#include "platform/ui/animation.h"

#include <QColor>
#include <QWidget>

namespace kelvra {

class PreviewControl : public QWidget {
    Q_OBJECT
public:
    enum class Kind {
        Chip,         // "Copiar" / "Copiado!" in the bar; does nothing while copied
        TerminalCopy, // the copy glyph of the terminal bar; copies in both states
        CopyButton,   // "Copiar conteúdo" / "Copiado!", the gradient button; copies in both states
        ShareButton,  // "Compartilhar", outlined
    };

    PreviewControl(Kind kind, QColor accent, QWidget *parent = nullptr);

    void setCopied(bool copied);
    [[nodiscard]] bool copied() const { return m_copied; }
    [[nodiscard]] Kind kind() const { return m_kind; }
    // The text the control shows now ("Copiar", "Copiado!", "Compartilhar"…).
    [[nodiscard]] QString currentText() const;

    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void paintChip(QPainter &p, qreal copied) const;
    void paintTerminalCopy(QPainter &p, qreal copied) const;
    void paintCopyButton(QPainter &p, qreal copied) const;
    void paintShareButton(QPainter &p) const;
    void paintGlyphAndText(QPainter &p, const QRectF &box, char32_t glyph, const QString &text, const QColor &color,
                           qreal glyphSize, qreal textPx) const;

    Kind m_kind;
    QColor m_accent;
    bool m_copied = false;
    bool m_pressed = false;
    ui::ValueAnimation m_fade{0};
};

} // namespace kelvra
