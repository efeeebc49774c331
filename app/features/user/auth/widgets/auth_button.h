#pragma once
// The buttons of the sign-in area: the filled purple main button, the white Google face,
// the teal outlined guardian button and the small gold text buttons. While loading a
// button shows a 20 × 20 spinner in place of its label and is disabled; its accessible
// name stays its label.

#include "platform/ui/animation.h"

#include <QPushButton>

namespace kelvra {

class AuthButton : public QPushButton {
    Q_OBJECT
public:
    enum class Look { Primary, Google, Outlined, Text };

    AuthButton(Look look, QString label, QWidget *parent = nullptr);

    void setLabel(const QString &label);
    void setLeadingIcon(char32_t glyph) { m_glyph = glyph; update(); }
    // An image drawn before the label (the Google mark), size in logical pixels.
    void setLeadingImage(const QString &svgPath, qreal size);
    void setLoading(bool loading, const QString &loadingLabel = {});
    [[nodiscard]] bool isLoading() const { return m_loading; }
    void setFontPx(qreal px) { m_fontPx = px; updateGeometry(); update(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    [[nodiscard]] QFont labelFont() const;

    Look m_look;
    QString m_label;
    QString m_loadingLabel;
    char32_t m_glyph = 0;
    QString m_imagePath;
    qreal m_imageSize = 0;
    qreal m_fontPx = 14;
    bool m_loading = false;
    ui::ValueAnimation m_spin{0};
    ui::ValueAnimation m_hover{0};
};

} // namespace kelvra
