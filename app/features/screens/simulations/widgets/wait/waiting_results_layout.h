#pragma once
// The body of the waiting-for-results screen in its two forms: the phone column (at most
// 480 wide, spacing and type scaled to the window) and the desktop column (at most 700
// wide, fixed sizes) from 1024 px. Both draw only the values they are given (apply()) and
// hand three intents back: check now, go to the simulations, go home. The waiting circle
// keeps pulsing across apply() calls; only the parts whose values changed are redrawn.
//
//   phone                               desktop
//   ( ◷ )  title, subtitle              ╭ ( ◷ ) title, subtitle ───────────╮
//   ╭ progress card ╮ (not solo)        ╭ finished ╮ ╭ room time ╮ (not solo)
//   ⟳ Verificando a cada 30 segundos... ╭ Ainda fazendo a prova (n) ╮
//   ╭ ⚠ banner ╮ (overdue)              ⟳ caption;  ╭ ⚠ banner ╮ (overdue)
//   [Verificar agora] [Voltar…] [Ir…]   [Verificar agora] [Meus simulados] [Ir…]

#include "features/screens/simulations/models/pending_member.h"
#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace kelvra {

class ConfigSpinner;

namespace ui {
class FlowLayout;
class TextBlockView;
class IconGlyphView;
} // namespace ui

namespace waiting_glyph {
inline constexpr char32_t Waiting = 0xE296;  // hourglass: the circle and the app bar
inline constexpr char32_t Refresh = 0xE145;  // refresh-cw
inline constexpr char32_t Back = 0xE048;     // arrow-left
inline constexpr char32_t Home = 0xE0F5;     // house
inline constexpr char32_t Members = 0xE1A4;  // users
inline constexpr char32_t Clock = 0xE087;    // clock
inline constexpr char32_t Warning = 0xE193;  // triangle-alert
} // namespace waiting_glyph

// What the layouts draw, as the watch holds it.
struct WaitingResultsView {
    bool solo = false;
    qint64 finished = 0;
    qint64 total = 1;
    qint64 remainingSeconds = 0;
    QList<PendingMember> pending;
    bool overdue = false;
    bool checking = false;
};

struct WaitingResultsActions {
    std::function<void()> check;
    std::function<void()> toSimulations;
    std::function<void()> toHome;
};

namespace waiting_text {
inline constexpr int kPollSeconds = 30;
[[nodiscard]] QString title(bool solo);
[[nodiscard]] QString subtitle(bool solo, bool desktop);
inline constexpr char kBannerTitle[] = "O tempo da sala acabou";
[[nodiscard]] QString bannerMessage(bool desktop);
// At least two digits, with a leading zero.
[[nodiscard]] QString twoDigits(qint64 n);
// mm:ss below an hour, else hh:mm:ss.
[[nodiscard]] QString roomTimerLabel(qint64 seconds);
// "Ainda fazendo a prova", with "(n)" unless exactly one member is listed.
[[nodiscard]] QString pendingHeader(qsizetype count);
// finished ÷ total clamped to 0…1; 0 for a total below 1.
[[nodiscard]] qreal progressOf(qint64 finished, qint64 total);
} // namespace waiting_text

// The waiting icon in the brand purple inside a tinted, bordered circle, drawn at the
// pulse's opacity (0.6 to 1.0 and back, 1400 ms each way; steady under reduced motion).
class WaitingCircle : public QWidget {
    Q_OBJECT
public:
    explicit WaitingCircle(int diameter, QWidget *parent = nullptr);
    [[nodiscard]] qreal pulse() const { return m_pulse.value(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void pulseTo(double to);

    int m_diameter;
    ui::ValueAnimation m_pulse{1.0};
};

// A button of the waiting screen: filled purple, outlined purple or text only. Busy, it
// shows a small white spinner in place of its icon and takes no taps.
class WaitingButton : public ui::Pressable {
    Q_OBJECT
public:
    enum class Look { filled, outlined, text };
    WaitingButton(QString label, char32_t icon, Look look, int height, QWidget *parent = nullptr);
    void setBusy(bool busy, const QString &label);
    [[nodiscard]] QString label() const { return m_label; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_label;
    char32_t m_icon;
    Look m_look;
    int m_height;
    bool m_busy = false;
    ConfigSpinner *m_spinner;
};

// A thin bar filled to a share of its width (0…1).
class WaitingBar : public QWidget {
    Q_OBJECT
public:
    explicit WaitingBar(QWidget *parent = nullptr);
    void setProgress(qreal progress);
    [[nodiscard]] qreal progress() const { return m_progress; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_progress = 0;
};

// A dark card with a thin grey border around its children.
class WaitingCard : public QWidget {
    Q_OBJECT
public:
    explicit WaitingCard(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Phone: "Jogadores finalizados" and "n / total" over a bar.
class WaitingProgressCard : public WaitingCard {
    Q_OBJECT
public:
    explicit WaitingProgressCard(qreal scale, QWidget *parent = nullptr);
    void setValues(qint64 finished, qint64 total);
    [[nodiscard]] QString valueText() const;
    [[nodiscard]] WaitingBar *bar() const { return m_bar; }

private:
    ui::TextBlockView *m_value;
    WaitingBar *m_bar;
};

// Desktop: an icon and a grey label, the value large in purple (monospaced when asked),
// then a bar to the progress or a gap of the same height.
class WaitingInfoCard : public WaitingCard {
    Q_OBJECT
public:
    WaitingInfoCard(char32_t icon, const QString &label, bool monospace, bool withProgress, QWidget *parent = nullptr);
    void setValue(const QString &value, qreal progress = 0);
    [[nodiscard]] QString valueText() const { return m_valueText; }
    [[nodiscard]] WaitingBar *bar() const { return m_bar; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_valueText;
    bool m_monospace;
    WaitingBar *m_bar = nullptr;
    QWidget *m_valueGap;
};

// Desktop: the members still answering, avatar above name, in a wrapping row.
class WaitingPendingCard : public WaitingCard {
    Q_OBJECT
public:
    explicit WaitingPendingCard(QWidget *parent = nullptr);
    void setMembers(const QList<PendingMember> &members);
    [[nodiscard]] QString header() const;
    [[nodiscard]] QStringList names() const { return m_names; }

private:
    ui::TextBlockView *m_header;
    QWidget *m_flowHost;
    ui::FlowLayout *m_flow;
    QStringList m_ids;
    QStringList m_names;
};

// The amber box of the overdue room.
class WaitingStatusBanner : public QWidget {
    Q_OBJECT
public:
    WaitingStatusBanner(char32_t icon, const QString &title, const QString &message, qreal scale, QWidget *parent = nullptr);
    [[nodiscard]] QString message() const { return m_message; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_message;
};

class WaitingResultsLayout : public QWidget {
    Q_OBJECT
public:
    // scale: the phone layout's Responsive factor (1 on the desktop).
    WaitingResultsLayout(bool desktop, qreal scale, WaitingResultsActions actions, QWidget *parent = nullptr);
    void apply(const WaitingResultsView &view);

    [[nodiscard]] bool desktop() const { return m_desktop; }
    [[nodiscard]] QString titleText() const;
    [[nodiscard]] QString subtitleText() const;
    [[nodiscard]] WaitingCircle *circle() const { return m_circle; }
    [[nodiscard]] WaitingButton *checkButton() const { return m_check; }
    [[nodiscard]] WaitingButton *simulationsButton() const { return m_toSimulations; }
    [[nodiscard]] WaitingButton *homeButton() const { return m_toHome; }
    // Each null on the layout that has no such panel; hidden when not drawn.
    [[nodiscard]] WaitingProgressCard *progressCard() const { return m_progress; }
    [[nodiscard]] WaitingInfoCard *finishedCard() const { return m_finishedCard; }
    [[nodiscard]] WaitingInfoCard *timeCard() const { return m_timeCard; }
    [[nodiscard]] WaitingPendingCard *pendingCard() const { return m_pendingCard; }
    [[nodiscard]] WaitingStatusBanner *banner() const { return m_banner; }
    [[nodiscard]] QString captionText() const;

private:
    void buildPhone(QVBoxLayout *col);
    void buildDesktop(QVBoxLayout *col);
    [[nodiscard]] int px(qreal size) const;

    bool m_desktop;
    qreal m_scale;
    WaitingResultsActions m_actions;
    QScrollArea *m_scroll = nullptr;
    WaitingCircle *m_circle = nullptr;
    ui::TextBlockView *m_title = nullptr;
    ui::TextBlockView *m_subtitle = nullptr;
    ui::TextBlockView *m_caption = nullptr;
    WaitingProgressCard *m_progress = nullptr;
    QWidget *m_infoRow = nullptr;
    WaitingInfoCard *m_finishedCard = nullptr;
    WaitingInfoCard *m_timeCard = nullptr;
    WaitingPendingCard *m_pendingCard = nullptr;
    WaitingStatusBanner *m_banner = nullptr;
    WaitingButton *m_check = nullptr;
    WaitingButton *m_toSimulations = nullptr;
    WaitingButton *m_toHome = nullptr;
};

} // namespace kelvra
