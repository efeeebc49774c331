#pragma once
// The bottom bar of the one-at-a-time views.

#include <QWidget>
#include <functional>

namespace kelvra {

class PageNavButton;

// The bar under the question: the confirm button or the verdict (when given), then the
// counter "3/20" with "Anterior" and "Próxima", on the card colour with a thin top border.
class PageBottomBar : public QWidget {
    Q_OBJECT
public:
    // top may be null (a discursive question answers inside its card); the bar takes it.
    PageBottomBar(QWidget *top, int page, int total, std::function<void()> onPrevious, std::function<void()> onNext,
                  QWidget *parent = nullptr);

    [[nodiscard]] QString counter() const { return m_counter; }
    [[nodiscard]] PageNavButton *previousButton() const { return m_previous; }
    [[nodiscard]] PageNavButton *nextButton() const { return m_next; }
    [[nodiscard]] QWidget *top() const { return m_top; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_counter;
    QWidget *m_top;
    PageNavButton *m_previous;
    PageNavButton *m_next;
};

} // namespace kelvra
