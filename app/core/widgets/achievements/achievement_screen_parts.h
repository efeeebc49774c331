#pragma once
// Pieces both achievements screens show: the page fill, the gold summary box (count text and the XP
// earned), the gold count pill of the top bar, the loading spinner and the error block.

#include "platform/ui/busy_ring.h"

#include <QWidget>
#include <functional>

namespace kelvra {

// The page background under everything a screen lays out.
class AchievementPageFill : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class AchievementSummary : public QWidget {
    Q_OBJECT
public:
    AchievementSummary(QString text, qint64 xp, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QString m_xp;
};

// The top bar's title: the title text and, when given, the gold pill.
class AchievementTitleRow : public QWidget {
    Q_OBJECT
public:
    explicit AchievementTitleRow(QString title, QWidget *parent = nullptr);
    // Empty hides the pill.
    void setPill(const QString &pill);
    [[nodiscard]] const QString &pill() const { return m_pill; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QString m_pill;
};

class AchievementSpinner : public ui::BusyRing {
    Q_OBJECT
public:
    explicit AchievementSpinner(QWidget *parent = nullptr);
};

// Centred: an alert icon, the text and "Tentar novamente".
QWidget *achievementErrorView(const QString &text, const QColor &iconColor, std::function<void()> retry);

} // namespace kelvra
