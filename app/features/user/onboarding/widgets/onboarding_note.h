#pragma once
// A tinted hint box: the icon and a wrapping text, both in the note's colour.

#include <QColor>
#include <QWidget>

class QLabel;

namespace kelvra {

class OnboardingNote : public QWidget {
    Q_OBJECT
public:
    OnboardingNote(char32_t icon, const QString &text, const QColor &color, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};

} // namespace kelvra
