#pragma once
// The small views of the panel's input side: the idle button, an image thumbnail with its
// remove button, the image count chip, and the round attach and send buttons.

#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <QPixmap>

namespace kelvra {

// "Responder questão" across the full width, in the brand gradient with its glow.
class DiscursiveIdleButton : public ui::Pressable {
    Q_OBJECT
public:
    explicit DiscursiveIdleButton(QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// One attached image, cropped to fill a square, with a round remove button on its corner.
class DiscursiveImageThumb : public QWidget {
    Q_OBJECT
public:
    DiscursiveImageThumb(const QByteArray &bytes, int position, std::function<void()> onRemove, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    static constexpr int kSide = 64;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};

// "2/4 imagens".
class DiscursiveImageCountChip : public QWidget {
    Q_OBJECT
public:
    DiscursiveImageCountChip(int count, int maximum, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    // The count, "/", the maximum and " imagem", " imagens" when the maximum is 2 or more.
    [[nodiscard]] static QString textFor(int count, int maximum);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

// A round icon button: attach (purple tint with images, grey without, faded and inert at
// the limit) or send (the gradient when it can send, a faint circle otherwise).
class DiscursiveRoundButton : public ui::Pressable {
    Q_OBJECT
public:
    enum class Kind { Attach, Send };
    DiscursiveRoundButton(Kind kind, QWidget *parent = nullptr);
    // Attach: active means images are attached; Send: active means it can send.
    void setLook(bool enabled, bool active);
    [[nodiscard]] QSize sizeHint() const override;
    static constexpr int kSide = 36;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
    bool m_active = false;
};

} // namespace kelvra
