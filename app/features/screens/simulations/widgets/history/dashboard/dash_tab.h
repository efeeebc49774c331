#pragma once
// What the three dashboard tabs share: the frame that watches a controller and shows
// the loading page, the error page, the empty page or the loaded layout (built again
// only when what it shows changes, so a tab switch keeps scroll and entrances), asks
// for the data once after the first frame, and lays the loaded page in a scroll that is
// always pullable; the outlined button of the tabs; and a takeaway as plain values.

#include "features/screens/simulations/widgets/history/ui/stats_metric_strip.h"
#include "features/screens/simulations/widgets/history/ui/stats_takeaway.h"
#include "platform/ui/pull_to_refresh.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QColor>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>
#include <optional>


class QVBoxLayout;

namespace kelvra {

namespace ui {
class PullToRefresh;
class BusyRing;
}

namespace dash {

inline constexpr int kDesktopFrom = 1024;
inline constexpr int kContentMax = 1240;
inline constexpr int kSlide = 16;
inline const QString kUnknownError = QStringLiteral("Erro desconhecido.");

// A takeaway's kind and sentences, worked out apart from the view that shows them.
struct Takeaway {
    enum class Kind { good, attention, neutral };
    Kind kind = Kind::neutral;
    QString text{};
    std::optional<QString> detail{};
    bool operator==(const Takeaway &) const = default;
};
[[nodiscard]] StatsTakeaway *takeawayView(const Takeaway &t);

// A full-width outlined button: icon (or a small progress ring while busy) and text in
// its colour, the border at half of it; disabled while busy.
class OutlineButton : public QAbstractButton {
    Q_OBJECT
public:
    OutlineButton(const QString &text, char32_t icon, QColor color, QWidget *parent = nullptr);
    void setBusy(bool busy);
    [[nodiscard]] bool busy() const { return m_busy; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    QColor m_color;
    bool m_busy = false;
    QPointer<ui::BusyRing> m_ring;
};

// A metric strip that takes the height of its rows at the width it is given (the strip
// alone keeps the height of the width it was first measured at).
[[nodiscard]] QWidget *metricStrip(QList<StatsMetric> metrics, double minTileWidth = StatsMetricStrip::kMinTileWidth);
// A vertical scroll over content that always bounces and can be pulled.
[[nodiscard]] QScrollArea *scrollOver(QWidget *content);
// The inner column centred in a row, at most kContentMax wide, with pad around.
[[nodiscard]] QWidget *centred(QWidget *inner, int pad);

} // namespace dash

class DashTab : public QWidget {
    Q_OBJECT
public:
    enum class Shows { loading, error, empty, mobile, desktop };

    [[nodiscard]] Shows shows() const { return m_shows; }
    [[nodiscard]] QWidget *body() const { return m_body; }
    [[nodiscard]] QScrollArea *scroll() const { return m_scroll; }
    [[nodiscard]] ui::PullToRefresh *pull() const { return m_pull; }
    [[nodiscard]] int builds() const { return m_builds; }
    [[nodiscard]] bool asked() const { return m_asked; }

protected:
    explicit DashTab(QWidget *parent = nullptr);

    // What the controller's state asks to show now.
    [[nodiscard]] virtual Shows wanted() const = 0;
    // The page for a state; the loaded forms are handed to setLoaded by the builder.
    [[nodiscard]] virtual QWidget *buildError() = 0;
    [[nodiscard]] virtual QWidget *buildEmpty() = 0;
    [[nodiscard]] virtual QWidget *buildLoaded(bool desktop) = 0;
    // The first load, after the first frame; the forced one, awaited by the pull.
    virtual void firstLoad() = 0;
    [[nodiscard]] virtual QCoro::Task<> forcedLoad() = 0;

    // Called on every controller change.
    void onChanged();
    [[nodiscard]] Shows formFor(bool loaded) const;
    [[nodiscard]] double windowWidth() const;
    // Where the body goes (under anything the tab keeps above it).
    [[nodiscard]] QVBoxLayout *column() const { return m_column; }
    // Wraps loaded content in the pullable scroll.
    [[nodiscard]] QWidget *scrolled(QWidget *content);

    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild(Shows shows);

    QVBoxLayout *m_column;
    Shows m_shows = Shows::loading;
    std::optional<Shows> m_built;
    bool m_asked = false;
    bool m_everShown = false;
    int m_builds = 0;
    QPointer<QWidget> m_body;
    QPointer<QScrollArea> m_scroll;
    QPointer<ui::PullToRefresh> m_pull;
};

} // namespace kelvra
