#pragma once
// The guardian side's small kit: the Portuguese texts of durations, daily limits and
// dates; the colours that carry a meaning on the guardian screens; and the stateless
// pieces of the panel (the card frame, the label pill, the round badge and the list of
// what a guardian can do). Everything is drawn in Poppins.

#include "platform/ui/tokens.h"

#include <QDateTime>
#include <QString>
#include <QWidget>
#include <optional>

class QLabel;

namespace kelvra {

namespace guardian_color {
inline constexpr ui::Rgba Teal{0xFF4FB8A6};            // selection, progress, icons, the supervision pill
inline constexpr ui::Rgba TealFill = Teal.withAlpha(0.12);
inline constexpr ui::Rgba TealBorder = Teal.withAlpha(0.25);
inline constexpr ui::Rgba LimitReached{0xFFFFA726};    // a reached limit, the limit line, the confirmation icon
inline constexpr ui::Rgba Suspended{0xFFE57373};       // a suspended account
inline constexpr ui::Rgba DeleteAccount{0xFFEF5350};   // deleting the guardian account
} // namespace guardian_color

namespace guardian_glyph {
inline constexpr char32_t Shield = 0xE1FF;   // shield-check: the guardian, supervision
inline constexpr char32_t Warning = 0xE193;  // triangle-alert
inline constexpr char32_t Lock = 0xE10B;
inline constexpr char32_t Sparkles = 0xE412;
inline constexpr char32_t Clock = 0xE667;
inline constexpr char32_t Users = 0xE1A4;
inline constexpr char32_t Mail = 0xE10F;
inline constexpr char32_t LogOut = 0xE10E;
inline constexpr char32_t Link = 0xE102;
inline constexpr char32_t Info = 0xE0F9;
} // namespace guardian_glyph

// A duration of use, whole minutes: "menos de 1 min", "59 min", "1 h", "1 h 30 min".
[[nodiscard]] QString formatUsage(qint64 seconds);
// A daily limit: "Sem limite" without one, else the minutes as formatUsage writes them.
[[nodiscard]] QString formatLimit(std::optional<qint64> minutes);
// In the device's local time: "5 de março de 2025".
[[nodiscard]] QString formatDay(const QDateTime &instant);
// In the device's local time: "05/03/2025".
[[nodiscard]] QString formatShortDay(const QDateTime &instant);

// A wrapped plain-text label of the guardian screens.
[[nodiscard]] QLabel *guardianLabel(const QString &text, qreal px, QColor colour = ui::color::TextPrimary,
                                    ui::FontWeight weight = ui::FontWeight::Regular);

// The frame of every panel card: a header row (the icon in a tinted square, the title
// with an optional subtitle, an optional trailing action) above the body.
struct GuardianCardParams {
    char32_t icon = guardian_glyph::Shield;
    QString title;
    QString subtitle{};
    QWidget *body = nullptr;      // the card takes it
    QWidget *trailing = nullptr;  // an icon button; the card takes it
    QColor accent = guardian_color::Teal;
};

class GuardianCard : public QWidget {
    Q_OBJECT
public:
    explicit GuardianCard(GuardianCardParams params, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_accent;
    QWidget *m_iconBox = nullptr;
};

// A fully rounded label: the colour at 12 % fill and 35 % border, icon and label in it;
// the label is cut with an ellipsis when the pill is narrower than its text.
class GuardianPill : public QWidget {
    Q_OBJECT
public:
    GuardianPill(char32_t icon, QString label, QColor colour, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    QString m_label;
    QColor m_colour;
};

// The round guardian mark: teal tint, a 1.5 px teal border tint and the shield at 0.46 of
// the size. Sizes in use: 32, 40, 56 and 72.
class GuardianBadge : public QWidget {
    Q_OBJECT
public:
    explicit GuardianBadge(int size, QWidget *parent = nullptr);
    [[nodiscard]] int badgeSize() const { return m_size; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_size;
};

// What a guardian can do, one teal icon and one line per power.
class GuardianPowersList : public QWidget {
    Q_OBJECT
public:
    struct Power {
        char32_t icon;
        const char *title;
        const char *description;
    };
    [[nodiscard]] static QList<Power> powers();

    explicit GuardianPowersList(QWidget *parent = nullptr);
};

} // namespace kelvra
