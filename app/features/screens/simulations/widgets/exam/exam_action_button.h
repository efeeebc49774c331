#pragma once
// The exam panels' buttons: a filled one (the hand-in, in the colour the panel gives it)
// and a plain text one ("Voltar à prova"). A disabled button is drawn faint, shows the
// normal pointer and takes no tap; an emphasised one is raised with a shadow of its fill.

#include "platform/ui/pressable.h"

#include <QColor>

namespace kelvra {

class ExamActionButton : public ui::Pressable {
    Q_OBJECT
public:
    struct Look {
        QString label;
        char32_t glyph = 0;
        QColor fill;          // invalid: a text button
        QColor text{0xFFFFFFFF};
        int height = 44;
        bool emphasised = false;
        bool enabled = true;
    };
    explicit ExamActionButton(Look look, QWidget *parent = nullptr);

    void setLook(Look look);
    [[nodiscard]] const Look &look() const { return m_look; }
    [[nodiscard]] bool isActive() const { return m_look.enabled; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Look m_look;
};

} // namespace kelvra
