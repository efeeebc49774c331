#pragma once
// The pages every history tab shows while it has nothing to show yet or cannot show
// anything: a skeleton page imitating the tabs' content (never scrolling), an error
// page with a retry button and an empty page; and the medal of a ranking position.

#include "platform/ui/animation.h"
#include "platform/ui/tokens.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

// A placeholder card: the full width, 0xFF2E2E2E with a shimmer sweeping across in
// 1.4 s and back for as long as it shows.
class HistorySkeletonCard : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSweep{1400};

    explicit HistorySkeletonCard(double height, QWidget *parent = nullptr);
    // 0 … 1: where the highlight stands, left to right.
    [[nodiscard]] double shimmerPosition() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    ui::ValueAnimation m_sweep{0};
};

class HistoryLoadingView : public QWidget {
    Q_OBJECT
public:
    explicit HistoryLoadingView(QWidget *parent = nullptr);
    // The cards of the first row: two on phone widths, four otherwise.
    [[nodiscard]] int firstRowCount() const { return m_firstRow; }
    // The skeleton column at its own height (taller than the view: cut).
    [[nodiscard]] QWidget *content() const { return m_content; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_firstRow;
    QWidget *m_content;
};

class HistoryErrorView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Ops! Algo deu errado");
    static inline const QString kRetry = QStringLiteral("Tentar novamente");
    HistoryErrorView(const QString &message, std::function<void()> onRetry, QWidget *parent = nullptr);
};

class HistoryEmptyView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kHint = QStringLiteral("Complete simulados para ver análises aqui");
    HistoryEmptyView(const QString &title, const QString &subtitle, QWidget *parent = nullptr);
};

// Position 1 gold, 2 silver, 3 (and anything below 1) bronze pictures of side size;
// from 4 the text "#N" in textStyle (default grey 12 bold).
[[nodiscard]] QWidget *medalWidget(int position, int size, std::optional<ui::TextStyle> textStyle = std::nullopt,
                                   std::optional<QColor> textColor = std::nullopt);
// The picture's asset path for positions 1 … 3 (and below 1), empty from 4.
[[nodiscard]] QString medalAsset(int position);

} // namespace kelvra
