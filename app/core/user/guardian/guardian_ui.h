#pragma once
// The guardian side's small kit: the Portuguese texts of durations, daily limits and
// dates; the colours that carry a meaning on the guardian screens; and the stateless
// pieces of the panel (the card frame, the label pill, the round badge and the list of
// what a guardian can do). Everything is drawn in Poppins.

#include "core/user/guardian/guardian_records.h"
#include "platform/ui/motion.h"
#include "platform/ui/tokens.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

namespace kelvra {

class UserAvatarWidget;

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
inline constexpr char32_t Trophy = 0xE373;
inline constexpr char32_t Eye = 0xE0BA;        // eye: what the teen sees
inline constexpr char32_t BellRing = 0xE224;
inline constexpr char32_t Calendar = 0xE063;
inline constexpr char32_t History = 0xE1F5;
inline constexpr char32_t Pencil = 0xE1F9;
inline constexpr char32_t ChartBar = 0xE068;   // bar-chart-2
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

    // For cards updated in place: an empty subtitle hides its line.
    void setTitle(const QString &title);
    void setSubtitle(const QString &subtitle);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_accent;
    QWidget *m_iconBox = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
};

// A fully rounded label: the colour at 12 % fill and 35 % border, icon and label in it;
// the label is cut with an ellipsis when the pill is narrower than its text.
class GuardianPill : public QWidget {
    Q_OBJECT
public:
    GuardianPill(char32_t icon, QString label, QColor colour, QWidget *parent = nullptr);

    void setLabel(const QString &label);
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

// ---- The panel's controls and usage views (no state of their own: given the controller's data)

// One protection: the icon, the title over its explanation (and the note, when given),
// and at the end a switch with its state word ("Liberado" on, "Protegido" off) or, while
// its key saves, a spinner in its place. The whole row is one accessible toggle named by
// the title. A tap asks onChange for the opposite value; the value shown changes only
// when the controller's data is given again (setParams).
struct GuardianToggleParams {
    char32_t icon = guardian_glyph::Shield;
    QString title;
    QString explanation;
    bool value = false;                    // on: released; off: protected
    std::function<void(bool)> onChange{};  // absent: disabled
    bool busy = false;
    QString note{};
};

class GuardianToggle : public QAbstractButton {
    Q_OBJECT
public:
    explicit GuardianToggle(GuardianToggleParams params, QWidget *parent = nullptr);

    // The row shows these params in place (the icon stays the one it was made with).
    void setParams(GuardianToggleParams params);

    [[nodiscard]] bool value() const { return m_value; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] const QString &explanation() const { return m_explanation; }
    [[nodiscard]] const QString &note() const { return m_note; }
    [[nodiscard]] QString stateWord() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override; // the value never flips by itself

private:
    bool m_value = false;
    bool m_busy = false;
    QString m_explanation;
    QString m_note;
    std::function<void(bool)> m_onChange;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_explanationLabel = nullptr;
    QLabel *m_noteLabel = nullptr;
    QLabel *m_word = nullptr;
    QWidget *m_switch = nullptr;  // the switch mark
    QWidget *m_spinner = nullptr; // in its place while busy
};

// The daily limit's chips: "Sem limite", 30 min … 4 h and, when the current limit is none
// of those, the current one last. The current chip is selected and disabled; every chip
// is disabled while the limit saves.
class GuardianLimitPicker : public QWidget {
    Q_OBJECT
public:
    GuardianLimitPicker(std::optional<qint64> current, std::function<void(std::optional<qint64>)> onChange, bool busy,
                        QWidget *parent = nullptr);

    // The controller's new state in place; the chips are made again only when the options change.
    void setState(std::optional<qint64> current, bool busy);

    [[nodiscard]] static QList<std::optional<qint64>> optionsFor(std::optional<qint64> current);
    [[nodiscard]] QList<QAbstractButton *> chips() const { return m_chips; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

private:
    std::function<void(std::optional<qint64>)> m_onChange;
    QList<std::optional<qint64>> m_options;
    QList<QAbstractButton *> m_chips;
};

// Today's use: the figure, its caption and, with a limit, the 8 px bar (orange once the
// limit is reached, at equality included).
class GuardianTodayUsage : public QWidget {
    Q_OBJECT
public:
    GuardianTodayUsage(qint64 usedSeconds, std::optional<qint64> limitMinutes, QWidget *parent = nullptr);

    void setUsage(qint64 usedSeconds, std::optional<qint64> limitMinutes);

    [[nodiscard]] static QString captionFor(qint64 usedSeconds, std::optional<qint64> limitMinutes);
    [[nodiscard]] static bool reached(qint64 usedSeconds, std::optional<qint64> limitMinutes);
    [[nodiscard]] bool hasBar() const;
    [[nodiscard]] qreal barFill() const;
    [[nodiscard]] QColor barColour() const;

private:
    QLabel *m_figure = nullptr;
    QLabel *m_caption = nullptr;
    QWidget *m_gap = nullptr;
    QWidget *m_bar = nullptr;
};

// The last days' use as bars (today last, solid), the orange limit line, the weekday
// initials and the average over the days with use.
class GuardianUsageBars : public QWidget {
    Q_OBJECT
public:
    struct Geometry {
        qreal scale = 600;            // seconds at the chart's full height
        QList<qreal> heights;         // per bar, px
        QList<QColor> colours;        // per bar
        std::optional<qreal> limitY;  // px above the bottom
    };

    GuardianUsageBars(QList<GuardianUsageDay> days, std::optional<qint64> limitMinutes, int chartHeight,
                      QWidget *parent = nullptr);

    [[nodiscard]] static Geometry geometryFor(const QList<GuardianUsageDay> &days, std::optional<qint64> limitMinutes,
                                              int chartHeight);
    [[nodiscard]] static QString summaryFor(const QList<GuardianUsageDay> &days, std::optional<qint64> limitMinutes);
    [[nodiscard]] static QString weekdayInitial(const QDate &day);
    [[nodiscard]] static QString tooltipFor(const GuardianUsageDay &day);

    // New data: the bars grow or shrink to their new heights over 300 ms (or jump there).
    void setData(QList<GuardianUsageDay> days, std::optional<qint64> limitMinutes, ui::Animated animated = ui::Animated::Yes);
    [[nodiscard]] const Geometry &geometry() const { return m_target; }
    [[nodiscard]] QList<qreal> shownHeights() const;
    [[nodiscard]] QString summary() const;

private:
    class Chart;
    QList<GuardianUsageDay> m_days;
    std::optional<qint64> m_limit;
    int m_chartHeight;
    Geometry m_target;
    Chart *m_chart = nullptr;
    QLabel *m_summary = nullptr;
};

// The link's events, one line each: a teal icon, the description and the day. New
// events reuse the lines already made.
class GuardianHistory : public QWidget {
    Q_OBJECT
public:
    explicit GuardianHistory(const QList<GuardianLinkEvent> &events, QWidget *parent = nullptr);
    ~GuardianHistory() override;
    void setEvents(const QList<GuardianLinkEvent> &events);
    [[nodiscard]] static QString describe(const GuardianLinkEvent &event);

private:
    struct Line;
    QLabel *m_empty = nullptr;
    QList<Line *> m_lines;
};

// The adult profiles the teen interacts with: avatar, display name and what links them.
// New contacts reuse the rows already made.
class GuardianAdultsList : public QWidget {
    Q_OBJECT
public:
    explicit GuardianAdultsList(const QList<GuardianAdultContact> &adults, QWidget *parent = nullptr);
    ~GuardianAdultsList() override;
    void setAdults(const QList<GuardianAdultContact> &adults);
    [[nodiscard]] static QString displayName(const GuardianAdultContact &adult);
    // "segue", "é seguido por", "esteve na mesma sala", in this order, joined by " · ".
    [[nodiscard]] static QString kinds(const QSet<QString> &kinds);
    [[nodiscard]] static QString lineFor(const GuardianAdultContact &adult);

private:
    struct Row;
    QLabel *m_empty = nullptr;
    QList<Row *> m_rows;
};

// The selected teen's identity: the avatar with a teal ring, the name (or "@username"),
// "@username · age band" and the pills of the supervision and of a suspension.
class GuardianTeenHeader : public QWidget {
    Q_OBJECT
public:
    explicit GuardianTeenHeader(const GuardianTeenDetail &detail, QWidget *parent = nullptr);
    void setDetail(const GuardianTeenDetail &detail);
    [[nodiscard]] static QString ageBand(AgeBracket bracket);
    [[nodiscard]] static QStringList pillTexts(const GuardianTeenDetail &detail);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    UserAvatarWidget *m_avatar = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_line = nullptr;
    GuardianPill *m_since = nullptr;
    GuardianPill *m_suspension = nullptr;
};

} // namespace kelvra
