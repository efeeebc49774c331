#pragma once
// The Today page's panel states: a skeleton shaped like a card while a panel loads with
// no copy to show, the line "Não foi possível carregar …" with its own "Tentar de novo",
// and the note that the page shows its last copy while offline.

#include <QWidget>
#include <functional>

namespace kelvra {

class TodayPanelSkeleton : public QWidget {
    Q_OBJECT
public:
    TodayPanelSkeleton(int lines, QWidget *parent = nullptr);
};

class TodayRetryPanel : public QWidget {
    Q_OBJECT
public:
    TodayRetryPanel(const QString &what, std::function<void()> onRetry, QWidget *parent = nullptr);
};

class TodayOfflineNote : public QWidget {
    Q_OBJECT
public:
    static constexpr char kText[] = "Sem conexão: mostrando o que você viu por último.";
    explicit TodayOfflineNote(std::function<void()> onRetry, QWidget *parent = nullptr);
};

} // namespace kelvra
