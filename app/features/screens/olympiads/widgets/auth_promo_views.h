#pragma once
// The sign-in promotion's two forms and their parts:
// - AuthPromoSheet (windows below 700): handle, emblem and close, the two-line headline,
//   the subtitle, three benefit rows and the two buttons, scrolling when it does not fit.
// - AuthPromoDialog (from 700): a dialog up to 780 wide in two panes (5 : 6), the emblem
//   and headline on a purple gradient, the benefits and buttons on the right.
// - AuthPromoBenefitRow, AuthPromoButton (full width; primary purple or secondary dark),
//   AuthPromoEmblem (the star emblem) and AuthPromoStarDot (a four-pointed star).
// Both buttons of both forms run the same callback pair the overlay gives.

#include <QColor>
#include <QPainterPath>
#include <QWidget>
#include <array>
#include <functional>

namespace kelvra {

struct AuthPromoTexts {
    static constexpr char kHeadlineTop[] = "Faça parte da";
    static constexpr char kHeadlineBottom[] = "comunidade";
    static constexpr char kSubtitle[] = "Resolva questões, acompanhe seu progresso e prepare-se para olimpíadas de verdade.";
    static constexpr char kPrimary[] = "Criar conta grátis";
    static constexpr char kSecondary[] = "Já tenho conta, entrar";
    static constexpr char kDialogLabel[] = "COM UMA CONTA GRÁTIS";
};

// The four-pointed star in a square: eight points at k × 45° − 90°, the even ones at half
// the side from the centre, the odd ones at 0.4 of that.
[[nodiscard]] QPainterPath authPromoStarPath(const QRectF &square);

class AuthPromoStarDot : public QWidget {
    Q_OBJECT
public:
    AuthPromoStarDot(int size, QColor color, QWidget *parent = nullptr);
    [[nodiscard]] const QColor &color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};

class AuthPromoEmblem : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 60;
    explicit AuthPromoEmblem(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class AuthPromoBenefitRow : public QWidget {
    Q_OBJECT
public:
    AuthPromoBenefitRow(char32_t icon, QColor accent, const QString &text, QWidget *parent = nullptr);
};

class AuthPromoButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;
    AuthPromoButton(const QString &label, bool primary, std::function<void()> onTap, QWidget *parent = nullptr);
    [[nodiscard]] const QString &label() const { return m_label; }
    [[nodiscard]] QSize sizeHint() const override { return {200, kHeight}; }
    void click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_label;
    bool m_primary;
    bool m_hovered = false;
    std::function<void()> m_onTap;
};

class AuthPromoSheet : public QWidget {
    Q_OBJECT
public:
    AuthPromoSheet(std::function<void()> onPrimary, std::function<void()> onSecondary, QWidget *parent = nullptr);
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class AuthPromoDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 780;
    AuthPromoDialog(std::function<void()> onPrimary, std::function<void()> onSecondary, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The three benefit rows in their order, as (icon, accent, text).
struct AuthPromoBenefit {
    char32_t icon;
    QRgb accent;
    const char *text;
};
[[nodiscard]] const std::array<AuthPromoBenefit, 3> &authPromoBenefits();

} // namespace kelvra
