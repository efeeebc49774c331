#pragma once
// In exam mode a discursive question is not answered here: a light-blue note says so.

#include <QWidget>

namespace kelvra {

class DiscursiveNote : public QWidget {
    Q_OBJECT
public:
    explicit DiscursiveNote(QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

    static constexpr char kText[] = "Questão discursiva, consulte o gabarito oficial.";
    static constexpr QRgb kBlue = 0xFF64B5F6;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kelvra
