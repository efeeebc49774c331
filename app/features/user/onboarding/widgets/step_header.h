#pragma once
// The header of an answer page: the eyebrow in capitals with an optional trailing item
// at the far right, the title (larger from a window 820 wide) and the body text.

#include <QWidget>

class QLabel;

namespace kelvra {

class StepHeader : public QWidget {
    Q_OBJECT
public:
    // trailing: shown at the right of the eyebrow's row (a counter, say); taken over.
    StepHeader(const QString &eyebrow, const QString &title, const QString &body, QWidget *trailing = nullptr,
               QWidget *parent = nullptr);

    [[nodiscard]] qreal titlePixelSize() const;
    [[nodiscard]] QWidget *trailing() const { return m_trailing; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fitTitle();

    QLabel *m_title;
    QWidget *m_trailing;
};

} // namespace kelvra
