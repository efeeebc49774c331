#pragma once
// An alternative's content as the student struck it out: faded, with a line across its
// middle that takes no pointer events.

#include <QWidget>

class QGraphicsOpacityEffect;

namespace kelvra {

class StruckContent : public QWidget {
    Q_OBJECT
public:
    StruckContent(QWidget *content, bool struck, QColor lineColor, QWidget *parent = nullptr);

    [[nodiscard]] bool struck() const { return m_struck; }
    [[nodiscard]] QWidget *content() const { return m_content; }

    static constexpr qreal kStruckOpacity = 0.38;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_content;
    QWidget *m_line = nullptr;
    bool m_struck;
};

} // namespace kelvra
