#pragma once
// Every toast shown in a window, as "kind: message" ("ok" or "erro"), oldest first.

#include "platform/ui/toast_card.h"
#include "platform/ui/toast_presenter.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace kelvra::test {

struct ToastLog {
    explicit ToastLog(QWidget *window) : presenter(ui::ToastPresenter::of(window))
    {
        QObject::connect(presenter, &ui::ToastPresenter::shown, presenter, [this](quint64 id) {
            if (ui::ToastCard *card = presenter->card(id))
                shown << QStringLiteral("%1: %2")
                             .arg(card->toast().kind == ui::ToastKind::Error ? QStringLiteral("erro") : QStringLiteral("ok"),
                                  card->toast().message);
        });
    }
    QPointer<ui::ToastPresenter> presenter;
    QStringList shown;
};

} // namespace kelvra::test
