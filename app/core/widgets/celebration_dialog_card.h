#pragma once
// The card of the level-up and AI-unlock dialogs: 430 wide from a 600-wide window (the
// whole width below), always 40 clear of the window's sides, 65 of its top and 10 of its
// bottom; 15 above the content, which scrolls. It grows in from 70 % over 300 ms; the
// barrier or Escape closes it. The widget is larger than the card by the room its slight
// elevation shadow needs, so the shadow fades out inside it.

#include <QCoroTask>
#include <QMargins>
#include <QWidget>

class QScrollArea;

namespace kelvra {

class CelebrationDialogCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideWindow = 600;
    static constexpr int kWideBox = 430;
    static constexpr int kSideInset = 40;

    // The card's width for a window width, before the side insets are kept.
    [[nodiscard]] static int boxWidth(int windowWidth);
    // The room around the card for its shadow.
    [[nodiscard]] static QMargins shadowRoom();
    // Shows content on the card over the window of context; completes when it has closed.
    static QCoro::Task<> show(QWidget *context, QWidget *content);

    explicit CelebrationDialogCard(QWidget *content, QWidget *parent = nullptr);
    [[nodiscard]] QWidget *content() const { return m_content; }
    [[nodiscard]] QRect cardRect() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *m_content;
    QScrollArea *m_scroll;
};

} // namespace kelvra
