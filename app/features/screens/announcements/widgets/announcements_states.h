#pragma once
// The announcements page's other states: the empty state, the error state with its retry,
// the desktop placeholder ("Selecione um comunicado"), the list skeleton (five cards
// fading in one after another, then pulsing) and the detail skeleton.

#include <QElapsedTimer>
#include <QWidget>
#include <functional>

namespace kelvra {

class AnnouncementsEmptyState : public QWidget {
    Q_OBJECT
public:
    explicit AnnouncementsEmptyState(QWidget *parent = nullptr);
};

class AnnouncementsErrorState : public QWidget {
    Q_OBJECT
public:
    static constexpr char kFallback[] = "Verifique sua conexão e tente novamente.";

    AnnouncementsErrorState(const QString &message, std::function<void()> onRetry, QWidget *parent = nullptr);

    [[nodiscard]] const QString &message() const { return m_message; }

private:
    QString m_message;
};

class AnnouncementsPlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit AnnouncementsPlaceholder(QWidget *parent = nullptr);
};

// Grey blocks pulsing between two opacities; the list skeleton's cards each fade in first.
class AnnouncementsShimmer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCards = 5;

    explicit AnnouncementsShimmer(QWidget *parent = nullptr);

    // The opacity of card i, t ms after the skeleton was shown.
    [[nodiscard]] static qreal cardOpacity(int i, qint64 t);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    QElapsedTimer m_clock;
    int m_timer = 0;
};

class AnnouncementDetailShimmer : public QWidget {
    Q_OBJECT
public:
    explicit AnnouncementDetailShimmer(QWidget *parent = nullptr);

    [[nodiscard]] static qreal opacityAt(qint64 t);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    QElapsedTimer m_clock;
    int m_timer = 0;
};

} // namespace kelvra
