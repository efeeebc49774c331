#include "features/screens/simulations/widgets/history/history_tab_placeholder.h"

#include "features/screens/simulations/widgets/history/history_state_views.h"
#include "features/screens/simulations/widgets/history/ui/stats_legend.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "platform/ui/text_block_view.h"

#include <QTimer>
#include <QVBoxLayout>

namespace kelvra {

HistoryTabPlaceholder::HistoryTabPlaceholder(QString title, Source source, QWidget *parent)
    : QWidget(parent), m_title(std::move(title)), m_source(std::move(source))
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    // Both history controllers announce every change with changed().
    if (m_source.notifier)
        connect(m_source.notifier, SIGNAL(changed()), this, SLOT(rebuild()));
    setAccessibleName(m_title);
    rebuild();
}

void HistoryTabPlaceholder::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_asked)
        return;
    m_asked = true;
    // After the first frame, as the tab will.
    QTimer::singleShot(0, this, [this] {
        if (m_source.load)
            m_source.load();
    });
}

void HistoryTabPlaceholder::rebuild()
{
    const State state = m_source.state ? m_source.state() : State::loaded;
    if (m_shown == state)
        return;
    m_shown = state;
    if (m_body)
        m_body->deleteLater();
    stats::ScaleScope scope(window() ? window()->width() : width());
    switch (state) {
    case State::idle:
    case State::loading: m_body = new HistoryLoadingView; break;
    case State::error: {
        const std::optional<QString> error = m_source.error ? m_source.error() : std::nullopt;
        m_body = new HistoryErrorView(error.value_or(QStringLiteral("Erro desconhecido.")), m_source.retry);
        break;
    }
    case State::loaded: m_body = new StatsInlineEmpty(m_title + QStringLiteral(": ") + kBuilding, stats::glyph::Dashboard); break;
    }
    auto *box = static_cast<QVBoxLayout *>(layout());
    if (state == State::loaded) {
        auto *holder = new QWidget;
        auto *col = new QVBoxLayout(holder);
        const int pad = int(stats::rs(this).space(ui::space::GapSection));
        col->setContentsMargins(pad, pad, pad, pad);
        col->addWidget(m_body);
        col->addStretch(1);
        m_body = holder;
    }
    box->addWidget(m_body);
    // A layout shows a widget added to a visible parent only on a later turn of the event
    // loop; the new state view is shown with the change that made it.
    m_body->show();
}

} // namespace kelvra

#include "moc_history_tab_placeholder.cpp"
